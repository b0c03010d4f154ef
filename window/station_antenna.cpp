// The main window's antenna group: follow or not, the long path, an azimuth
// by hand, stop and park, and the azimuth the rotator reports.
#include <cmath>

#include "geodesy/angle.h"
#include "geodesy/bearing.h"
#include "platform/number_text.h"
#include "platform/system_error_text.h"
#include "platform/translation.h"
#include "rotator/parallel_rotator.h"
#include "window/station_dlg.h"

namespace orvalen {

namespace {

// North is entered as 0; 360 is refused.
constexpr int kLastDegree = 359;
// The whole great circle of our sphere: the long path is the rest of it.
constexpr double kGreatCircleKm = 4 * kQuarterMeridianKm;
constexpr int kDistanceDecimals = 1;

}  // namespace

// In the vehicle's frame, like m_relativeAzimuth: with 30 there, the long path gives 210.
int CStationDlg::FollowedAzimuth() const {
    return m_longPath ? Opposite(m_relativeAzimuth) : m_relativeAzimuth;
}

// Clears the flag, the check box and any follow order the worker holds, so that the three agree.
// The goto, stop and park handlers call it before giving their own order, which a late follow
// order could otherwise override. No worker is created just for this.
void CStationDlg::StopFollowing() {
    m_follow = false;
    Host().SetCheck(IDC_FOLLOW_CHECK, 0);
    if (m_rotatorWorker) {
        m_rotatorWorker->DropFollow();
    }
}

// Every motor command of this group passes here. A port outside the LPT range means no motor and
// returns silently. The elevation and nearAzimuth serve Hamlib rotators alone; the parallel byte
// carries just the azimuth.
void CStationDlg::SendRotatorCommand(int azimuth, RotatorOrderKind kind,
                                     std::optional<double> elevation,
                                     std::optional<double> nearAzimuth) {
    const int port = m_config.m_motorPort;
    if (port < kFirstLpt || port > kLastLpt) {
        return;
    }
    if (MotorTarget().DrivenByHamlib()) {
        // A hold delays follow orders but lets direct and park orders through. Only the fact that
        // one was held is kept, not its azimuth, so the direction has to be computed again when
        // the hold ends.
        if (m_holdHamlibCommand && kind == RotatorOrderKind::Follow) {
            m_hamlibCommandHeld = true;
            return;
        }
        CommandHamlibRotator(azimuth, kind, elevation, nearAzimuth);
        return;
    }
    if (kind == RotatorOrderKind::Park) {
        return;  // the byte has no park of its own; the button is disabled
    }
    // The byte goes out at every computation, as it always has.
    ParallelByteRotator byte(m_rotatorOutput, port, m_config.m_stopAzimuth, m_config.m_rotation);
    const RotatorStatus status = byte.SetAzimuth(azimuth);
    if (status.Ok() || m_rotatorWarned) {
        return;
    }
    // Once per run: a refused port would otherwise report every GPS fix.
    m_rotatorWarned = true;
    // The flag is already set when the box opens, so a further failed write while it is on screen
    // does not open another. The system may have no text for the code; the advice then stands
    // alone.
    std::string text = SystemErrorText(status.code);
    if (!text.empty()) {
        text += "\n\n";
    }
    text += RotatorWriteAdvice(status.code);
    Host().MessageBox(text, ORV_TR("CStationDlg", "Commande moteur"), BoxIcon::Warning);
}

void CStationDlg::OnFollowCheck() {
    HandlerScope scope(*this);
    m_follow = Host().GetCheck(IDC_FOLLOW_CHECK) == 1;
    if (!m_follow) {
        // The flag is already down, but the worker must still be told to drop its follow order.
        StopFollowing();
        return;
    }
    // Back to the computation: the antenna turns to it now.
    DriveRotator();
}

void CStationDlg::OnLongPathCheck() {
    HandlerScope scope(*this);
    m_longPath = Host().GetCheck(IDC_LONG_PATH_CHECK) == 1;
    ShowLongPathResults();
    DriveRotator();
}

void CStationDlg::OnGotoButton() {
    HandlerScope scope(*this);
    const std::optional<int> azimuth = ParseWholeNumber(Host().GetText(IDC_GOTO_AZIMUTH));
    // A refused entry returns before StopFollowing, so an antenna that was following goes on doing
    // so.
    if (!azimuth || *azimuth < 0 || *azimuth > kLastDegree) {
        Host().MessageBox(
            FillText(
                ORV_TR("DataExchange", "Veuillez entrer un nombre entier compris entre %1 et %2."),
                {FormatInt(0), FormatInt(kLastDegree)}),
            kValidationCaption, BoxIcon::Exclamation);
        Host().SetFocus(IDC_GOTO_AZIMUTH);
        Host().SelectAllText(IDC_GOTO_AZIMUTH);
        return;
    }
    // A true azimuth, turned into the vehicle's frame as every command is;
    // the next fix must not turn it back.
    StopFollowing();
    // With the vehicle heading 90, a true azimuth of 10 gives -80, normalised to 280. The long
    // path is not applied: the azimuth typed is the one meant.
    SendRotatorCommand(Normalise360(*azimuth - m_mobileAzimuth), RotatorOrderKind::Direct);
}

// Following ends even when there is no rotator that can be halted, so the next fix sends no new
// follow order.
void CStationDlg::OnStopButton() {
    HandlerScope scope(*this);
    StopFollowing();
    if (m_config.m_motorPort < kFirstLpt || m_config.m_motorPort > kLastLpt ||
        !MotorTarget().DrivenByHamlib() || m_services.rotators == nullptr) {
        return;  // the parallel byte cannot be stopped: the button is disabled
    }
    // The worker may not exist yet if nothing was sent or watched before, and the next line
    // dereferences it.
    EnsureRotatorWorker();
    m_rotatorWorker->Halt(MotorTarget());
}

void CStationDlg::OnParkButton() {
    HandlerScope scope(*this);
    StopFollowing();
    // The rotator's own frame: neither the heading nor the long path turns it.
    if (m_parkAzimuth) {
        // A park azimuth from the settings takes precedence and goes out as an ordinary direct
        // order, which is why it also works on a parallel port.
        SendRotatorCommand(*m_parkAzimuth, RotatorOrderKind::Direct);
    } else {
        // The 0 is a filler: the kind carries the order, and the parallel path drops it.
        SendRotatorCommand(0, RotatorOrderKind::Park);
    }
}

// Three cases decide the state: no port disables all four controls set here, Hamlib enables them
// all, and a parallel port enables the azimuth entry and its button, with park added when
// m_parkAzimuth is set. The tool tips test the missing port first, since it explains every
// disabled button.
void CStationDlg::ShowAntennaControls() {
    const int port = m_config.m_motorPort;
    const bool any = port >= kFirstLpt && port <= kLastLpt;
    const bool hamlib = any && MotorTarget().DrivenByHamlib();
    const bool parkable = hamlib || (any && m_parkAzimuth);
    Host().SetEnabled(IDC_GOTO_AZIMUTH, any);
    Host().SetEnabled(IDC_GOTO_BUTTON, any);
    Host().SetEnabled(IDC_STOP_BUTTON, hamlib);
    Host().SetEnabled(IDC_PARK_BUTTON, parkable);
    const std::string noPort =
        ORV_TR("CStationDlg", "Aucun port moteur n'est choisi (bouton de configuration).");
    Host().SetToolTip(IDC_STOP_BUTTON,
                      !any     ? noPort
                      : hamlib ? ORV_TR("CStationDlg", "Arrête le rotateur là où il est (F12).")
                               : ORV_TR("CStationDlg",
                                        "Un rotateur sur port parallèle n'a pas d'arrêt : "
                                        "il va toujours à l'azimut de son octet."));
    Host().SetToolTip(
        IDC_PARK_BUTTON,
        !any       ? noPort
        : parkable ? ORV_TR("CStationDlg",
                            "Envoie le rotateur à son parc ([Moteur] Parc, sinon celui du "
                            "contrôleur) et cesse de suivre.")
                   : ORV_TR("CStationDlg",
                            "Un rotateur sur port parallèle n'a de parc qu'avec un azimut dans "
                            "[Moteur] Parc."));
    Host().SetToolTip(IDC_GOTO_AZIMUTH, ORV_TR("CStationDlg",
                                               "Azimut vrai de 0 à 359 où tourner l'antenne ; "
                                               "l'antenne cesse alors de suivre."));
    Host().SetToolTip(IDC_FOLLOW_CHECK,
                      ORV_TR("CStationDlg", "L'antenne suit le correspondant et le cap."));
    Host().SetToolTip(
        IDC_LONG_PATH_CHECK,
        ORV_TR("CStationDlg", "L'antenne pointe par le long chemin (azimut + 180°)."));
    Host().SetToolTip(
        IDC_ANTENNA_AZIMUTH,
        any && !hamlib
            ? ORV_TR("CStationDlg", "Un rotateur sur port parallèle n'indique pas sa position.")
            : ORV_TR("CStationDlg",
                     "L'azimut que le rotateur indique, dans son repère ; vide quand il ne "
                     "répond plus."));
    Host().SetCheck(IDC_FOLLOW_CHECK, m_follow ? 1 : 0);
    Host().SetCheck(IDC_LONG_PATH_CHECK, m_longPath ? 1 : 0);
}

// Dereferences m_services.rotators, so callers check it for null first. An existing worker is
// kept, which makes repeated calls harmless.
void CStationDlg::EnsureRotatorWorker() {
    if (!m_rotatorWorker) {
        m_rotatorWorker.emplace(*m_services.rotators, Host().Poster());
    }
}

// Does nothing without a port in range, a Hamlib rotator and the rotator services; a parallel port
// has no position to read.
void CStationDlg::WatchRotator() {
    const int port = m_config.m_motorPort;
    if (port < kFirstLpt || port > kLastLpt || !MotorTarget().DrivenByHamlib() ||
        m_services.rotators == nullptr) {
        return;
    }
    EnsureRotatorWorker();
    m_rotatorWorker->Watch(MotorTarget());
}

void CStationDlg::ShowAntennaAzimuth() {
    // Shown in whole degrees as every azimuth, whatever the rotator's range.
    const bool shown = m_antennaAzimuth && std::isfinite(*m_antennaAzimuth);
    // The fmod comes first to keep the value small enough for the cast to int, and normalising
    // comes after rounding: 359.7 rounds to 360 and shows 0, -0.6 rounds to -1 and shows 359. An
    // absent or non-finite reading empties the field.
    Host().SetText(IDC_ANTENNA_AZIMUTH,
                   shown ? FormatInt(Normalise360(static_cast<int>(
                               std::lround(std::fmod(*m_antennaAzimuth, kDegreesPerTurn)))))
                         : std::string());
}

// The fields themselves keep the short path; the long one appears in their tool tips, which are
// emptied when it is off. The tips are computed from the current members, so they need a new call
// when those change.
void CStationDlg::ShowLongPathResults() {
    if (!m_longPath) {
        Host().SetToolTip(IDC_DISTANCE, {});
        Host().SetToolTip(IDC_TRUE_AZIMUTH, {});
        Host().SetToolTip(IDC_RELATIVE_AZIMUTH, {});
        return;
    }
    const std::string pattern = ORV_TR("CStationDlg", "Long chemin : %1");
    Host().SetToolTip(
        IDC_DISTANCE,
        FillText(pattern,
                 {FormatFixedComma(kGreatCircleKm - m_distance, kDistanceDecimals) + " km"}));
    // A true azimuth of 45 reads 225 here.
    Host().SetToolTip(IDC_TRUE_AZIMUTH,
                      FillText(pattern, {FormatInt(Opposite(m_trueAzimuth)) + "°"}));
    Host().SetToolTip(IDC_RELATIVE_AZIMUTH,
                      FillText(pattern, {FormatInt(Opposite(m_relativeAzimuth)) + "°"}));
}

}  // namespace orvalen
