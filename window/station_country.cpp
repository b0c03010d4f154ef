// The main window's callsigns: the country file read on a thread of its
// own, and the correspondent's position taken from it.
#include "window/station_window.h"

namespace orvalen {

using namespace station_window;

void CStationDlg::StartCountryLoad() {
    const std::string chosen = ReadSetting(m_services.store, kCountryFileSetting);
    // Reading a file may wait on its disk: never on this thread.
    StartWorker(m_countryThread, [this, chosen, &poster = Host().Poster()] {
        auto loaded = std::make_unique<LoadedCountryFile>(LoadCountryFile(FindCountryFile(chosen)));
        bool wanted = false;
        {
            std::lock_guard lock(m_countryMutex);
            m_countryHandover = std::move(loaded);
            wanted = m_countryWanted;
        }
        // Only a callsign waiting for the file is told: a run that looks
        // none up gets no message.
        if (wanted && !m_closing.load()) {
            poster.Post(WM_COUNTRY_FILE, 0);
        }
    });
}

bool CStationDlg::TakeCountryFile(bool wanted) {
    if (m_countries) {
        return true;
    }
    std::lock_guard lock(m_countryMutex);
    if (m_countryHandover) {
        m_countries = std::move(m_countryHandover);
        return true;
    }
    m_countryWanted = m_countryWanted || wanted;
    return false;
}

void CStationDlg::StopCountryLoad() {
    // The file's size is capped, so the read ends soon.
    if (m_countryThread.joinable()) {
        m_countryThread.join();
    }
}

void CStationDlg::OnCountryFileRead() {
    TakeCountryFile(false);
    TakeWaitingCountry();
    TakeWaitingGrid();  // a DX call that waited for the file
}

void CStationDlg::TakeWaitingCountry() {
    if (!m_corrAwaitingCountry || !m_countries || Closing()) {
        return;
    }
    if (InHandler()) {
        m_retryCountryAfterHandler = true;
        return;
    }
    if (EditingCorrLocator()) {
        return;  // leaving the field looks the new text up
    }
    HandlerScope scope(*this);
    LookUpCorrespondent();
}

void CStationDlg::LookUpCorrespondent() {
    if (!TakeCountryFile(true)) {
        // Still being read: the station waits without a position.
        m_corrAwaitingCountry = true;
        ClearPosition(Station::Corr);
        ShowCountryLine(Tr(kCountryWaitLine));
        UpdateData(false);
        return;
    }
    const std::optional<CountryMatch> match = m_countries->file.Lookup(CallsignOf(m_corrLocator));
    if (!match) {
        // As after a refused locator: the station keeps its last position.
        const bool waited = std::exchange(m_corrAwaitingCountry, false);
        if (waited) {
            ShowCountryLine({});  // no position: the line stands for nothing
        }
        std::string text =
            FillText(ORV_TR("CStationDlg", "Indicatif %1 : pays inconnu du fichier des pays"),
                     {Quoted(m_corrLocator)});
        if (const std::string fault = CountryFileFaultText(); !fault.empty()) {
            text += "\n\n" + fault;
        }
        Host().MessageBox(text, Tr(kLocatorCaption), BoxIcon::Exclamation);
        if (waited) {
            UpdateData(false);
        }
        Host().SetFocus(IDC_CORR_LOCATOR);
        Host().SelectAllText(IDC_CORR_LOCATOR);
        return;
    }
    m_corrAwaitingCountry = false;
    SetPosition(Station::Corr, CountryPosition(*match));
    m_textPosition[static_cast<std::size_t>(Station::Corr)] = Position(Station::Corr).dms;
    // The entity's name as the file writes it.
    const std::string cq = std::to_string(match->cq);
    ShowCountryLine(
        match->positionOverridden
            ? FillText(ORV_TR("CStationDlg", "%1 (%2) — position donnée pour %3, zone CQ %4"),
                       {match->entity->name, match->entity->prefix, match->alias, cq})
            : FillText(ORV_TR("CStationDlg", "%1 (%2) — centre du pays, zone CQ %3"),
                       {match->entity->name, match->entity->prefix, cq}));
    ComputeBearing();
    DrawCompass(false);
    ShowSunTimes();
    UpdateData(false);
}

void CStationDlg::ShowCountryLine(std::string text) {
    if (text == m_countryLine) {
        return;
    }
    m_countryLine = std::move(text);
    Host().SetText(IDC_CORR_COUNTRY, m_countryLine);
}

std::string CStationDlg::CountryFileFaultText() const {
    const CountryFile& file = m_countries->file;
    const std::string path = Quoted(m_countries->path);
    switch (file.Fault()) {
        case CountryFileFault::None:
            return {};
        case CountryFileFault::Unreadable:
            return FillText(ORV_TR("CStationDlg", "Fichier des pays %1 : illisible."), {path});
        case CountryFileFault::TooLarge:
            return FillText(ORV_TR("CStationDlg", "Fichier des pays %1 : trop grand."), {path});
        case CountryFileFault::Empty:
            return FillText(ORV_TR("CStationDlg", "Fichier des pays %1 : aucun pays."), {path});
        default:
            break;
    }
    return FillText(
        ORV_TR("CStationDlg",
               "Fichier des pays %1, ligne %2 : fichier endommagé ; "
               "seuls les %3 pays lus avant sont connus."),
        {path, std::to_string(file.FaultLine()), std::to_string(file.Entities().size())});
}

std::string CStationDlg::AboutCountryFileLine() {
    if (!TakeCountryFile(false)) {
        return ORV_TR("CStationDlg", "Fichier des pays : lecture en cours");
    }
    const std::string& date = m_countries->date;
    if (m_countries->file.Entities().empty() || date.size() != 10) {
        return FillText(ORV_TR("CStationDlg", "Fichier des pays : illisible (%1)"),
                        {m_countries->path});
    }
    // yyyy-mm-dd, shown as the language writes a date.
    return FillText(ORV_TR("CStationDlg", "Fichier des pays du %3/%2/%1"),
                    {date.substr(0, 4), date.substr(5, 2), date.substr(8, 2)});
}

}  // namespace orvalen
