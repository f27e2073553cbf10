#include "workspace/messages.hpp"
#include "workspace/platform_file.hpp"

#include <algorithm>
#include <cerrno>

namespace zarvelo {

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
    std::size_t keep = std::min<std::size_t>(fileName.size(), 100);
    while (keep > 0 && keep < fileName.size() && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) --keep;
    return "." + fileName.substr(0, keep) + "." + std::to_string(number);
}

Status fileFailure(const std::string& path, FileError error, const std::string& systemText) {
    const char* reason = nullptr;
    switch (error) {
    case FileError::Missing: reason = msg::kFileMissing; break;
    case FileError::NoPermission: reason = msg::kFileNoPermission; break;
    case FileError::DiskFull: reason = msg::kFileDiskFull; break;
    case FileError::ReadOnly: reason = msg::kFileReadOnly; break;
    case FileError::IsFolder: reason = msg::kFileIsFolder; break;
    case FileError::NotRegularFile: reason = msg::kFileNotRegular; break;
    case FileError::InUse: reason = msg::kFileInUse; break;
    case FileError::PathTooLong: reason = msg::kFilePathTooLong; break;
    case FileError::Other: break;
    }
    return Status::failure(path + ": " + (reason ? std::string(reason) : systemText));
}

}  // namespace zarvelo
