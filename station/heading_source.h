// Which heading the station takes: an instrument's (a compass, a gyro, a
// dual-antenna receiver) while it is fresh, else the receiver's course by the
// rules of heading_rule.h.
#pragma once

#include <optional>
#include <string_view>

#include "config/settings.h"
#include "gps/heading_sentences.h"
#include "gps/rmc.h"
#include "station/heading_rule.h"

namespace orvalen {

struct HeadingSettings {
    bool useInstrument = kGpsHeadingSourceSetting.defaultValue != 0;
    std::optional<double> declination;  // [GPS] Declinaison, east positive
    int minSpeedKmh = kGpsMinSpeedSetting.defaultValue;
};

// [GPS] Declinaison: degrees with the full stop, east positive, from -180 to
// 180; nothing for an empty or malformed text. Pure.
std::optional<double> ParseDeclination(std::string_view text);

class HeadingSource {
  public:
    // An instrument heading stands for the fixes less than this long (by
    // their own times of day) after the first fix that followed it.
    static constexpr double kFreshSeconds = 3.0;

    explicit HeadingSource(HeadingSettings settings) : m_settings(settings) {}

    // A heading sentence: the whole-degree true heading it gives, to apply at
    // once between fixes; nothing when it gives none or instruments are not
    // used.
    std::optional<int> OnReading(const HeadingReading& reading);

    struct Choice {
        int heading;
        bool held;        // not taken from this fix
        bool instrument;  // an instrument heading
    };
    // An RMC fix, with the station's heading `current`.
    Choice OnFix(const GpsFix& fix, int current);

  private:
    HeadingSettings m_settings;
    std::optional<int> m_instrument;       // the latest instrument heading, while it stands
    std::optional<double> m_stamp;         // the time of the first fix after it
    std::optional<double> m_rmcVariation;  // of the latest fix
};

}  // namespace orvalen
