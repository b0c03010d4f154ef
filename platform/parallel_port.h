// The data lines of a parallel port, as the rotator output sees them.
#pragma once

#include <cstdint>
#include <memory>

namespace orvalen {

class ParallelPort {
  public:
    virtual ~ParallelPort() = default;
    // Sets the eight data lines once; 0, or the errno of a refused write.
    virtual int WriteData(std::uint8_t byte) = 0;
};

// Opens LPT1..LPT3 (lpt = 1, 2, 3) on whatever target each one resolves to.
class ParallelPortOpener {
  public:
    virtual ~ParallelPortOpener() = default;
    // nullptr and the errno in `error` when the port cannot be opened.
    virtual std::unique_ptr<ParallelPort> Open(int lpt, int& error) = 0;
    // Whether this user could open the port's target for writing now; never
    // creates anything and leaves no side effect on the target.
    virtual bool CanOpenForWriting(int lpt) const = 0;
};

}  // namespace orvalen
