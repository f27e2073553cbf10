// Windows file calls. Paths arrive as UTF-8 and go to the wide calls, so any name the file
// system holds can be opened; long paths get the \\?\ prefix. A temporary file is created
// exclusively (CREATE_NEW), flushed to the disk and moved over the target in one step.
#include "workspace/platform_file.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <random>
#include <utility>

namespace zarvelo::files {

namespace {

// Converts in two calls: the first measures the result and the second fills it. An empty string
// returns early, because the call does not accept a zero length.
std::wstring toWide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

// The same two-step conversion back to UTF-8, for paths the system returns.
std::string toUtf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// The wide form of a path for the file calls; beyond MAX_PATH only the \\?\ form works.
std::wstring systemPath(const std::string& path) {
    std::wstring wide = toWide(path);
    if (wide.size() < MAX_PATH - 12 || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
    // Without a buffer, GetFullPathNameW returns the size needed including the terminator. A
    // second result at or above that size, or zero, keeps the plain wide form.
    const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) return wide;
    std::wstring full(n, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    if (written == 0 || written >= n) return wide;
    full.resize(written);
    // A network path \\server\share\x becomes \\?\UNC\server\share\x; the prefix takes the place
    // of the two leading backslashes.
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// Several Windows codes collapse into each FileError, and any code not listed becomes Other.
FileError fileErrorFromWindows(DWORD err) {
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return FileError::Missing;
    case ERROR_ACCESS_DENIED: return FileError::NoPermission;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileError::DiskFull;
    case ERROR_WRITE_PROTECT: return FileError::ReadOnly;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return FileError::InUse;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return FileError::PathTooLong;
    default: return FileError::Other;
    }
}

// The system's own text, in the language of the installation.
std::string systemText(DWORD err) {
    // FormatMessageW allocates the buffer itself, which LocalFree releases. Language 0 lets the
    // system choose the language. The trailing CR, LF and spaces of the system text are cut off,
    // and when no text exists, the error number is shown instead.
    wchar_t* buffer = nullptr;
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, err, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n && buffer ? std::wstring(buffer, n) : std::wstring();
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    if (text.empty()) return "Fehler " + std::to_string(err);
    return toUtf8(text);
}

// No file system holds a name longer than 255 characters; the calls then report all sorts.
bool nameTooLong(const std::string& path) {
    // Counts UTF-16 units per path component, with both slash kinds ending a component. Any
    // component over 255 units is caught whatever code the call reported.
    const std::wstring wide = toWide(path);
    std::size_t run = 0;
    for (const wchar_t c : wide) {
        run = c == L'\\' || c == L'/' ? 0 : run + 1;
        if (run > 255) return true;
    }
    return false;
}

Failure failure(const std::string& path, DWORD err) {
    // The length check wins over the system's code, whose report is unreliable for such names.
    if (nameTooLong(path)) return fileFailure(path, FileError::PathTooLong, {});
    return fileFailure(path, fileErrorFromWindows(err), systemText(err));
}

// Owns a HANDLE and closes it on every return. close() lets a caller close early and see the
// result; it leaves INVALID_HANDLE_VALUE behind, so the destructor then does nothing.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    bool close() { return ::CloseHandle(std::exchange(h_, INVALID_HANDLE_VALUE)) != 0; }

private:
    HANDLE h_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Devices (CON, NUL, COM1), pipes and folders are no files to read or replace.
Status refuseNonFile(const std::string& path, HANDLE h) {
    // Devices and pipes are sorted out by file type. A folder opened with backup semantics still
    // reports FILE_TYPE_DISK, so it is caught by its attribute instead.
    if (::GetFileType(h) != FILE_TYPE_DISK) return fileFailure(path, FileError::NotRegularFile, {});
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) return failure(path, ::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return fileFailure(path, FileError::IsFolder, {});
    return {};
}

// Keeps the trailing separator, so the temporary name can be appended directly. Without any
// separator it returns an empty string, which leaves the name relative to the working folder.
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return {};
    return path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Sharing read, write and delete lets the file be read while other programs hold it open.
Result<Bytes> readFile(const std::string& path, std::size_t maxSize, const Message& tooLargeMessage) {
    // BACKUP_SEMANTICS lets a folder open too, so it is named as one instead of "access denied".
    Handle h(::CreateFileW(systemPath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h.valid()) return failure(path, ::GetLastError());
    if (Status refused = refuseNonFile(path, h.get()); !refused.ok()) return refused.error();
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(h.get(), &size)) return failure(path, ::GetLastError());
    if (static_cast<std::uint64_t>(size.QuadPart) > maxSize) return Status::failure(tooLargeMessage);
    Bytes bytes(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (true) {
        // The buffer starts at the reported size and grows by 4096 bytes whenever it fills. A file
        // reported as 0 bytes is still read, through a 4096-byte buffer.
        if (done == bytes.size()) bytes.resize(bytes.size() + 4096);  // file grew meanwhile
        DWORD n = 0;
        // ReadFile takes a DWORD count, so each request is capped at 16 MiB.
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        if (!::ReadFile(h.get(), bytes.data() + done, ask, &n, nullptr)) return failure(path, ::GetLastError());
        if (n == 0) break;
        done += n;
        // A file that grows past maxSize during the read is refused there too.
        if (done > maxSize) return Status::failure(tooLargeMessage);
    }
    bytes.resize(done);
    return bytes;
}

Result<std::string> writeTarget(const std::string& path) {
    const std::wstring wide = systemPath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = ::GetLastError();
        // Only ERROR_FILE_NOT_FOUND counts as a new file; a missing folder fails here.
        if (err == ERROR_FILE_NOT_FOUND) return path;  // a new file
        return failure(path, err);
    }
    // Access 0 opens for attributes only. Without FILE_FLAG_OPEN_REPARSE_POINT the handle follows
    // a link to its final target, and backup semantics lets a folder open so refuseNonFile can
    // name it.
    Handle h(::CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.valid()) return failure(path, ::GetLastError());
    if (Status refused = refuseNonFile(path, h.get()); !refused.ok()) return refused.error();
    // Read-only is the user's word that the file stays as it is.
    if (attributes & FILE_ATTRIBUTE_READONLY) return fileFailure(path, FileError::NoPermission, {});
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
    // A link: the handle is on its final target, which gets the bytes.
    std::wstring final(MAX_PATH, L'\0');
    // The first try uses MAX_PATH. A result at or above the buffer size is the size needed
    // including the terminator, so the buffer grows once and the call is repeated.
    DWORD n = ::GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    if (n >= final.size()) {
        final.resize(n + 1);
        n = ::GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    }
    if (n == 0 || n >= final.size()) return failure(path, ::GetLastError());
    final.resize(n);
    // Strips the prefix the call returns, turning \\?\UNC\server\share back into \\server\share,
    // so the result reads as an ordinary path. systemPath adds the prefix again wherever one is
    // needed.
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) final = L"\\\\" + final.substr(8);
    else if (final.rfind(L"\\\\?\\", 0) == 0) final = final.substr(4);
    return toUtf8(final);
}

Result<std::string> writeBeside(const std::string& target, ByteView bytes) {
    const std::wstring wideTarget = systemPath(target);
    const DWORD targetAttributes = ::GetFileAttributesW(wideTarget.c_str());
    std::random_device seed;
    std::mt19937 rng(seed());
    std::string temp;
    HANDLE raw = INVALID_HANDLE_VALUE;
    for (int attempt = 0; raw == INVALID_HANDLE_VALUE; ++attempt) {
        temp = parentOf(target) + temporaryName(nameOf(target), rng());
        // CREATE_NEW fails on an existing name, and sharing 0 keeps other programs out until the
        // file is closed. Each clash draws a new random name; a clash at attempt 100 ends the
        // write.
        raw = ::CreateFileW(systemPath(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (raw == INVALID_HANDLE_VALUE) {
            const DWORD err = ::GetLastError();
            if ((err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) || attempt == 100) return failure(target, err);
        }
    }
    Handle h(raw);
    const std::wstring wideTemp = systemPath(temp);
    auto fail = [&](DWORD err) -> Result<std::string> {
        // The temporary was opened without sharing, so it is closed before DeleteFileW removes it.
        h.close();
        ::DeleteFileW(wideTemp.c_str());
        return failure(target, err);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        if (!::WriteFile(h.get(), bytes.data() + done, ask, &n, nullptr)) return fail(::GetLastError());
        done += n;
    }
    // The content reaches the disk before the rename makes this file the target.
    if (!::FlushFileBuffers(h.get())) return fail(::GetLastError());
    // Closed here, before the attributes are set and before replaceWith moves the file.
    if (!h.close()) return fail(::GetLastError());
    // Keep what the target shows in the Explorer (hidden, archive, not indexed).
    if (targetAttributes != INVALID_FILE_ATTRIBUTES) {
        // Only the hidden, archive and not-indexed attributes carry over to the new file.
        const DWORD kept = targetAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        if (kept) ::SetFileAttributesW(wideTemp.c_str(), kept);
    }
    return temp;
}

Status replaceWith(const std::string& temp, const std::string& target) {
    const std::wstring wideTemp = systemPath(temp), wideTarget = systemPath(target);
    // MOVEFILE_WRITE_THROUGH returns only once the move itself is on the disk.
    if (::MoveFileExW(wideTemp.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
    DWORD err = ::GetLastError();
    if (err == ERROR_ACCESS_DENIED) {
        // A target another program holds open without sharing its deletion reports as access
        // denied; asking for the target alone tells the two apart.
        Handle probe(::CreateFileW(wideTarget.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        // Only a sharing violation on a DELETE request with no sharing reclassifies the error. It
        // means another program holds the target open, so the caller reports the file as in use
        // rather than forbidden.
        if (!probe.valid() && ::GetLastError() == ERROR_SHARING_VIOLATION) err = ERROR_SHARING_VIOLATION;
    }
    ::DeleteFileW(wideTemp.c_str());
    return failure(target, err);
}

// Errors are ignored; this only cleans up.
void removeQuietly(const std::string& path) { ::DeleteFileW(systemPath(path).c_str()); }

}  // namespace zarvelo::files
