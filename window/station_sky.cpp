// The main window's sky targets: the Moon, the Sun and the satellites of the
// element file, chosen in "Cible", shown once a second and followed by the
// antenna in both axes, relative to the vehicle as every command is.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "config/settings.h"
#include "geodesy/angle.h"
#include "map/projection.h"
#include "orbit/pass_plan.h"
#include "platform/data_files.h"
#include "platform/translation.h"
#include "window/station_dlg.h"

namespace orvalen {

namespace {

// The choices before the satellites: the correspondent, the Moon, the Sun.
constexpr int kCorrespondentChoice = 0;
constexpr int kMoonChoice = 1;
constexpr int kSunChoice = 2;
constexpr int kFirstSatelliteChoice = 3;
// The names [Moteur] Cible keeps for the Moon and the Sun (data, not texts).
constexpr std::string_view kMoonName = "Lune";
constexpr std::string_view kSunName = "Soleil";

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A hidden setting for trying passes in accelerated time: the sky's clock
// runs this many times faster than the wall's from the start of the run.
double TimeScale() {
    const char* text = std::getenv("ORVALEN_TIME_SCALE");
    double scale = 1.0;
    if (text != nullptr) {
        const std::string_view s(text);
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), scale);
        if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(scale) ||
            scale <= 0.0 || scale > 1e6) {
            scale = 1.0;
        }
    }
    return scale;
}

std::string SatelliteName(const orbit::ElementSet& set) {
    return set.name.empty() ? std::to_string(set.elements.catalogNumber) : set.name;
}

// The sets of the file, or none (a file that cannot be read, or is too big).
std::vector<orbit::ElementSet> ReadSatellites(const std::string& path) {
    orbit::ElementFile file;
    if (orbit::LoadElementFile(path, file) != orbit::ElementFileLoad::Read) {
        return {};
    }
    return std::move(file.sets);
}

}  // namespace

double CStationDlg::SkyNow() const {
    return m_skyEpoch + (WallSeconds() - m_skyEpoch) * m_timeScale;
}

void CStationDlg::StartElementFile() {
    m_skyEpoch = WallSeconds();
    m_timeScale = TimeScale();
    const std::string name = ReadSetting(m_services.store, kSatelliteFileSetting);
    // The file may sit on a slow device: read on a thread of its own. With
    // no satellite in it and none waiting, the window hears nothing.
    const bool waiting = m_elementsPending;
    try {
        m_elementThread = std::thread([this, name, waiting] {
            std::vector<orbit::ElementSet> sets = ReadSatellites(FindDataFile(name));
            if (sets.empty() && !waiting) {
                return;
            }
            {
                std::lock_guard lock(m_elementMutex);
                m_elementHandover = std::move(sets);
            }
            Host().Poster().Post(WM_ELEMENT_FILE_READ, 0);
        });
    } catch (const std::system_error&) {
        // No thread: the Moon and the Sun remain.
    }
}

void CStationDlg::StopElementFile() {
    if (m_elementThread.joinable()) {
        m_elementThread.join();
    }
    m_secondClock.reset();
}

void CStationDlg::OnElementFile() {
    {
        std::lock_guard lock(m_elementMutex);
        if (!m_elementHandover) {
            return;
        }
        m_satellites = std::move(*m_elementHandover);
        m_elementHandover.reset();
    }
    const bool waited = std::exchange(m_elementsPending, false);
    ShowTargetChoices();
    if (waited && !m_skyTarget) {
        DriveRotator();  // the saved satellite is not in the file
    }
}

void CStationDlg::RestoreTarget() {
    m_elementsPending =
        !m_skyTargetName.empty() && m_skyTargetName != kMoonName && m_skyTargetName != kSunName;
    ShowTargetChoices();
}

void CStationDlg::ShowTargetChoices() {
    // The template's own items, in the window's language, then the satellites.
    std::vector<std::string> items;
    const int index = ControlIndex(Layout(), IDC_TARGET_COMBO);
    if (index >= 0) {
        items = Layout().controls[static_cast<std::size_t>(index)].items;
    }
    int chosen = kCorrespondentChoice;
    if (m_skyTargetName == kMoonName) {
        chosen = kMoonChoice;
    } else if (m_skyTargetName == kSunName) {
        chosen = kSunChoice;
    }
    for (const orbit::ElementSet& set : m_satellites) {
        if (!m_skyTargetName.empty() && SatelliteName(set) == m_skyTargetName) {
            chosen = static_cast<int>(items.size());
        }
        items.push_back(SatelliteName(set));
    }
    Host().SetComboItems(IDC_TARGET_COMBO, items);
    Host().SetCurSel(IDC_TARGET_COMBO, chosen);
    // A saved satellite not (yet) in the file keeps its name for the next run.
    if (chosen != kCorrespondentChoice || m_skyTargetName.empty()) {
        ChooseTarget(chosen);
    }
}

void CStationDlg::OnTargetChange() {
    HandlerScope scope(*this);
    const int chosen = Host().GetCurSel(IDC_TARGET_COMBO);
    ChooseTarget(chosen < 0 ? kCorrespondentChoice : chosen);
    if (!m_skyTarget) {
        DriveRotator();  // back to the correspondent
    }
}

