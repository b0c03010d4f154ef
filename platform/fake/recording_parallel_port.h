// A parallel-port opener for tests: records every byte written per port and
// refuses opens or writes on request.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/parallel_port.h"

namespace orvalen {

class RecordingParallelPortOpener : public ParallelPortOpener {
  public:
    struct PortState {
        bool available = true;  // what CanOpenForWriting answers
        int openError = 0;      // errno returned by Open, 0 to succeed
        int writeError = 0;     // errno returned by every write, 0 to succeed
        int opens = 0;          // successful opens
        std::vector<std::uint8_t> written;
    };

    std::unique_ptr<ParallelPort> Open(int lpt, int& error) override;
    bool CanOpenForWriting(int lpt) const override;

    // LPT1..LPT3; any other number is a usage fault of the test.
    PortState& Port(int lpt);
    const PortState& Port(int lpt) const;

  private:
    std::array<PortState, 3> m_ports;
};

}  // namespace orvalen
