// POSIX file calls: exclusive temporary files, fsync, the permissions of a replaced file,
// symbolic links kept. Also the implementation for Emscripten, whose file systems follow
// POSIX.
#include "workspace/platform_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zarvelo::files {

namespace {

namespace fs = std::filesystem;

// A name longer than the file systems allow cannot exist; some (node's, under Emscripten) say
// "missing" for it all the same.
bool nameTooLong(const std::string& path) {
    std::size_t run = 0;
    for (const char c : path) {
        run = c == '/' ? 0 : run + 1;
        if (run > 255) return true;
    }
    return false;
}

Failure failure(const std::string& path, int err) {
    if (err == ENOENT && nameTooLong(path)) return fileFailure(path, FileError::PathTooLong, {});
    return fileFailure(path, fileErrorFromErrno(err), std::strerror(err));
}

// Closes on every road out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// A folder, a device, a pipe or a socket is no file to read or replace.
Status refuseNonFile(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return fileFailure(path, FileError::IsFolder, {});
    if (!S_ISREG(st.st_mode)) return fileFailure(path, FileError::NotRegularFile, {});
    return {};
}

}  // namespace

Result<Bytes> readFile(const std::string& path, std::size_t maxSize, const Message& tooLargeMessage) {
    // Without O_NONBLOCK opening a FIFO waits for a writer; the type is checked right after.
    int raw;
    do raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (raw < 0 && errno == EINTR);
    if (raw < 0) return failure(path, errno);
    Fd fd(raw);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return failure(path, errno);
    if (Status refused = refuseNonFile(path, st); !refused.ok()) return refused.error();
    if (const int flags = ::fcntl(fd.get(), F_GETFL); flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (static_cast<std::uint64_t>(st.st_size) > maxSize) return Status::failure(tooLargeMessage);
    Bytes bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (true) {
        if (done == bytes.size()) bytes.resize(bytes.size() + 4096);  // file grew meanwhile
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failure(path, errno);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        if (done > maxSize) return Status::failure(tooLargeMessage);
    }
    bytes.resize(done);
    return bytes;
}

Result<std::string> writeTarget(const std::string& path) {
    std::string current = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) return current;  // a new file (or the missing target of a link)
            return failure(path, errno);
        }
        if (!S_ISLNK(st.st_mode)) {
            if (Status refused = refuseNonFile(path, st); !refused.ok()) return refused.error();
            return current;
        }
        if (hops == 40) return failure(path, ELOOP);
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n < 0) return failure(path, errno);
        link.resize(static_cast<std::size_t>(n));
        const fs::path to(link);
        current = to.is_absolute() ? link : (fs::path(current).parent_path() / to).string();
    }
}

Result<std::string> writeBeside(const std::string& target, ByteView bytes) {
    const fs::path path(target);
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    struct stat targetStat {};
    const bool replacing = ::stat(target.c_str(), &targetStat) == 0;
    if (replacing) {
        if (Status refused = refuseNonFile(target, targetStat); !refused.ok()) return refused.error();
    }
    // A new file gets 0666 less the umask, as any new file; a replacement starts private and
    // takes the target's mode below.
    std::random_device seed;
    std::mt19937 rng(seed());
    std::string temp;
    int raw = -1;
    for (int attempt = 0; raw < 0; ++attempt) {
        temp = (dir / temporaryName(path.filename().string(), rng())).string();
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (raw < 0 && (errno != EEXIST || attempt == 100)) return failure(target, errno);
    }
    Fd fd(raw);
    auto fail = [&](int err) -> Result<std::string> {
        ::unlink(temp.c_str());
        return failure(target, err);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return fail(errno);
    struct stat st {};
    if (replacing) {
        ::fchmod(fd.get(), targetStat.st_mode & 07777);
    } else if (::fstat(fd.get(), &st) == 0 && (st.st_mode & 0600) != 0600) {
        // The file is read back before it replaces anything; a umask that takes the owner's
        // own access away (Emscripten starts with 0777) must not stop that.
        ::fchmod(fd.get(), (st.st_mode & 07777) | 0600);
    }
    if (::close(fd.release()) != 0) return fail(errno);
    return temp;
}

Status replaceWith(const std::string& temp, const std::string& target) {
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return failure(target, err);
    }
    // The new name is on the disk too, not only the content.
    fs::path dir = fs::path(target).parent_path();
    if (dir.empty()) dir = ".";
    if (const int d = ::open(dir.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return {};
}

void removeQuietly(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace zarvelo::files
