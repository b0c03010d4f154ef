// Parallel ports on Linux: a ppdev device is claimed and its data register
// set (PPCLAIM, PPWDATA, PPRELEASE); any other target (a /dev/lp* port, a
// FIFO, a file) gets the byte through write(2). Nothing is ever created.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/parallel_port.h"

namespace orvalen {

// Opens one target for writing; nullptr and the errno when refused.
std::unique_ptr<ParallelPort> OpenParallelTarget(const std::string& path, int& error);
// Whether this user could open the target for writing, without opening a
// FIFO or a file (a momentary writer would end a FIFO reader's input).
bool CanOpenParallelTarget(const std::string& path);

class LinuxParallelPortOpener : public ParallelPortOpener {
  public:
    // The targets of LPT1..LPT3 (ResolveLptPorts).
    explicit LinuxParallelPortOpener(std::array<std::string, 3> targets);

    std::unique_ptr<ParallelPort> Open(int lpt, int& error) override;
    bool CanOpenForWriting(int lpt) const override;

  private:
    std::array<std::string, 3> m_targets;
};

}  // namespace orvalen
