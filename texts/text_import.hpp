#pragma once
// Texts back from a translator: the file "Texte speichern" and `zarvelo-cli texts` write
// (one text per line), or the translators' table (`texts --table`), read into a text
// session. Unchanged lines keep their bytes; changed lines are stored as typed texts; every
// text that cannot be stored is reported with its number, the reason and the numbers behind it.

#include "text_session.hpp"
#include "flash/result.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zarvelo {

// A larger file is refused unread.
inline constexpr std::size_t kMaxTextFileSize = std::size_t{1} << 20;

enum class TextFileFormat { Lines, Table };
enum class TextFileEncoding { Windows1252, Utf8 };

// How a file's bytes are read. Automatic: UTF-8 when valid throughout; Windows-1252 when the
// file holds no UTF-8 character beyond ASCII at all (older exports); a file that is UTF-8 but
// for a few bytes is refused, naming them, rather than garbled. The other two read the whole
// file as chosen.
enum class TextFileEncodingChoice { Automatic, Utf8, Windows1252 };

struct TextFileOptions {
    TextFileEncodingChoice encoding = TextFileEncodingChoice::Automatic;
    // The file's name or path as given; when set, a refusal of the file begins with it.
    std::string name;
};

// The file split into one line of Unicode per text.
struct TextFileContent {
    TextFileFormat format = TextFileFormat::Lines;
    TextFileEncoding encoding = TextFileEncoding::Windows1252;
    std::vector<std::u32string> lines;
    // Set when bytes that look like UTF-8 were read as Windows-1252 because the file is not
    // UTF-8 throughout: worth a look before accepting.
    std::optional<Message> note;
};
// A file whose first line holds a tab is a table: tab-separated fields, where a field in double
// quotes may hold tabs, line breaks and "" for one quote, and any other field is taken as it
// stands. Refused as a whole with a message: empty, binary, too large, not the chosen encoding
// (see TextFileEncodingChoice), a table without its header row, wrong line count or numbers.
Result<TextFileContent> readTextFile(ByteView file, std::size_t textCount,
                                     TextFileEncodingChoice encoding = TextFileEncodingChoice::Automatic);

struct RefusedText {
    std::size_t position = 0;  // list position; shown as number position + 1
    Message reason;            // with the numbers behind it
    std::string line() const;  // "Text Nr. N: reason"
};

// What an import of a file did.
struct TextImport {
    std::string file;                  // the name the import was given, if any
    std::vector<std::size_t> changed;  // positions stored from the file, ascending
    std::vector<RefusedText> refused;  // ascending
    std::optional<Message> note;
    // A refused text as a report line, beginning with the file's name when it has one.
    std::string refusalLine(const RefusedText& refused) const;
    // How many were stored and refused, as the last line of a report.
    std::string summary() const;
};

// Reads `file` for the session's texts and stores every changed line that fits under
// `mode`; refused lines leave their texts as they were and are marked, as are the changed
// ones. Marks of an earlier import are replaced; texts it stored stay stored. A file refused
// as a whole (see readTextFile) changes nothing; its message names the file when
// `options.name` is set.
Result<TextImport> importTexts(TextSession& session, ByteView file, OverlongMode mode,
                               const TextFileOptions& options = {});

// True when `refused` turned a file away for being UTF-8 but for a few bytes, named or not:
// the user may choose to read it as Windows-1252 throughout instead.
bool refusedForStrayBytes(const Status& refused);

}  // namespace zarvelo
