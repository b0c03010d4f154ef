/*
 * Finds the program's data files in an ordered list of folders. DataFolders builds the list from
 * the environment, the running program's place and the built-in prefix, and FindDataFile takes the
 * first folder that has the name, so the order is the precedence. The list is built anew for each
 * search and not cached.
 */
#include "platform/data_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/build_info.h"

namespace orvalen {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgramFolder = "orvalen";
// The XDG base directory defaults.
constexpr std::string_view kDefaultUserData = ".local/share";
constexpr std::string_view kDefaultSystemData = "/usr/local/share:/usr/share";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Relative entries do not count (XDG base directories are absolute).
void AddFolder(std::vector<std::string>& folders, const fs::path& base) {
    if (!base.is_absolute()) {
        return;
    }
    // Normalised so that spellings compare equal: "/usr/share" and "/usr/./share" both give
    // "/usr/share/orvalen", and the first one keeps its place.
    const std::string folder = (base / kProgramFolder).lexically_normal().string();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(folder);
    }
}

bool Exists(const fs::path& path) {
    std::error_code error;
    // Does not follow links, so a dangling link exists; a failed look-up counts as absent.
    return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

std::vector<std::string> DataFolders() {
    std::vector<std::string> folders;
    const std::string userData = Environment("XDG_DATA_HOME");
    if (!userData.empty() && fs::path(userData).is_absolute()) {
        AddFolder(folders, userData);
    } else if (const std::string home = Environment("HOME"); !home.empty()) {
        AddFolder(folders, fs::path(home) / kDefaultUserData);
    }
    std::string systemData = Environment("XDG_DATA_DIRS");
    if (systemData.empty()) {
        systemData = kDefaultSystemData;
    }
    std::string_view rest = systemData;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        // An empty entry, as in "/a::/b", is a relative path, which AddFolder drops.
        AddFolder(folders, fs::path(rest.substr(0, colon)));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    // The prefix the program was installed to, then the one it was built for.
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error && program.parent_path().filename() == kInstallBinFolder) {
        AddFolder(folders, program.parent_path().parent_path() / kInstallDataFolder);
    }
    AddFolder(folders, fs::path(kInstallPrefixData));
    return folders;
}

std::string FindDataFile(const std::string& name) {
    const fs::path path(name);
    // A name that exists relative to the current directory wins over the data folders.
    if (name.empty() || path.is_absolute() || Exists(path)) {
        return name;
    }
    for (const std::string& folder : DataFolders()) {
        const fs::path candidate = fs::path(folder) / path;
        if (Exists(candidate)) {
            return candidate.string();
        }
    }
    // Not found: the caller gets its own name back, not an empty string.
    return name;
}

}  // namespace orvalen
