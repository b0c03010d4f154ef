/*
 * Hands out ports that store bytes in the opener's per-port state. That state is shared by all
 * ports opened on one number and outlasts them, so the opener must outlive its ports.
 */
#include "platform/fake/recording_parallel_port.h"

#include <cerrno>

namespace orvalen {

namespace {

class RecordingPort : public ParallelPort {
  public:
    explicit RecordingPort(RecordingParallelPortOpener::PortState& state) : m_state(state) {}

    int WriteData(std::uint8_t byte) override {
        // Read on every write, so a test can make an open port fail midway; a refused byte is not
        // recorded.
        if (m_state.writeError != 0) {
            return m_state.writeError;
        }
        m_state.written.push_back(byte);
        return 0;
    }

  private:
    RecordingParallelPortOpener::PortState& m_state;
};

}  // namespace

std::unique_ptr<ParallelPort> RecordingParallelPortOpener::Open(int lpt, int& error) {
    // Checked first because Port throws std::out_of_range for such numbers.
    if (lpt < 1 || lpt > static_cast<int>(m_ports.size())) {
        error = ENODEV;
        return nullptr;
    }
    PortState& state = Port(lpt);
    error = state.openError;
    if (error != 0) {
        return nullptr;
    }
    // Counts successful opens only.
    ++state.opens;
    return std::make_unique<RecordingPort>(state);
}

bool RecordingParallelPortOpener::CanOpenForWriting(int lpt) const {
    return lpt >= 1 && lpt <= static_cast<int>(m_ports.size()) && Port(lpt).available;
}

RecordingParallelPortOpener::PortState& RecordingParallelPortOpener::Port(int lpt) {
    return m_ports.at(static_cast<std::size_t>(lpt - 1));
}

const RecordingParallelPortOpener::PortState& RecordingParallelPortOpener::Port(int lpt) const {
    return m_ports.at(static_cast<std::size_t>(lpt - 1));
}

}  // namespace orvalen
