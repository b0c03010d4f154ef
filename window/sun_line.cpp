/*
 * Builds one line of text from a place and a moment: a polar spell alone, or the present daylight
 * followed by the sunrise and sunset of the coming day, soonest first. The caller passes the local
 * time conversion as a function, so the text depends on the system's zone only through it.
 */
#include "window/sun_line.h"

#include <time.h>

#include <cstdio>
#include <vector>

#include "astro/sun.h"
#include "platform/translation.h"

namespace orvalen {

namespace {

// Must match the context in the ORV_TR_NOOP marks below, as EventText looks those patterns up at
// run time.
constexpr const char* kContext = "SunLine";

std::string ClockText(int hour, int minute) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

std::string EventText(const char* pattern, UtcSeconds when, LocalTimeOf localTime) {
    // To the nearest minute, as almanacs give them.
    constexpr UtcSeconds kHalfMinute = 30;
    // Added before both conversions, so that a carry reaches the hour and the day: 23:59:40 shows
    // as 00:00, and 06:12:29 stays 06:12.
    when += kHalfMinute;
    const UtcDateTime utc = UtcFromSeconds(when);
    const UtcDateTime local = localTime(when);
    return FillText(Translate(kContext, pattern),
                    {ClockText(utc.hour, utc.minute), ClockText(local.hour, local.minute)});
}

}  // namespace

UtcDateTime SystemLocalTime(UtcSeconds when) {
    const time_t t = static_cast<time_t>(when);
    tm local{};
    // Null when the year does not fit in tm; the moment is then given in UTC.
    if (localtime_r(&t, &local) == nullptr) {
        return UtcFromSeconds(when);
    }
    constexpr int kTmYearBase = 1900;
    return {local.tm_year + kTmYearBase,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec};
}

std::string SunLineText(const std::optional<Place>& place, UtcSeconds now, LocalTimeOf localTime) {
    if (!place) {
        return {};
    }
    const SunPassages next =
        FirstSunPassages(*place, kSunriseElevationDeg, now, now + kSecondsPerDay);
    if (next.polar == PolarSpell::Day) {
        return ORV_TR("SunLine", "jour polaire");
    }
    if (next.polar == PolarSpell::Night) {
        return ORV_TR("SunLine", "nuit polaire");
    }
    std::string text;
    switch (DaylightAt(SunDirection(*place, now).elevationDeg)) {
        case Daylight::Day:
            text = ORV_TR("SunLine", "jour");
            break;
        case Daylight::CivilTwilight:
            text = ORV_TR("SunLine", "crépuscule civil");
            break;
        case Daylight::Night:
            text = ORV_TR("SunLine", "nuit");
            break;
    }
    struct Event {
        UtcSeconds when;
        const char* pattern;
    };
    std::vector<Event> events;
    // Either passage may be absent from the window, so each is tested by itself.
    if (next.rise) {
        events.push_back({*next.rise, ORV_TR_NOOP("SunLine", "lever %1 UTC (%2)")});
    }
    if (next.set) {
        events.push_back({*next.set, ORV_TR_NOOP("SunLine", "coucher %1 UTC (%2)")});
    }
    // At noon the sunset at 18:00 comes before tomorrow's sunrise, so the two change places.
    if (events.size() == 2 && events[1].when < events[0].when) {
        std::swap(events[0], events[1]);
    }
    for (const Event& e : events) {
        text += ", " + EventText(e.pattern, e.when, localTime);
    }
    return text;
}

}  // namespace orvalen
