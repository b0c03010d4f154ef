/*
 * Turns heading sentences and fixes into one station heading. OnReading stores an instrument's
 * true heading; OnFix ages it against the fix times and falls back to ChooseHeading once it has
 * lapsed. State flows both ways: each fix also leaves the variation that the next reading is
 * handed to TrueHeading with.
 */
#include "station/heading_source.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace orvalen {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kMaxDeclination = 180.0;

}  // namespace

std::optional<double> ParseDeclination(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);  // from_chars takes only a minus
    }
    double value = 0.0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // The whole text must be consumed, so "3.5x" fails; the negated range test also turns away a
    // NaN, which from_chars can parse.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !(value >= -kMaxDeclination && value <= kMaxDeclination)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> HeadingSource::OnReading(const HeadingReading& reading) {
    if (!m_settings.useInstrument) {
        return std::nullopt;
    }
    // The latest fix's variation wins over the configured declination, which serves again after a
    // fix without one.
    const std::optional<double> heading =
        TrueHeading(reading, m_rmcVariation ? m_rmcVariation : m_settings.declination);
    if (!heading) {
        return std::nullopt;
    }
    // Rounded as the course is: 359.7 gives 360.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    m_instrument = static_cast<int>(*heading + 0.5);
    // Clearing the stamp restarts the window: the next fix sets it.
    m_stamp.reset();
    return m_instrument;
}

HeadingSource::Choice HeadingSource::OnFix(const GpsFix& fix, int current) {
    m_rmcVariation = fix.variation;
    if (m_instrument) {
        if (!fix.timeOfDay) {
            m_instrument.reset();  // no time, no freshness
        } else if (!m_stamp) {
            m_stamp = fix.timeOfDay;
        } else {
            // Times of day: a fix just after midnight follows one just before.
            const double elapsed =
                std::fmod(*fix.timeOfDay - *m_stamp + kSecondsPerDay, kSecondsPerDay);
            // Stamp 86399 and fix time 1 give 2 seconds, still fresh; fix time 2 gives 3, and the
            // heading lapses.
            if (!(elapsed < kFreshSeconds)) {
                m_instrument.reset();
            }
        }
    }
    if (m_instrument) {
        return {*m_instrument, false, true};
    }
    const HeadingChoice course =
        ChooseHeading({fix.course, fix.speedKnots}, m_settings.minSpeedKmh, current);
    return {course.heading, course.held, false};
}

}  // namespace orvalen
