// The main window's rotator: the order that follows the bearing, the port's
// target, its faults and the position it reports.
#include "window/station_window.h"

namespace orvalen {

using namespace station_window;

const RotatorTarget& CStationDlg::MotorTarget() const {
    return m_rotatorTargets[static_cast<std::size_t>(m_config.m_motorPort - 1)];
}

void CStationDlg::DriveRotator() {
    if (!m_follow || !HasResults()) {
        return;  // the needle and the results move; the antenna stays
    }
    // A target in the sky is followed at each second instead; a saved one
    // waits for its element file.
    if (m_skyTarget || (m_elementsPending && !m_skyTargetName.empty())) {
        return;
    }
    SendRotatorCommand(FollowedAzimuth(), RotatorOrderKind::Follow);
}

void CStationDlg::ShowRotatorFault() {
    if (!m_rotatorWorker) {
        return;
    }
    const std::optional<RotatorFault> fault = m_rotatorWorker->TakeFault();
    if (!fault || m_rotatorWarned) {
        return;
    }
    m_rotatorWarned = true;
    Host().MessageBox(RotatorFaultText(fault->status, fault->target), Tr(kRotatorCaption),
                      BoxIcon::Warning);
}

void CStationDlg::OnRotatorPosition() {
    if (!m_rotatorWorker) {
        return;
    }
    if (const auto report = m_rotatorWorker->TakePosition()) {
        // A report from a port left meanwhile is dropped by Forget.
        m_antennaAzimuth = *report;
        ShowAntennaAzimuth();
        DrawCompass(false);
    }
}

}  // namespace orvalen
