// Where the country file comes from and its reading from disk.
#pragma once

#include <string>
#include <string_view>

#include "country/country_file.h"

namespace orvalen {

inline constexpr std::string_view kCountryFileName = "cty.dat";
// Debian's hamradio-files package installs it here.
inline constexpr std::string_view kDebianCountryFile = "/usr/share/hamradio-files/cty.dat";

// The file to read: `chosen` ([Pays] Fichier) when not empty; else the first
// data folder that holds cty.dat (the user's own first); else Debian's.
std::string FindCountryFile(std::string_view chosen);

struct LoadedCountryFile {
    CountryFile file;
    std::string path;
    // yyyy-mm-dd: from the file's VER entry, else its modification time (UTC);
    // empty when the file could not be read.
    std::string date;
};

// Reads and parses the whole file, refusing one above kMaxCountryFileBytes.
LoadedCountryFile LoadCountryFile(const std::string& path);

}  // namespace orvalen
