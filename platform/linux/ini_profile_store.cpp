/*
 * Serves profile values from an INI text in memory and saves changes by replacing the file. The
 * constructor reads the file, and an error there is kept in m_refused, which bars saving for the
 * life of the object. A write outside a batch reads the file again, changes m_text and replaces
 * the file; between BeginWrites and CommitWrites, several writes share one such read and one
 * replacement. Failures travel as errno values, with 0 for success.
 */
#include "platform/linux/ini_profile_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <system_error>

namespace orvalen {

namespace {

// As many links as the kernel follows in one path before it gives up.
constexpr int kMaxLinkHops = 40;
// mkostemp's pattern: the file's name, a dot, six letters or digits.
constexpr std::string_view kTempSuffix = ".XXXXXX";
// A temporary file this old belongs to no write still running.
constexpr auto kStaleTempAge = std::chrono::minutes(1);

// write may take only part of the data, so what it took is cut off and the rest tried again. A
// signal before any byte was written repeats the same call.
int WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Makes the missing folders of `dir`, each private to the user.
int MakeFolders(const std::filesystem::path& dir) {
    std::error_code ec;
    // An empty path ends the recursion for a relative folder, whose topmost parent is empty.
    if (dir.empty() || std::filesystem::is_directory(dir, ec)) {
        return 0;
    }
    if (const int error = MakeFolders(dir.parent_path()); error != 0) {
        return error;
    }
    // EEXIST counts as success, since another process may have made the folder since the check.
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// The file that a write replaces: `file` with its links followed, also when
// the last one points at nothing yet.
int FollowLinks(const std::filesystem::path& file, std::filesystem::path& target) {
    target = file;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        // Nothing there is a success: `target` is then the place where the new file goes.
        if (::lstat(target.c_str(), &st) != 0) {
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(st.st_mode)) {
            return 0;
        }
        std::error_code ec;
        const std::filesystem::path link = std::filesystem::read_symlink(target, ec);
        if (ec) {
            return ec.value();
        }
        // A relative link counts from its own folder: "/a/x.ini" pointing to "../b/y.ini" gives
        // "/a/../b/y.ini".
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    // A ring of links ends here too.
    return ELOOP;
}

// For "orvalen.ini", 11 characters, the name must have 18, as "orvalen.ini.a1B2c3" does. The
// length test comes first and keeps the index after it in range.
bool IsTempNameOf(std::string_view name, std::string_view file) {
    if (name.size() != file.size() + kTempSuffix.size() || !name.starts_with(file) ||
        name[file.size()] != '.') {
        return false;
    }
    for (const char c : name.substr(file.size() + 1)) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum) {
            return false;
        }
    }
    return true;
}

// A write killed between mkostemp and rename leaves its temporary file.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const std::string file = target.filename().string();
    DIR* dir = ::opendir(folder.c_str());
    // Cleaning up is optional: a folder that cannot be listed does not stop the write.
    if (dir == nullptr) {
        return;
    }
    const auto now = std::chrono::system_clock::now();
    while (const dirent* d = ::readdir(dir)) {
        if (!IsTempNameOf(d->d_name, file)) {
            continue;
        }
        struct stat st {};
        // Leaves alone links, folders and files of other users, even when the name fits.
        if (::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            continue;
        }
        const auto modified = std::chrono::system_clock::from_time_t(st.st_mtime);
        if (now - modified > kStaleTempAge) {
            ::unlinkat(::dirfd(dir), d->d_name, 0);
        }
    }
    ::closedir(dir);
}

}  // namespace

// "/usr/bin/orvalen" with home "/home/u" and no XDG_CONFIG_HOME gives
// "/home/u/.config/orvalen/orvalen.ini". A relative XDG_CONFIG_HOME is ignored. An empty result
// means no file: values then live in memory and saving fails with ENOENT.
std::filesystem::path ProfileFilePath(std::string_view programFile, const char* xdgConfigHome,
                                      const char* home) {
    std::string name(programFile.substr(programFile.find_last_of('/') + 1));
    if (name.empty()) {
        name = "orvalen";
    }
    std::filesystem::path base;
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        base = xdgConfigHome;
    } else if (home != nullptr && home[0] != '\0') {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return base / name / (name + ".ini");
}

std::filesystem::path DefaultProfileFilePath(std::string_view programFile) {
    const char* home = std::getenv("HOME");
    // Declared outside the block because `home` may point into it until the return; pw_dir itself
    // points into `buffer`, which ends with the block.
    std::string fromPasswd;
    if (home == nullptr || home[0] == '\0') {
        passwd entry{};
        passwd* found = nullptr;
        std::string buffer(16384, '\0');
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr) {
            fromPasswd = found->pw_dir;
            home = fromPasswd.c_str();
        }
    }
    return ProfileFilePath(programFile, std::getenv("XDG_CONFIG_HOME"), home);
}

