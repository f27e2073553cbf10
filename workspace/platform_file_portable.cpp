// File calls with the standard library alone. Without POSIX there is no fsync and no
// exclusive creation through streams; C11's "x" mode of fopen gives the latter.
#include "workspace/platform_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

namespace zarvelo::portable_files {

namespace fs = std::filesystem;

namespace {

// Maps a std::error_code to a FileError. Only codes whose portable condition falls in the generic
// (errno) category go through fileErrorFromErrno; a system-specific code with no errno equivalent
// becomes FileError::Other. The message text comes from the code itself, not from the condition.
Failure failure(const std::string& path, const std::error_code& ec) {
    const std::error_condition condition = ec.default_error_condition();
    const FileError error =
        condition.category() == std::generic_category() ? fileErrorFromErrno(condition.value()) : FileError::Other;
    return fileFailure(path, error, ec.message());
}

// Wraps an errno value in the generic category, so both overloads share one mapping.
Failure failure(const std::string& path, int err) { return failure(path, std::error_code(err, std::generic_category())); }

// A folder is refused first, then anything else that is not a regular file. An empty Status means
// the path may be read or replaced.
Status refuseNonFile(const std::string& path, const fs::file_status& status) {
    if (fs::is_directory(status)) return fileFailure(path, FileError::IsFolder, {});
    if (!fs::is_regular_file(status)) return fileFailure(path, FileError::NotRegularFile, {});
    return {};
}

// Deleter that lets unique_ptr call fclose on every return path. It drops fclose's result, so
// writeBeside releases the pointer and closes by hand where that result matters.
struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

}  // namespace

// The status is taken before fopen, so a folder or device is named as such instead of failing
// somewhere inside the read.
Result<Bytes> readFile(const std::string& path, std::size_t maxSize, const Message& tooLargeMessage) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) return failure(path, ec);
    if (Status refused = refuseNonFile(path, status); !refused.ok()) return refused.error();
    // fopen is not required to set errno, so it is cleared first and EIO stands in when it stays
    // zero.
    errno = 0;
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return failure(path, errno ? errno : EIO);
    // The size only sizes the buffer and allows an early refusal. When it cannot be had, the read
    // starts with 64 KiB and the loop doubles the buffer.
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > maxSize) return Status::failure(tooLargeMessage);
    // Straight into the result, one step beyond the limit to notice a file that grew.
    Bytes bytes(ec ? 65536 : static_cast<std::size_t>(size) + 1);
    std::size_t done = 0;
    while (true) {
        // The loop stops on a short fread. Example: a 1000-byte file with maxSize 1000 gets a
        // 1001-byte buffer; fread returns 1000, which is not above the limit and is below 1001, so
        // the loop ends. Had the file grown to 1001 bytes, done would exceed maxSize and the file
        // would be refused.
        const std::size_t n = std::fread(bytes.data() + done, 1, bytes.size() - done, f.get());
        done += n;
        if (done > maxSize) return Status::failure(tooLargeMessage);
        if (done < bytes.size()) break;
        bytes.resize(bytes.size() * 2);
    }
    // A short read can be an error rather than the end of the file; ferror tells the two apart.
    if (std::ferror(f.get())) return failure(path, EIO);
    bytes.resize(done);
    return bytes;
}

// Follows symbolic links one hop at a time to the file that should get the bytes, so the link
// itself stays in place.
Result<std::string> writeTarget(const std::string& path) {
    fs::path current(path);
    std::error_code ec;
    for (int hops = 0;; ++hops) {
        const fs::file_status link = fs::symlink_status(current, ec);
        if (ec || !fs::exists(link)) return current.string();  // a new file; writing it says why not
        if (!fs::is_symlink(link)) {
            if (Status refused = refuseNonFile(path, link); !refused.ok()) return refused.error();
            return current.string();
        }
        // After 40 links the chain is reported as a loop.
        if (hops == 40) return failure(path, std::make_error_code(std::errc::too_many_symbolic_link_levels));
        const fs::path to = fs::read_symlink(current, ec);
        if (ec) return failure(path, ec);
        // A relative link target is resolved against the link's own folder, not the working
        // directory.
        current = to.is_absolute() ? to : current.parent_path() / to;
    }
}

// The temporary goes into the target's folder, so the later rename stays on one file system. The
// caller passes the returned name to replaceWith or removeQuietly.
Result<std::string> writeBeside(const std::string& target, ByteView bytes) {
    const fs::path path(target);
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    const fs::file_status dirStatus = fs::status(dir, ec);
    if (ec) return failure(target, ec);
    if (!fs::is_directory(dirStatus)) return failure(target, ENOTDIR);
    const fs::file_status targetStatus = fs::status(path, ec);
    const bool replacing = !ec && fs::exists(targetStatus);
    if (replacing) {
        if (Status refused = refuseNonFile(target, targetStatus); !refused.ok()) return refused.error();
    }
    // Each try uses a fresh random name, up to 100 tries. A name clash moves on to the next name;
    // any other error ends the write.
    std::random_device seed;
    std::mt19937 rng(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = (dir / temporaryName(path.filename().string(), rng())).string();
        errno = 0;
        File f(std::fopen(temp.c_str(), "wbx"));  // fails when the name exists
        if (!f) {
            const int err = errno ? errno : EIO;
            if (err == EEXIST || fs::exists(temp, ec)) continue;
            return failure(target, err);
        }
        // errno is saved right after each step, before a later call can overwrite it. Each failure
        // is then reported with its own reason.
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
        const int writeErr = errno;
        const bool flushed = std::fflush(f.get()) == 0;
        const int flushErr = errno;
        const bool closed = std::fclose(f.release()) == 0;
        if (!written || !flushed || !closed) {
            fs::remove(temp, ec);
            // The first step that failed supplies the error, and the partial temporary is removed.
            const int err = !written ? writeErr : !flushed ? flushErr : errno;
            return failure(target, err ? err : EIO);
        }
        // Copying the permissions is best effort; a failure here is ignored.
        if (replacing) fs::permissions(temp, targetStatus.permissions(), ec);
        return temp;
    }
    return failure(target, EEXIST);
}

// On failure the temporary is deleted, so the caller has nothing left to clean up.
Status replaceWith(const std::string& temp, const std::string& target) {
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (!ec) return {};
    std::error_code ignored;
    fs::remove(temp, ignored);
    return failure(target, ec);
}

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace zarvelo::portable_files
