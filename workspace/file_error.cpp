/*
 * Sorts errno values into FileError categories, turns a category into a "PATH: REASON" failure
 * with the workspace's own reason text, and builds the name of a temporary file kept beside its
 * target.
 */
#include "workspace/messages.hpp"
#include "workspace/platform_file.hpp"

#include <algorithm>
#include <cerrno>
#include <optional>

namespace zarvelo {

// Several errno values share a category; EDQUOT and ETXTBSY count only where the platform defines
// them, and any value not listed becomes Other.
FileError fileErrorFromErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR: return FileError::Missing;
    case EACCES:
    case EPERM: return FileError::NoPermission;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FileError::DiskFull;
    case EROFS: return FileError::ReadOnly;
    case EISDIR: return FileError::IsFolder;
    case ENXIO:
    case ENODEV:
    case ESPIPE: return FileError::NotRegularFile;
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return FileError::InUse;
    case ENAMETOOLONG: return FileError::PathTooLong;
    default: return FileError::Other;
    }
}

std::string temporaryName(const std::string& fileName, unsigned number) {
    // Keeps at most 100 bytes and, when that cuts the name, steps back over UTF-8 continuation
    // bytes (10xxxxxx) so no character is split: if byte 100 continues a character begun at byte
    // 99, 99 bytes stay.
    std::size_t keep = std::min<std::size_t>(fileName.size(), 100);
    while (keep > 0 && keep < fileName.size() && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) --keep;
    // For "a.dnl" and 3 the result is ".a.dnl.3".
    return "." + fileName.substr(0, keep) + "." + std::to_string(number);
}

Failure fileFailure(const std::string& path, FileError error, const std::string& systemText) {
    std::optional<WorkspaceMessage> reason;
    switch (error) {
    case FileError::Missing: reason = WorkspaceMessage::FileMissing; break;
    case FileError::NoPermission: reason = WorkspaceMessage::FileNoPermission; break;
    case FileError::DiskFull: reason = WorkspaceMessage::FileDiskFull; break;
    case FileError::ReadOnly: reason = WorkspaceMessage::FileReadOnly; break;
    case FileError::IsFolder: reason = WorkspaceMessage::FileIsFolder; break;
    case FileError::NotRegularFile: reason = WorkspaceMessage::FileNotRegular; break;
    case FileError::InUse: reason = WorkspaceMessage::FileInUse; break;
    case FileError::PathTooLong: reason = WorkspaceMessage::FilePathTooLong; break;
    case FileError::Other: break;
    }
    // Other has no text of its own, so only its failure carries systemText as the reason.
    if (reason) return Status::failure(WorkspaceMessage::FileFailure, path, Message(*reason));
    return Status::failure(WorkspaceMessage::FileFailure, path, systemText);
}

}  // namespace zarvelo