void CStationDlg::ChooseTarget(int choice) {
    m_prepositionedPass.reset();
    m_plannedPass.reset();
    m_passFlipped = false;
    m_passTrackMiddle.reset();
    if (choice == kMoonChoice) {
        m_skyTarget = SkyTarget::Moon();
        m_skyTargetName = kMoonName;
    } else if (choice == kSunChoice) {
        m_skyTarget = SkyTarget::Sun();
        m_skyTargetName = kSunName;
    } else if (choice >= kFirstSatelliteChoice &&
               static_cast<std::size_t>(choice - kFirstSatelliteChoice) < m_satellites.size()) {
        const orbit::ElementSet& set =
            m_satellites[static_cast<std::size_t>(choice - kFirstSatelliteChoice)];
        m_skyTarget.emplace(set);
        m_skyTargetName = SatelliteName(set);
    } else {
        m_skyTarget.reset();
        m_skyTargetName.clear();
    }
    if (!m_skyTarget) {
        m_secondClock.reset();
        Host().SetText(IDC_TARGET_INFO, {});
        return;
    }
    if (!m_secondClock) {
        try {
            m_secondClock.emplace(Host().Poster(), WM_CLOCK_SECOND,
                                  std::chrono::milliseconds(1000));
        } catch (const std::system_error&) {
            // No clock thread: the target is shown now and at each change.
        }
    }
    UpdateSkyTarget();
}

void CStationDlg::UpdateSkyTarget() {
    if (!m_skyReady || !m_skyTarget || !HasPosition(Station::Local)) {
        Host().SetText(IDC_TARGET_INFO, {});
        return;  // no local position: nothing computed, nothing sent
    }
    const double now = SkyNow();
    const GeoPoint here = GeoPointFromDms(Position(Station::Local).dms);
    const orbit::GeodeticStation station{here.lat, here.lon, m_stationHeight};
    const std::optional<orbit::LookAngles> look = m_skyTarget->Look(station, now);
    const std::string info = DescribeSkyTarget(*m_skyTarget, station, now, look);
    Host().SetText(IDC_TARGET_INFO, info);
    Host().SetToolTip(IDC_TARGET_INFO, info);  // whole, where the field is too short
    if (!m_follow || !look) {
        return;
    }
    const bool satellite = m_skyTarget->Kind() == SkyKind::Satellite;
    const SkyEvents* events = satellite ? &m_skyTarget->Events(station, now) : nullptr;
    if (events != nullptr && events->pass) {
        PlanSatellitePass(station, *events->pass);
    }
    if (look->elevationDeg >= 0.0) {
        SendSkyCommand(look->azimuthDeg, look->elevationDeg);
        return;
    }
    // Below the horizon nothing, but one command to where a satellite rises
    // once its pass is near.
    if (events != nullptr && events->pass &&
        events->pass->start.unixSeconds - now <= orbit::kPrepositionSeconds &&
        m_prepositionedPass != events->pass->start.unixSeconds) {
        m_prepositionedPass = events->pass->start.unixSeconds;
        SendSkyCommand(events->pass->start.azimuthDeg, 0.0);
    }
}

void CStationDlg::PlanSatellitePass(const orbit::GeodeticStation& station,
                                    const orbit::Pass& pass) {
    if (m_plannedPass == pass.start.unixSeconds || !m_rotatorWorker) {
        return;
    }
    const std::optional<RotatorWorker::Axes> axes = m_rotatorWorker->RotatorAxes();
    if (!axes) {
        return;  // the rotator has not opened yet: flown as it comes
    }
    const orbit::RotatorAxes given{axes->azimuth.min, axes->azimuth.max,
                                   axes->elevation.Present() ? axes->elevation.max : 0.0};
    const orbit::PassPlan plan =
        m_skyTarget->Plan(station, pass, given, m_antennaAzimuth.value_or(0.0));
    m_passFlipped = plan.flipped;
    // The side of the stop the whole pass stays on, when one holds it.
    m_passTrackMiddle =
        plan.fits ? std::optional(0.5 * (plan.trackMin + plan.trackMax)) : std::nullopt;
    m_plannedPass = pass.start.unixSeconds;
}

void CStationDlg::SendSkyCommand(double azimuth, double elevation) {
    // A pass flown over the top: the same directions, written the other way
    // (only a satellite's pass has a plan).
    if (m_passFlipped) {
        azimuth += kDegreesPerHalfTurn;
        elevation = kDegreesPerHalfTurn - elevation;
    }
    // The vehicle turns the azimuth, never the elevation.
    const int relative =
        Normalise360(static_cast<int>(std::lround(Normalise360(azimuth))) - m_mobileAzimuth);
    const std::optional<double> near =
        m_passTrackMiddle ? std::optional(*m_passTrackMiddle - m_mobileAzimuth) : std::nullopt;
    SendRotatorCommand(relative, RotatorOrderKind::Follow, elevation, near);
}

}  // namespace orvalen
