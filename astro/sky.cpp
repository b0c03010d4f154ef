/*
 * Converts between calendar moments in UTC, seconds since 1970 and Julian days, and turns
 * libnova's azimuths to north. SecondsFromUtc refuses what it cannot represent, while
 * UtcFromSeconds clamps, taking its two limits from SecondsFromUtc so that both agree on the
 * range.
 */
#include "astro/sky.h"

#include <chrono>
#include <cmath>

#include "geodesy/angle.h"

namespace orvalen {

namespace {
constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kSecondsPerDay = 86400;
}  // namespace

std::optional<UtcSeconds> SecondsFromUtc(const UtcDateTime& utc) {
    using namespace std::chrono;
    constexpr int kFirstYear = 1, kLastYear = 9999;
    constexpr int kHours = 24, kMinutes = 60, kSeconds = 60;
    // Checked before the casts to unsigned below, where a negative month or day would wrap. Second
    // 60 is refused, as leap seconds are not counted.
    if (utc.year < kFirstYear || utc.year > kLastYear || utc.month < 1 || utc.day < 1 ||
        utc.hour < 0 || utc.hour >= kHours || utc.minute < 0 || utc.minute >= kMinutes ||
        utc.second < 0 || utc.second >= kSeconds) {
        return std::nullopt;
    }
    const year_month_day date{year{utc.year}, month{static_cast<unsigned>(utc.month)},
                              day{static_cast<unsigned>(utc.day)}};
    // Catches days the month lacks, such as 31 April or 29 February 2023.
    if (!date.ok()) {
        return std::nullopt;
    }
    const auto moment =
        sys_days{date} + hours{utc.hour} + minutes{utc.minute} + seconds{utc.second};
    return duration_cast<seconds>(moment.time_since_epoch()).count();
}

UtcDateTime UtcFromSeconds(UtcSeconds when) {
    using namespace std::chrono;
    // Outside these years the calendar types would overflow.
    static const UtcSeconds first = *SecondsFromUtc({1, 1, 1, 0, 0, 0});
    static const UtcSeconds last = *SecondsFromUtc({9999, 12, 31, 23, 59, 59});
    const sys_seconds moment{seconds{when < first ? first : when > last ? last : when}};
    // floor rounds towards the past, which matters before 1970: -1 becomes 1969-12-31 with
    // 23:59:59 left over, where truncation would give 1970-01-01 and a negative clock.
    const sys_days dayStart = floor<days>(moment);
    const year_month_day date{dayStart};
    const hh_mm_ss clock{moment - dayStart};
    return {int(date.year()),
            static_cast<int>(unsigned(date.month())),
            static_cast<int>(unsigned(date.day())),
            static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count())};
}

double JulianDay(UtcSeconds when) {
    // Julian days begin at noon, hence the half in the epoch: 86400 seconds give 2440588.5,
    // midnight starting 2 January 1970.
    return static_cast<double>(when) / kSecondsPerDay + kUnixEpochJulianDay;
}

double AzimuthFromNorth(double azimuthFromSouthDeg) {
    // Half a turn changes the origin and keeps the sense: due west is 90 from the south and 270
    // from the north.
    return Opposite(azimuthFromSouthDeg);
}

}  // namespace orvalen
