/*
 * Checks file names from outside and writes files beneath the data folder without following links
 * on the way. A write first vets the name by its words, then opens the data folder and walks from
 * it to the target's folder, by one kernel call or part by part. From there it works relative to
 * open descriptors, so a path swapped meanwhile cannot redirect it. The bytes go to a temporary
 * file that is synced and then renamed over the target. Errors come back as values, split into
 * names that are refused and operations that failed.
 */
#include "engine/platform/DataFolder.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

#include "engine/core/Log.h"

namespace gk {
namespace {

namespace fs = std::filesystem;

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd(fd) {}
    ~Descriptor() { Reset(); }
    // The source is left at -1, so the descriptor is closed once, by its new owner.
    Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }
    [[nodiscard]] int Get() const { return fd; }
    [[nodiscard]] bool IsOpen() const { return fd >= 0; }
    void Reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

private:
    int fd;
};

WriteError Refused(std::string reason) {
    return {WriteError::Kind::Refused, std::move(reason)};
}

WriteError Failed(const std::string& what, int error) {
    return {WriteError::Kind::Failed, what + ": " + std::strerror(error)};
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i) {
        // Folds ASCII letters only, so the result does not depend on the locale.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(text[i]) != lower(start[i])) return false;
    }
    return true;
}

// Opens the folder at relative beneath root in one call that refuses every symbolic link and
// every way out; -1 with errno ENOSYS where the kernel has no such call.
int KernelOpenBeneath(int root, const fs::path& relative) {
#if defined(__linux__) && defined(SYS_openat2)
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    return static_cast<int>(::syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how));
#else
    (void)root;
    (void)relative;
    errno = ENOSYS;
    return -1;
#endif
}

// Opens (and makes) each folder of relative in turn beneath root, refusing a link at each step.
std::variant<Descriptor, WriteError> WalkEachComponent(int root, const fs::path& relative) {
    // A duplicate, because the walk closes each folder as it moves on and root still belongs to
    // the caller.
    Descriptor current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    if (!current.IsOpen()) return Failed("the data folder cannot be opened", errno);
    for (const fs::path& part : relative) {
        // Making first and accepting EEXIST leaves no gap between a check and the making. Whatever
        // already has the name, even a file or a link, is judged by the open below.
        if (::mkdirat(current.Get(), part.c_str(), 0755) != 0 && errno != EEXIST)
            return Failed("the folder " + Quoted(part.string()) + " cannot be made", errno);
        Descriptor next(
            ::openat(current.Get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.IsOpen()) {
            // Saved before fstatat, which may overwrite errno.
            const int error = errno;
            struct stat info {};
            // The error from the open does not reliably tell a link from a plain file, so the
            // entry itself is looked at, without following it.
            if (::fstatat(current.Get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(info.st_mode)) {
                return Refused(Quoted(part.string()) + " is a symbolic link");
            }
            if (error == ENOTDIR) return Refused(Quoted(part.string()) + " is not a folder");
            return Failed("the folder " + Quoted(part.string()) + " cannot be opened", error);
        }
        // Closes the parent only now, after the child has been opened through it.
        current = std::move(next);
    }
    return current;
}

// The folder the file goes into, beneath root.
std::variant<Descriptor, WriteError> OpenFolderBeneath(int root, const fs::path& relative,
                                                       PathWalk walk) {
    // A file directly in the data folder has no parent path. openat2 would fail on an empty path,
    // while the walk has no parts to visit and returns a duplicate of root.
    if (relative.empty()) return WalkEachComponent(root, relative);
    if (walk == PathWalk::Kernel) {
        Descriptor folder(KernelOpenBeneath(root, relative));
        if (folder.IsOpen()) return folder;
        switch (errno) {
            case ENOSYS:  // a kernel before 5.6
            case EPERM:   // a sandbox that refuses calls it does not know
            case ENOENT:  // folders to make: one at a time
                break;
            case ELOOP:
            case EXDEV:
                return Refused("it leads through a symbolic link");
            case ENOTDIR:
                return Refused("a part of it is not a folder");
            default:
                return Failed("its folder cannot be opened", errno);
        }
    }
    return WalkEachComponent(root, relative);
}

// write may take fewer bytes than asked: if 4 of 10 go out, the loop continues with the other 6.
// An interrupted call is repeated, and a result of 0 counts as failure so that the loop cannot
// spin forever.
bool WriteAll(int fd, std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(wrote));
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> RelativeDataFileName(std::string_view name) {
    // A zero byte would cut the name short in the C calls that later receive it.
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    // A backslash separates folders on some systems and is an ordinary character on others, so it
    // is refused everywhere.
    if (name.find('\\') != std::string_view::npos) return std::nullopt;
    const fs::path relative(name);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return std::nullopt;
    for (const auto& part : relative) {
        // Checked before normalising, which would fold "a/../b" into "b" and hide the part.
        if (part == "..") return std::nullopt;
    }
    if (!relative.has_filename()) return std::nullopt;
    const fs::path plain = relative.lexically_normal();
    // Normalising can take the file name away: "a/." has one before, but becomes "a/" and is
    // refused here.
    if (!plain.has_filename() || plain == ".") return std::nullopt;
    return plain;
}

std::optional<std::string> PrepareDataFolder(const fs::path& folder) {
    const std::string named = "the data folder " + Quoted(folder.string());
    if (folder.empty())
        return std::string("no data folder: the system names none (use --data-dir)");
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        // Only a missing folder is made; any other error, such as a parent that may not be
        // searched, is reported as it is.
        if (errno != ENOENT) return named + " cannot be used: " + std::strerror(errno);
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) return named + " cannot be made: " + error.message();
        if (::stat(folder.c_str(), &info) != 0)
            return named + " cannot be used: " + std::strerror(errno);
    }
    if (!S_ISDIR(info.st_mode)) return named + " is not a folder";
    // AT_EACCESS asks for the effective user, whose rights count when files are opened; plain
    // access checks use the real one.
    if (::faccessat(AT_FDCWD, folder.c_str(), R_OK | X_OK, AT_EACCESS) != 0)
        return named + " cannot be read: " + std::strerror(errno);
    return std::nullopt;
}

