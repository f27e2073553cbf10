// Systems with neither POSIX nor Windows use the standard-library file calls.
#include "workspace/platform_file.hpp"

namespace zarvelo::files {

// Each of these calls forwards its arguments and result unchanged to the standard-library version
// in portable_files. The rest of the program therefore sees the same five functions as on POSIX
// and Windows.
Result<Bytes> readFile(const std::string& path, std::size_t maxSize, const Message& tooLargeMessage) {
    return portable_files::readFile(path, maxSize, tooLargeMessage);
}
Result<std::string> writeTarget(const std::string& path) { return portable_files::writeTarget(path); }
Result<std::string> writeBeside(const std::string& target, ByteView bytes) {
    return portable_files::writeBeside(target, bytes);
}
Status replaceWith(const std::string& temp, const std::string& target) {
    return portable_files::replaceWith(temp, target);
}
void removeQuietly(const std::string& path) { portable_files::removeQuietly(path); }

}  // namespace zarvelo::files
