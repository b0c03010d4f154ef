// The rotator byte of a parallel port behind the rotator-controller face.
#pragma once

#include "rotator/rotator_command.h"
#include "rotator/rotator_output.h"

namespace orvalen {

// The byte's rotator knows no position and no park; its frame is the
// relative azimuth, 0..359, the end stop and sense coming from the settings.
class ParallelByteRotator : public RotatorController {
  public:
    ParallelByteRotator(RotatorOutput& output, int lpt, unsigned stopAzimuth, int rotation);

    // The port is opened by the first write.
    RotatorStatus Open() override { return {}; }
    void Close() override {}
    AzimuthRange Range() const override;
    // One write of the byte; a refused one is a System error with its errno.
    RotatorStatus SetAzimuth(double azimuth) override;
    RotatorStatus GetAzimuth(double& azimuth) override;
    RotatorStatus Park() override;
    RotatorStatus Stop() override;

  private:
    RotatorOutput& m_output;
    int m_lpt;
    unsigned m_stopAzimuth;
    int m_rotation;
};

}  // namespace orvalen