std::optional<WriteError> WriteFileBeneath(const fs::path& folder, std::string_view name,
                                           std::span<const unsigned char> bytes,
                                           const std::vector<std::string>& reservedNames,
                                           PathWalk walk) {
    const std::optional<fs::path> relative = RelativeDataFileName(name);
    if (!relative) return Refused("it must stay inside the data folder");
    // Only the first part is compared, by its beginning: with "save.db" reserved, "SAVE.db-wal" is
    // refused, and so is "save.db/x", but "shots/save.db" passes.
    const std::string first = relative->begin()->string();
    for (const std::string& reserved : reservedNames) {
        if (StartsWithIgnoringCase(first, reserved))
            return Refused("it would write over the game's own file " + Quoted(reserved));
    }

    std::error_code made;
    // The error is not looked at, because the open below fails and reports if the folder is not
    // there.
    fs::create_directories(folder, made);
    Descriptor root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.IsOpen()) return Failed("the data folder cannot be opened", errno);
    auto opened = OpenFolderBeneath(root.Get(), relative->parent_path(), walk);
    if (auto* error = std::get_if<WriteError>(&opened)) return *error;
    const Descriptor& into = std::get<Descriptor>(opened);

    // A temporary name of our own beside the target, never one that exists.
    const std::string target = relative->filename().string();
    std::string temporary;
    Descriptor out;
    // A name already taken moves on to the next number, up to 100 tries; any other error ends the
    // loop at once, as another name would not help.
    for (int n = 0; n < 100 && !out.IsOpen(); ++n) {
        temporary = ".gk-write-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp";
        out = Descriptor(::openat(into.Get(), temporary.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!out.IsOpen() && errno != EEXIST) break;
    }
    if (!out.IsOpen()) return Failed("a temporary file cannot be made", errno);
    // Synced before the rename, so that after a crash the target's name does not stand for data
    // that never reached the disk.
    const bool written = WriteAll(out.Get(), bytes) && ::fsync(out.Get()) == 0;
    // Saved before closing and unlinking, which may change errno.
    const int writeError = errno;
    out.Reset();
    if (!written) {
        ::unlinkat(into.Get(), temporary.c_str(), 0);
        return Failed("it cannot be written", writeError);
    }
    // Both names are in the same folder, hence on one file system, where the rename swaps the file
    // in a single step. If it fails, the old target stays and the temporary file is removed.
    if (::renameat(into.Get(), temporary.c_str(), into.Get(), target.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(into.Get(), temporary.c_str(), 0);
        if (error == EISDIR) return Refused("it is a folder");
        return Failed("it cannot be put in place", error);
    }
    return std::nullopt;
}

}  // namespace gk
