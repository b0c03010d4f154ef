/*
 * Finds the country file on disk, loads it and dates it. FindCountryFile only picks a path;
 * LoadCountryFile records a file it cannot use as a fault in its result.
 */
#include "country/country_source.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/data_files.h"

namespace orvalen {
namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string DateText(int year, unsigned month, unsigned day) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, month, day);
    // snprintf returns the length it needed, so a date that would be cut short becomes an empty
    // string.
    return n > 0 && static_cast<std::size_t>(n) < sizeof text ? std::string(text) : std::string();
}

std::string ModificationDate(const std::string& path) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(path, error);
    if (error) {
        return {};
    }
    // The day is taken in UTC, so near midnight it can differ from the local date.
    const auto system = std::chrono::file_clock::to_sys(time);
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(system)};
    return DateText(static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                    static_cast<unsigned>(day.day()));
}

}  // namespace

std::string FindCountryFile(std::string_view chosen) {
    // A chosen path is returned untested, like the fallback at the end; if it is missing,
    // LoadCountryFile reports Unreadable.
    if (!chosen.empty()) {
        return std::string(chosen);
    }
    for (const std::string& folder : DataFolders()) {
        const fs::path candidate = fs::path(folder) / kCountryFileName;
        if (IsFile(candidate)) {
            return candidate.string();
        }
    }
    return std::string(kDebianCountryFile);
}

LoadedCountryFile LoadCountryFile(const std::string& path) {
    LoadedCountryFile loaded;
    loaded.path = path;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        loaded.file.SetFault(CountryFileFault::Unreadable);
        return loaded;
    }
    if (size > kMaxCountryFileBytes) {
        loaded.file.SetFault(CountryFileFault::TooLarge);
        return loaded;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // The stream must end where the size said: a file that has grown since leaves it good and
    // counts as TooLarge, while a failed open or short read counts as Unreadable.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())) || in.peek() != EOF) {
        loaded.file.SetFault(in.good() ? CountryFileFault::TooLarge : CountryFileFault::Unreadable);
        return loaded;
    }
    loaded.file = CountryFile::Parse(text);
    const std::string& version = loaded.file.Version();
    // A version is eight digits by IsVersionEntry, so the cuts at 4 and 6 stay in range.
    if (!version.empty()) {
        loaded.date =
            version.substr(0, 4) + '-' + version.substr(4, 2) + '-' + version.substr(6, 2);
    } else {
        loaded.date = ModificationDate(path);
    }
    return loaded;
}

}  // namespace orvalen
