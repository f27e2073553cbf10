#pragma once
// The only place that talks to the operating system's file calls. file_io builds its
// guarantees (complete or nothing, a check before the target is replaced) on these few
// operations. There is one implementation per kind of system: POSIX (Linux, macOS,
// Emscripten), Windows (UTF-8 paths through the wide calls), and a portable one with the
// standard library alone for anything else.
//
// Paths are the system's own bytes on POSIX and UTF-8 on Windows. A failure reads
// "PATH: REASON", the reason in German for the common causes (FileError) and the system's
// text for the rest.

#include "flash/bytes.hpp"
#include "flash/result.hpp"

#include <string>

namespace zarvelo {

// The causes of a failed read or write a user can do something about.
enum class FileError {
    Missing,         // the file or a folder on its path does not exist
    NoPermission,
    DiskFull,
    ReadOnly,        // a read-only disk or file system
    IsFolder,
    NotRegularFile,  // a device, a pipe, a socket
    InUse,           // held by another program
    PathTooLong,
    Other,           // the system's own text says why
};

// errno values (which the C library has on every system) to the causes above.
FileError fileErrorFromErrno(int err);

// "PATH: REASON" with the German sentence of `error`, or `systemText` for Other.
Failure fileFailure(const std::string& path, FileError error, const std::string& systemText);

// The name of the temporary file beside `fileName`: hidden where a dot hides, and short
// enough that a target with a name of the longest length still gets one.
std::string temporaryName(const std::string& fileName, unsigned number);

// The program's implementation for the system it is built for.
namespace files {
// Reads at most `maxSize` bytes of a regular file; a larger one gives `tooLargeMessage`.
// Anything else than a regular file is refused at once, without waiting for a writer.
Result<Bytes> readFile(const std::string& path, std::size_t maxSize, const Message& tooLargeMessage);
// The file a write to `path` replaces: a symbolic link is followed to its final target, so
// the link stays and its target gets the new content. Refuses a folder and anything else
// than a regular file.
Result<std::string> writeTarget(const std::string& path);
// Writes `bytes` to a new file beside `target` (a result of writeTarget), flushed to the
// disk, with the target's permissions if it exists; gives that file's path.
Result<std::string> writeBeside(const std::string& target, ByteView bytes);
// Puts `temp` in the place of `target` (atomically where the system can); a failure removes `temp`.
Status replaceWith(const std::string& temp, const std::string& target);
void removeQuietly(const std::string& path);
}  // namespace files

// The same with the standard library only: the implementation on systems with neither POSIX
// nor Windows, built everywhere so that it is tested everywhere.
namespace portable_files {
Result<Bytes> readFile(const std::string& path, std::size_t maxSize, const Message& tooLargeMessage);
Result<std::string> writeTarget(const std::string& path);
Result<std::string> writeBeside(const std::string& target, ByteView bytes);
Status replaceWith(const std::string& temp, const std::string& target);
void removeQuietly(const std::string& path);
}  // namespace portable_files

}  // namespace zarvelo
