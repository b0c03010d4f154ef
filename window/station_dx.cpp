// The main window following WSJT-X: the listener thread, the grid it
// reports, and when the correspondent's field takes it.
#include "window/station_window.h"

namespace orvalen {

using namespace station_window;

// Decides whether to listen, then prepares the binding, the links and the thread, in that order. A
// zero port or a missing socket opener or wake event ends it silently; a refused address leaves
// its text in m_dxWarning and posts a message that gets it shown later.
void CStationDlg::StartDxListener() {
    if (m_dxPort == 0 || m_services.datagramSockets == nullptr || m_services.dxWake == nullptr) {
        return;
    }
    const std::string address = ReadSetting(m_services.store, kWsjtAddress);
    const std::string file = m_services.store.Location();
    // This return comes before m_dxLinks is filled, so a wildcard address leaves no socket and no
    // thread behind, only the warning.
    if (IsWildcardAddress(m_dxAddress)) {
        m_dxWarning = FillText(
            ORV_TR("CStationDlg",
                   "[WSJT] Adresse=%1 (%2) : cette adresse écouterait sur toutes les interfaces, "
                   "et n'importe quel ordinateur des réseaux de cette machine pourrait orienter "
                   "l'antenne. WSJT-X n'est pas suivi.\n\nDonnez l'adresse de bouclage "
                   "127.0.0.1, un groupe multicast (239.255.0.1) ou une adresse de cette "
                   "machine."),
            {address, file});
        Host().Poster().Post(WM_DX_SETTINGS_WARNING, 0);
        return;
    }
    DatagramBinding binding{m_dxPort, m_dxAddress, {}};
    // The interface list matters only for a multicast group; for another address
    // binding.interfaces stays empty. Unlike the wildcard case, what is found here only warns: the
    // listener still starts below.
    if (IsMulticastAddress(m_dxAddress)) {
        binding.interfaces = ParseInterfaceList(ReadSetting(m_services.store, kWsjtInterfaces));
        const InterfaceReport report =
            m_services.datagramSockets->CheckInterfaces(binding.interfaces);
        std::vector<std::string> parts;
        for (const std::string& name : report.unknown) {
            parts.push_back(FillText(
                ORV_TR("CStationDlg",
                       "[WSJT] Interface (%1) : aucune interface de cette machine ne s'appelle "
                       "« %2 »."),
                {file, name}));
        }
        if (report.loopbackWithoutMulticast) {
            parts.push_back(FillText(
                ORV_TR("CStationDlg",
                       "L'interface de bouclage « %1 » n'a pas le drapeau MULTICAST (le réglage "
                       "par défaut de Debian). Pour que WSJT-X puisse y envoyer le groupe %2, "
                       "donnez-le-lui :\n\n    sudo ip link set %1 multicast on"),
                {report.loopbackName, address}));
        }
        // All findings share one box: two unknown names and a loopback without multicast give
        // three paragraphs separated by blank lines.
        for (const std::string& part : parts) {
            m_dxWarning += (m_dxWarning.empty() ? "" : "\n\n") + part;
        }
        if (!m_dxWarning.empty()) {
            Host().Poster().Post(WM_DX_SETTINGS_WARNING, 0);
        }
    }
    m_sendLocation = ReadSetting(m_services.store, kWsjtLocationSetting) == 1;
    // The links refer to the window's own mailbox and closing flag, so both must outlive the
    // thread. m_sendLocation is read just before because it decides whether the listener gets the
    // locator slot or null.
    m_dxLinks.emplace(DxListenerLinks{
        m_closing, std::move(binding), m_dxMailbox, *m_services.dxWake, *m_services.datagramSockets,
        Host().Poster(), ReadSetting(m_services.store, kWsjtInstance), m_services.dxGridPace,
        m_sendLocation ? &m_localGridSlot : nullptr, m_services.locationPace});
    // The thread keeps a pointer into m_dxLinks: do not reset or refill it while the thread runs.
    StartWorker(m_dxThread, [links = &*m_dxLinks] { DxListenerThread(*links); });
}

// Without a wake event StartDxListener never made a thread, so there is nothing to stop.
void CStationDlg::StopDxListener() {
    if (m_services.dxWake != nullptr) {
        StopWorker(m_dxThread, m_closing, *m_services.dxWake);
    }
}

// A newer grid replaces one still waiting. An empty mailbox is no reason to stop: a grid held back
// earlier gets another try through the same path.
void CStationDlg::OnDxGrid() {
    if (std::optional<std::string> locator = m_dxMailbox.Take()) {
        m_waitingGrid = std::move(*locator);
    }
    TakeWaitingGrid();
}

void CStationDlg::TakeWaitingGrid() {
    if (!m_waitingGrid || Closing()) {
        return;
    }
    if (InHandler()) {
        // A box or dialog of another handler is open: once it has ended.
        m_retryGridAfterHandler = true;
        return;
    }
    if (EditingCorrLocator()) {
        return;  // until the field is left, which drops it
    }
    std::string text = *m_waitingGrid;
    if (!text.empty() && text.front() == kDxCallMark) {
        // A DX call without a grid: taken only when the file knows it.
        if (!TakeCountryFile(true)) {
            return;  // again once the file is read
        }
        // Dropped only once the country file is there: the return above keeps the marked call for
        // the next try, while a call refused below is forgotten.
        m_waitingGrid.reset();
        text.erase(0, 1);
        const StationTextKind kind = ClassifyStationText(text);
        // m_countries may be dereferenced only because TakeCountryFile returned true.
        if (kind == StationTextKind::Neither || !m_countries->file.Lookup(CallsignOf(text))) {
            return;  // as an invalid grid: nothing changes, no box
        }
        // One shaped like a locator is written as the user would type it.
        if (kind == StationTextKind::Locator) {
            text.insert(text.begin(), kCallsignMark);
        }
    }
    // Cleared before the handler runs: a grid that arrives while the handler has a box open would
    // otherwise be erased with this one.
    m_waitingGrid.reset();
    // As if the user had typed it and left the field.
    Host().SetText(IDC_CORR_LOCATOR, text);
    RunEditHandler([this] { DecodeLocator(Station::Corr); });
}

// Focus alone is not editing. With "JN18" in the member, "jn18" in the focused field gives false
// and "JN1" gives true, since a different length also counts as a difference.
bool CStationDlg::EditingCorrLocator() const {
    if (Host().GetFocus() != IDC_CORR_LOCATOR) {
        return false;
    }
    // The field shows the member after every exchange; typing differs from it
    // (a case change alone is no edit: decoding upper-cases the member).
    const std::string shown = Host().GetText(IDC_CORR_LOCATOR);
    return !std::equal(shown.begin(), shown.end(), m_corrLocator.begin(), m_corrLocator.end(),
                       [](char a, char b) { return UpperAscii(a) == UpperAscii(b); });
}

// Each exchange comes first in its condition, so the retry flag is cleared even when nothing is
// left to retry. The work is posted, not called, so that it starts from a message of its own.
void CStationDlg::OnHandlersDone() {
    if (std::exchange(m_retryGridAfterHandler, false) && m_waitingGrid && !Closing()) {
        Host().Poster().Post(WM_DX_GRID, 0);
    }
    if (std::exchange(m_retryCountryAfterHandler, false) && m_corrAwaitingCountry && !Closing()) {
        Host().Poster().Post(WM_COUNTRY_FILE, 0);
    }
}

// The posted value is an error number. An address this machine does not have gets a text naming
// the setting and its file; other errors name the port.
void CStationDlg::ShowDxBindError(std::uintptr_t wParam) {
    if (wParam == EADDRNOTAVAIL) {
        Host().MessageBox(
            FillText(ORV_TR("CStationDlg",
                            "[WSJT] Adresse=%1 (%2) : ce n'est pas une adresse de cette machine. "
                            "WSJT-X n'est pas suivi.\n\nDonnez l'adresse de bouclage 127.0.0.1, "
                            "un groupe multicast (239.255.0.1) ou une adresse de cette machine."),
                     {ReadSetting(m_services.store, kWsjtAddress), m_services.store.Location()}),
            Tr(kDxCaption), BoxIcon::Warning);
        return;
    }
    std::string reason = PostedErrorText(wParam);
    // An error without a text still shows its number: 98 gives "erreur 98".
    if (reason.empty()) {
        reason = FillText(ORV_TR("CStationDlg", "erreur %1"), {std::to_string(wParam)});
    }
    const std::string text = FillText(
        ORV_TR("CStationDlg", "Le port UDP %1 ne peut pas être ouvert pour suivre WSJT-X :\n%2"),
        {std::to_string(m_dxPort), reason});
    Host().MessageBox(text, Tr(kDxCaption), BoxIcon::Warning);
}

void CStationDlg::ShowDxSettingsWarning() {
    if (!m_dxWarning.empty()) {
        // The exchange empties the member before the box opens, so a second message handled
        // meanwhile shows nothing.
        Host().MessageBox(std::exchange(m_dxWarning, std::string()), Tr(kDxCaption),
                          BoxIcon::Warning);
    }
}

}  // namespace orvalen
