/*
 * Thin wrappers over the platform file layer: reading is passed straight on, and writing resolves
 * the link target, writes a temporary file beside it, runs the optional check and only then
 * replaces the target.
 */
#include "workspace/file_io.hpp"

#include "workspace/platform_file.hpp"

namespace zarvelo {

Result<Bytes> readWholeFile(const std::string& path, std::size_t maxSize, const Message& tooLargeMessage) {
    return files::readFile(path, maxSize, tooLargeMessage);
}

Status writeFileAtomically(const std::string& path, ByteView bytes, const WrittenFileCheck& check) {
    // Through a link: the link stays, the file it leads to gets the bytes.
    const Result<std::string> target = files::writeTarget(path);
    if (!target.ok()) return target.error();
    const Result<std::string> temp = files::writeBeside(target.value(), bytes);
    if (!temp.ok()) return temp.error();
    if (check) {
        Status accepted = check(temp.value());
        if (!accepted.ok()) {
            // A refused temporary file is removed so nothing is left beside the target.
            files::removeQuietly(temp.value());
            return accepted;
        }
    }
    return files::replaceWith(temp.value(), target.value());
}

}  // namespace zarvelo
