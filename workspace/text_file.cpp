#include "workspace/text_file.hpp"

#include "texts/messages.hpp"
#include "workspace/file_io.hpp"

namespace zarvelo {

Result<TextImport> importTextFile(TextSession& session, const std::string& path, OverlongMode mode) {
    const Result<Bytes> file = readWholeFile(path, kMaxTextFileSize, Message(TextMessage::TextFileTooLarge));
    if (file.ok()) return importTexts(session, file.value(), mode);
    if (file.is(TextMessage::TextFileTooLarge)) return file.error();
    return Status::failure(TextMessage::CannotReadTextFile, *file.what());
}

}  // namespace zarvelo
