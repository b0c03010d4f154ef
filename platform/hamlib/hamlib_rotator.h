// Rotators through Hamlib's rotator library: a rotctld server (Hamlib's
// network rotator model) or a controller driven directly. Hamlib's own
// diagnostic output is silenced for the whole process, and its calls are made
// one at a time across every controller and thread.
#pragma once

#include <memory>

#include "platform/rotator_controller.h"

struct s_rot;

namespace orvalen {

class HamlibRotator : public RotatorController {
  public:
    explicit HamlibRotator(RotatorTarget target);
    ~HamlibRotator() override;
    HamlibRotator(const HamlibRotator&) = delete;
    HamlibRotator& operator=(const HamlibRotator&) = delete;

    // Unknown model, missing path and unknown tokens fail here. Unless the
    // target sets them, every exchange waits at most a second and is not
    // repeated ("timeout" 1000, "retry" 0), so that no call holds its
    // thread for long.
    RotatorStatus Open() override;
    void Close() override;
    AzimuthRange Range() const override { return m_range; }
    RotatorStatus SetAzimuth(double azimuth) override;
    RotatorStatus GetAzimuth(double& azimuth) override;
    // What Hamlib reports of the elevation axis: none for an azimuth-only
    // type, else the range of its state (from rotctld's dump_state).
    ElevationRange Elevation() const override { return m_elevation; }
    RotatorStatus SetPosition(double azimuth, double elevation) override;
    RotatorStatus Park() override;
    RotatorStatus Stop() override;

  private:
    RotatorTarget m_target;
    s_rot* m_rot = nullptr;
    AzimuthRange m_range;
    ElevationRange m_elevation;
};

class HamlibRotatorFactory : public RotatorControllerFactory {
  public:
    std::unique_ptr<RotatorController> Create(const RotatorTarget& target) override;
};

}  // namespace orvalen
