// What the main window's source files share: texts, message numbers and the
// helpers that start and stop its workers. Internal to window/.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>

#include "compass/card_letters.h"
#include "compass/compass_face.h"
#include "compass/emf.h"
#include "compass/needle.h"
#include "config/settings.h"
#include "country/country_position.h"
#include "country/station_text.h"
#include "dx/dx_grid.h"
#include "geodesy/angle.h"
#include "geodesy/bearing.h"
#include "geodesy/coordinates.h"
#include "geodesy/locator.h"
#include "gps/gps_messages.h"
#include "gps/port_advice.h"
#include "platform/ascii.h"
#include "platform/data_files.h"
#include "platform/number_text.h"
#include "platform/system_error_text.h"
#include "platform/thread_latency.h"
#include "platform/translation.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"
#include "rotator/parallel_rotator.h"
#include "rotator/rotator_byte.h"
#include "station/command_line.h"
#include "window/about_dlg.h"
#include "window/station_dlg.h"

namespace orvalen::station_window {

// The window's texts are marked under its own context.
inline std::string Tr(std::string_view text) {
    return Translate("CStationDlg", text);
}

inline constexpr std::string_view kLocatorCaption = ORV_TR_NOOP("CStationDlg", "Attention");
inline constexpr std::string_view kCommandLineCaption =
    ORV_TR_NOOP("CStationDlg", "Paramètre inconnu");
inline constexpr std::string_view kGpsPortCaption =
    ORV_TR_NOOP("CStationDlg", "Ouverture port GPS");
inline constexpr std::string_view kRotatorCaption = ORV_TR_NOOP("CStationDlg", "Commande moteur");
inline constexpr std::string_view kSettingsCaption =
    ORV_TR_NOOP("CStationDlg", "Réglages non enregistrés");
inline constexpr std::string_view kUnreadableSettingsCaption =
    ORV_TR_NOOP("CStationDlg", "Réglages illisibles");
inline constexpr std::string_view kPictureCaption = ORV_TR_NOOP("CStationDlg", "Image compas");
inline constexpr std::string_view kNotAPicture =
    ORV_TR_NOOP("CStationDlg", "fichier EMF illisible");

// The window's own messages, numbered together from 1200, clear of the
// workers' (1124 to 1161): a picture warning and one about the WSJT-X
// settings wait until the window shows; the element file's is
// WM_ELEMENT_FILE_READ (1203).
inline constexpr unsigned WM_COMPASS_WARNING = 1200;
inline constexpr unsigned WM_DX_SETTINGS_WARNING = 1201;
// A map card made off the window thread waits to be drawn (parameter 0).
inline constexpr unsigned WM_MAP_CARD_READY = 1204;
inline constexpr std::string_view kDxCaption = ORV_TR_NOOP("CStationDlg", "Suivi WSJT-X");
// The key of "Arrêt": one no field uses, within reach in a car.
inline constexpr std::string_view kStopKey = "F12";
inline constexpr int kLastDegree = 359;
// The country file has been read (or could not be); no parameter.
inline constexpr unsigned WM_COUNTRY_FILE = 1202;
static_assert(WM_MAP_CARD_READY != WM_COUNTRY_FILE && WM_MAP_CARD_READY != WM_DX_SETTINGS_WARNING &&
              WM_COUNTRY_FILE != WM_ELEMENT_FILE_READ && WM_MAP_CARD_READY != WM_ELEMENT_FILE_READ);
inline constexpr std::string_view kCountryWaitLine =
    ORV_TR_NOOP("CStationDlg", "Recherche de l'indicatif dans le fichier des pays…");

// Runs `body` on a thread of its own; without a thread to be had the window
// works on without it.
template <typename Body>
void StartWorker(std::thread& thread, Body body) {
    try {
        thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
    }
}

// Ends a worker that looks at `closing` whenever `wake` wakes it.
inline void StopWorker(std::thread& thread, std::atomic<bool>& closing, WakeEvent& wake) {
    if (!thread.joinable()) {
        return;
    }
    closing = true;
    wake.Signal();
    thread.join();
}

// The system's text for the errno a worker posted; empty when it has none.
inline std::string PostedErrorText(std::uintptr_t wParam) {
    const int error = wParam <= static_cast<std::uintptr_t>(INT_MAX) ? static_cast<int>(wParam) : 0;
    return error != 0 ? SystemErrorText(error) : std::string();
}

}  // namespace orvalen::station_window

namespace orvalen {

template <typename Body>
void CStationDlg::RunEditHandler(Body body) {
    if (!MayRun(Run::ControlReader)) {
        return;
    }
    HandlerScope scope(*this);
    if (UpdateData(true)) {
        body();
    }
}

}  // namespace orvalen
