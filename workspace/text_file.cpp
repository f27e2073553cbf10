/*
 * Reads a bounded text file and imports it into the session. Read failures become text messages
 * that carry the path or the system's reason.
 */
#include "workspace/text_file.hpp"

#include "texts/messages.hpp"
#include "workspace/file_io.hpp"

namespace zarvelo {

Result<TextImport> importTextFile(TextSession& session, const std::string& path, OverlongMode mode,
                                  TextFileEncodingChoice encoding) {
    const Result<Bytes> file = readWholeFile(path, kMaxTextFileSize, Message(TextMessage::TextFileTooLarge));
    if (file.ok()) return importTexts(session, file.value(), mode, {encoding, path});
    // A file that is too large is reported with its path and the size message. Every other failure
    // passes on the system's reason.
    if (file.is(TextMessage::TextFileTooLarge)) return Status::failure(TextMessage::InTextFile, path, *file.what());
    // The system's reason reads "PATH: REASON" already.
    return Status::failure(TextMessage::CannotReadTextFile, *file.what());
}

}  // namespace zarvelo
