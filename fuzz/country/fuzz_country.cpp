// Any bytes as a country file: the parser stays within its limits, reports a
// line inside the text, and every alias it kept leads back to a kept entity.
// The first line doubles as a callsign for the lookup.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "country/country_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvalen;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CountryFile file = CountryFile::Parse(text);
    const std::size_t lines =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (file.Entities().size() > kMaxCountryEntities || file.AliasCount() > kMaxCountryAliases ||
        file.FaultLine() > lines ||
        (file.Fault() == CountryFileFault::None) != (file.FaultLine() == 0)) {
        std::abort();
    }
    for (const std::string& alias : file.AliasTexts()) {
        if (alias.empty() || alias.size() > kMaxAliasLength) {
            std::abort();
        }
        if (const auto m = file.Lookup(alias); m && m->entity == nullptr) {
            std::abort();
        }
    }
    const auto m = file.Lookup(text.substr(0, text.find('\n')));
    if (m && (m->entity < file.Entities().data() ||
              m->entity >= file.Entities().data() + file.Entities().size())) {
        std::abort();
    }
    return 0;
}
