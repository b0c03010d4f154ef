// The main window's GPS mode: the reader thread, its fixes and instrument
// headings, the fields the receiver drives, and the port's faults.
#include "window/station_window.h"

namespace orvalen {

using namespace station_window;

void CStationDlg::StartGpsReader() {
    m_closing = false;
    // Each fix is handled on this thread as soon as it is posted.
    RequestPromptWakeUps();
    m_readerLinks.emplace(GpsReaderLinks{.closing = m_closing,
                                         .gpsEnabled = m_gpsEnabled,
                                         .gpsPort = m_config.m_gpsPort,
                                         .mailbox = m_mailbox,
                                         .wake = m_services.wake,
                                         .ports = m_services.serialPorts,
                                         .window = Host().Poster(),
                                         .baud = m_gpsBaud,
                                         .headings = &m_headingMailbox,
                                         .fixPace = m_services.gpsFixPace});
    StartWorker(m_readerThread, [links = &*m_readerLinks] { GpsReaderThread(*links); });
}

void CStationDlg::StopGpsReader() {
    StopWorker(m_readerThread, m_closing, m_services.wake);
}

void CStationDlg::SetGpsMode(bool on) {
    DialogHost& host = Host();
    host.SetCheck(IDC_GPS_CHECK, on ? 1 : 0);
    for (const StationField& f : StationFields()) {
        if (!f.GpsDriven()) {
            continue;
        }
        host.SetEnabled(f.id, !on);
        if (f.kind == FieldKind::Hemisphere) {
            host.Invalidate(f.id, true);
        } else {
            host.SetReadOnly(f.id, on);
        }
    }
}

void CStationDlg::OnGpsCheck() {
    m_gpsEnabled = Host().GetCheck(IDC_GPS_CHECK) != 0;
    SetGpsMode(m_gpsEnabled);
}

void CStationDlg::ApplyGpsFix() {
    const std::optional<GpsFix> fix = m_mailbox.Take();
    if (!fix) {
        return;
    }
    SetPosition(Station::Local, fix->position);
    m_localLocator = EncodeLocator(fix->position.dms);
    // The sky needs the antenna's height: the receiver's, when it gives one.
    if (fix->ellipsoidHeightM) {
        m_stationHeight = *fix->ellipsoidHeightM;
    }
    m_mobileAzimuth = m_headingSource.OnFix(*fix, m_mobileAzimuth).heading;
    ComputeBearing();
    // A mobile station that crosses into another subsquare tells WSJT-X.
    if (m_sendLocation && m_dxThread.joinable() && m_localLocator != m_localGridSlot.Get()) {
        m_localGridSlot.Put(m_localLocator);
        m_services.dxWake->Signal();
    }
}

void CStationDlg::OnGpsUpdate() {
    DialogHost& host = Host();
    if (!m_gpsSeen) {
        m_gpsSeen = true;
        host.SetEnabled(IDC_GPS_CHECK, true);
        SetGpsMode(true);
        host.Invalidate(IDC_GPS_CHECK, true);
        // Runs inside this handler, so the field that loses the focus runs no
        // handler of its own: it would read its old text back over the fix.
        host.SetFocus(IDC_CORR_LOCATOR);
    }
    // The fields the receiver drives and the results, as the exchange shows
    // them; the correspondent's may hold an edit not yet left.
    DataExchange dx(*this, false);
    ExchangeStationState(dx, *this, [](const StationField& f) {
        return f.GpsDriven() || f.group == FieldGroup::Result;
    });
    DrawCompass(false);
    ShowSunTimes();
}

void CStationDlg::OnGpsHeading() {
    const std::optional<HeadingReading> reading = m_headingMailbox.Take();
    if (!reading) {
        return;
    }
    // Known before the first fix, so that the fix takes it; applied between
    // fixes only while the receiver drives, as a heading typed by the user.
    const std::optional<int> heading = m_headingSource.OnReading(*reading);
    if (!heading || !m_gpsSeen || !m_gpsEnabled) {
        return;
    }
    m_mobileAzimuth = *heading;
    ComputeBearing();
    OnGpsUpdate();
}

void CStationDlg::LeaveCorrField() {
    // The correspondent's edits other than its locator.
    const int focus = Host().GetFocus();
    for (const StationField& f : StationFields()) {
        if (f.id == focus && f.group == FieldGroup::Corr &&
            (f.kind == FieldKind::Whole || f.kind == FieldKind::Number)) {
            Host().SetFocus(IDC_CORR_LOCATOR);
            return;
        }
    }
}

void CStationDlg::ResetGpsState() {
    SetGpsMode(false);
    m_gpsEnabled = true;
    m_gpsSeen = false;
    Host().SetEnabled(IDC_GPS_CHECK, false);
    Host().Invalidate(IDC_GPS_CHECK, true);
}

void CStationDlg::ShowPortError(std::uintptr_t wParam) {
    const int error = wParam <= static_cast<std::uintptr_t>(INT_MAX) ? static_cast<int>(wParam) : 0;
    const int port = m_config.m_gpsPort;
    std::string why = error != 0 ? SystemErrorText(error) : std::string();
    if (why.empty() && error != 0) {
        why = m_services.serialPorts.ProblemText(port, error);
    }
    if (why.empty()) {
        why = FillText(ORV_TR("CStationDlg", "ouverture impossible (erreur %1)"),
                       {std::to_string(wParam)});
    }
    const std::string text = FillText(
        ORV_TR("CStationDlg", "%1 : %2.\n\n%3"),
        {GpsPortName(port, m_services.serialPorts.DeviceOf(port)), why, GpsPortAdvice(error)});
    Host().MessageBox(text, Tr(kGpsPortCaption), BoxIcon::Warning);
}

}  // namespace orvalen
