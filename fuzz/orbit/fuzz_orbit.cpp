// Any bytes as an element file, in the user's and the verification mode:
// every error names a line of the input, every set read lies within the
// fields' ranges, and the orbit model takes each set it is given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "orbit/element_file.h"
#include "orbit/sgp4.h"

using namespace orvalen::orbit;

namespace {

void Check(std::string_view text, ElementFileMode mode) {
    std::size_t lines = 1;
    for (char c : text) {
        lines += c == '\n';
    }
    const ElementFile file = ReadElementFile(text, mode);
    for (const ElementFileError& e : file.errors) {
        if (e.line < 1 || static_cast<std::size_t>(e.line) > lines) {
            std::abort();
        }
        (void)DescribeElementError(e);
    }
    for (const ElementSet& set : file.sets) {
        const MeanElements& el = set.elements;
        if (!(el.eccentricity >= 0.0 && el.eccentricity < 1.0)) {
            std::abort();
        }
        if (!(el.inclinationDeg >= 0.0 && el.inclinationDeg <= 180.0)) {
            std::abort();
        }
        if (!(el.meanMotionRevPerDay > 0.0 && el.meanMotionRevPerDay <= 20.0)) {
            std::abort();
        }
        Sgp4 model(el);
        StateVector s;
        for (double t : {0.0, 1440.0, -720.0}) {
            (void)model.Propagate(t, s);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(text, ElementFileMode::User);
    Check(text, ElementFileMode::Verification);
    return 0;
}
