// The rotator byte on its way to the configured parallel port.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/parallel_port.h"

namespace orvalen {

inline constexpr int kFirstLpt = 1;
inline constexpr int kLastLpt = 3;

// Window thread only. The port's target is opened when first needed and kept
// open; a different port closes the previous one.
class RotatorOutput {
  public:
    explicit RotatorOutput(ParallelPortOpener& opener);

    // Writes the byte once to LPT<motorPort>; port 0 ("Aucun") or any value
    // outside 1 to 3 writes nothing. Returns 0, or the errno of the refused
    // open or write (the port is then opened afresh at the next call).
    int Write(int motorPort, std::uint8_t byte);

  private:
    ParallelPortOpener& m_opener;
    int m_openPort = 0;
    std::unique_ptr<ParallelPort> m_port;
};

// False when no LPT port resolves to a target this user can open for writing.
bool RotatorOutputAvailable(const ParallelPortOpener& opener);

// What usually mends a refused rotator write, in French, for the warning box
// that also shows the system's text for `error`.
std::string RotatorWriteAdvice(int error);

}  // namespace orvalen