// ReadFile uses m_file and assigns m_text while members are being initialised, so both must be
// declared before m_refused.
IniProfileStore::IniProfileStore(std::filesystem::path file)
    : m_file(std::move(file)), m_refused(ReadFile()) {}

// m_text changes only on success, and a missing file counts as an empty one. After an error the
// former text stays in use.
int IniProfileStore::ReadFile() {
    if (m_file.empty()) {
        m_text = IniText();
        return 0;
    }
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the type is then checked
    // on the open descriptor, so the file cannot be swapped in between.
    const int fd = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) {
            m_text = IniText();
            return 0;
        }
        return errno;
    }
    struct stat st {};
    std::string text;
    int error = ::fstat(fd, &st) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    }
    while (error == 0) {
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = errno;
        }
        if (n <= 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(n));
        // Checked as the data arrives, so an oversized file is given up at most one chunk past the
        // limit.
        if (text.size() > kMaxProfileFileSize) {
            error = EFBIG;
        }
    }
    ::close(fd);
    if (error == 0) {
        m_text = IniText(text);
    }
    return error;
}

// An entry that does not parse gives the fallback, as a missing one does. A negative fallback
// wraps: -1 comes back as the largest unsigned value.
unsigned IniProfileStore::GetProfileInt(std::string_view section, std::string_view entry,
                                        int fallback) {
    const auto raw = m_text.Find(section, entry);
    const auto value = raw ? ParseIniInteger(*raw) : std::nullopt;
    return value ? *value : static_cast<unsigned>(fallback);
}

// The fallback serves only a missing entry; one present with empty text is still decoded.
std::string IniProfileStore::GetProfileString(std::string_view section, std::string_view entry,
                                              std::string_view fallback) {
    const auto raw = m_text.Find(section, entry);
    return raw ? DecodeIniValue(*raw) : std::string(fallback);
}

bool IniProfileStore::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
    return Write(section, entry, std::to_string(value));
}

bool IniProfileStore::WriteProfileString(std::string_view section, std::string_view entry,
                                         std::string_view value) {
    return Write(section, entry, EncodeIniValue(value));
}

bool IniProfileStore::Write(std::string_view section, std::string_view entry,
                            const std::string& raw) {
    if (!IsWritableSectionName(section) || !IsWritableEntryName(entry)) {
        return false;
    }
    if (!m_inBatch) {
        BeginWrites();
        // Set has to follow BeginWrites, whose fresh read replaces m_text and would drop the
        // change.
        m_changed = m_text.Set(section, entry, raw);
        return CommitWrites() == 0;
    }
    // Set stands left of || so that it runs even when m_changed is already true. Inside a batch
    // the result only says whether saving is still possible; CommitWrites tells whether it worked.
    m_changed = m_text.Set(section, entry, raw) || m_changed;
    return m_batchError == 0;
}

// Reading again picks up what another process saved meanwhile, so the replacement does not undo
// its entries.
void IniProfileStore::BeginWrites() {
    m_inBatch = true;
    m_changed = false;
    // A file refused at start stays as it is, also once it could be read:
    // the run's values are the defaults, not the user's.
    m_batchError = m_refused != 0 ? m_refused : m_file.empty() ? ENOENT : ReadFile();
}

int IniProfileStore::CommitWrites() {
    m_inBatch = false;
    if (m_batchError != 0) {
        return m_batchError;
    }
    // A batch that changed nothing leaves the file untouched.
    return m_changed ? Replace() : 0;
}

// Writes a complete temporary file and renames it over the target, so a reader finds either the
// old text or the new one, not a part.
int IniProfileStore::Replace() const {
    std::filesystem::path target;
    if (const int error = FollowLinks(m_file, target); error != 0) {
        return error;
    }
    if (const int error = MakeFolders(target.parent_path()); error != 0) {
        return error;
    }
    RemoveStaleTemporaries(target);
    // The temporary stands beside the target because rename cannot cross file systems.
    std::string temp = target.string() + std::string(kTempSuffix);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    struct stat st {};
    int error = 0;
    // An existing file passes its permissions on; a new one keeps mkostemp's 0600.
    if (::stat(target.c_str(), &st) == 0 && ::fchmod(fd, st.st_mode & 07777) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = WriteAll(fd, m_text.FileText());
    }
    // Flushed before the rename, so that a crash does not leave the name on a file whose data
    // never reached the disk.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    // close can report a late write error, but an earlier error takes precedence.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temp.c_str());
    }
    return error;
}

}  // namespace orvalen
