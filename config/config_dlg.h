// The settings record and the configuration dialog that edits it. The object
// lives as long as the main window: constructing it loads the six settings,
// Save writes them back at the end of the run.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "platform/dialog.h"
#include "platform/profile_store.h"
#include "resources/resource_ids.h"

namespace orvalen {

// Positions of the "Butée" radio group.
inline constexpr int kStopNorth = 0;
inline constexpr int kStopSouth = 1;
inline constexpr int kStopOther = 2;

class CConfigDlg : public Dialog {
  public:
    // `rotatorAvailable` answers, at each opening, whether any parallel port
    // can be driven (an empty one answers no); when none can, the dialog
    // holds no rotator port.
    CConfigDlg(ProfileStore& store, std::function<bool()> rotatorAvailable);

    // Writes the six settings, changed or not, then the settings without a
    // dialog control that the store lacks; part of the caller's batch.
    void Save();

    // Answers for a port number 1..3 whether its rotator knows its own end
    // stop and sense (a Hamlib one): the "Butée" and "Sens Rotation" controls
    // are then disabled as for "Aucun".
    void SetSelfStoppingPorts(std::function<bool(int port)> selfStopping) {
        m_selfStopping = std::move(selfStopping);
    }

    // Answers what COMn stands for (the device, the daemon), asked at each
    // opening for the open list of GPS ports; empty: the name alone.
    void SetGpsPortDescriber(std::function<std::string(int comNumber)> describe) {
        m_describeGpsPort = std::move(describe);
    }

    // Also read by the GPS reader thread.
    std::atomic<int> m_gpsPort;
    int m_motorPort;
    int m_rotation;
    unsigned m_stopAzimuth;
    int m_stopChoice;
    int m_coordFormat;  // before the picture: the entries are read in this order
    std::string m_compassImagePath;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

  private:
    static const DialogRoute kMessageTable[];

    void DescribeGpsPorts();
    void OnSelchangeMotorPort();
    void OnStopNorth();
    void OnStopSouth();
    void OnStopOther();
    void OnBrowseCompassImage();

    ProfileStore& m_store;
    std::function<bool()> m_rotatorAvailable;
    std::function<bool(int)> m_selfStopping;
    std::function<std::string(int)> m_describeGpsPort;
};

}  // namespace orvalen
