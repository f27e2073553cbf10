#include "text_import.hpp"

#include "charset.hpp"
#include "messages.hpp"

#include <algorithm>
#include <string_view>

namespace zarvelo {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Stray bytes a refusal lists; the rest are counted.
constexpr std::size_t kListedStrayBytes = 10;

// Length of the strict UTF-8 sequence (no overlong forms, surrogates or values past U+10FFFF)
// that starts at `i`; 0 when none does.
std::size_t utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if (b < 0x80) return 1;
    std::size_t n = 0;
    char32_t c = 0, least = 0;
    if ((b & 0xE0) == 0xC0) n = 1, c = b & 0x1F, least = 0x80;
    else if ((b & 0xF0) == 0xE0) n = 2, c = b & 0x0F, least = 0x800;
    else if ((b & 0xF8) == 0xF0) n = 3, c = b & 0x07, least = 0x10000;
    else return 0;
    if (s.size() - i <= n) return 0;
    for (std::size_t k = 1; k <= n; ++k) {
        const auto next = static_cast<std::uint8_t>(s[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        c = c << 6 | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n + 1;
}

struct StrayByte {
    std::size_t line;
    std::uint8_t byte;
};

// What the bytes say about UTF-8: the bytes that start no UTF-8 character (the first few with
// their lines, and how many), and the first line with a character of two bytes or more.
struct Utf8Scan {
    std::vector<StrayByte> listed;
    std::size_t strayCount = 0;
    std::size_t firstStrayLine = 0;
    std::size_t firstWideLine = 0;
};

Utf8Scan scanUtf8(std::string_view body) {
    Utf8Scan scan;
    std::size_t line = 1;
    for (std::size_t i = 0; i < body.size();) {
        const std::size_t n = utf8SequenceAt(body, i);
        if (n == 0) {
            if (scan.strayCount++ == 0) scan.firstStrayLine = line;
            if (scan.listed.size() < kListedStrayBytes) scan.listed.push_back({line, static_cast<std::uint8_t>(body[i])});
            ++i;
            continue;
        }
        if (n > 1 && scan.firstWideLine == 0) scan.firstWideLine = line;
        if (body[i] == '\n') ++line;
        i += n;
    }
    return scan;
}

// "Zeile 3: 0xDF 0xE4; Zeile 7: 0xFC und 4 weitere", as nested messages so that it reads in
// the language the refusal is shown in.
Message strayByteList(const Utf8Scan& scan) {
    std::optional<Message> lines;
    for (std::size_t k = 0; k < scan.listed.size();) {
        const std::size_t line = scan.listed[k].line;
        Message bytes(TextMessage::StrayByte, scan.listed[k].byte);
        for (++k; k < scan.listed.size() && scan.listed[k].line == line; ++k)
            bytes = Message(TextMessage::ListBytes, bytes, Message(TextMessage::StrayByte, scan.listed[k].byte));
        Message entry(TextMessage::StrayBytesInLine, line, bytes);
        lines = lines ? Message(TextMessage::ListLines, *lines, entry) : entry;
    }
    if (scan.strayCount > scan.listed.size())
        return Message(TextMessage::ListAndMore, *lines, scan.strayCount - scan.listed.size());
    return *lines;
}

bool equalsRow(std::u32string_view line, std::string_view row) {
    if (line.size() != row.size()) return false;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] != ansiToUnicode(static_cast<std::uint8_t>(row[i]))) return false;
    return true;
}

// One record of a table and the line it begins on.
struct Record {
    std::size_t line;
    std::vector<std::u32string> fields;
};

// Tab-separated records. A field that begins with a double quote runs to its closing quote,
// "" standing for one quote, and may hold tabs and line breaks. If no tab or line end follows
// the closing quote (a text of an older export that begins with a quote), the field is taken
// as it stands, as every other field is. Keeps the first `keep` records and counts the others,
// so a file of line ends costs nothing.
std::vector<Record> splitRecords(std::u32string_view text, std::size_t keep, std::size_t& count) {
    std::vector<Record> records;
    count = 0;
    const std::size_t n = text.size();
    const auto endsField = [&](std::size_t j) {
        return j == n || text[j] == U'\t' || text[j] == U'\n' || (text[j] == U'\r' && j + 1 < n && text[j + 1] == U'\n');
    };
    std::size_t i = 0, line = 1;
    while (i < n) {
        Record record{line, {}};
        while (true) {
            std::u32string field;
            bool quoted = false;
            if (text[i] == U'"') {
                std::size_t j = i + 1, breaks = 0;
                bool closed = false;
                while (j < n) {
                    if (text[j] == U'"') {
                        if (j + 1 < n && text[j + 1] == U'"') {
                            field.push_back(U'"');
                            j += 2;
                            continue;
                        }
                        closed = true;
                        ++j;
                        break;
                    }
                    if (text[j] == U'\n') ++breaks;
                    field.push_back(text[j++]);
                }
                quoted = closed && endsField(j);
                if (quoted) {
                    i = j;
                    line += breaks;
                } else {
                    field.clear();
                }
            }
            if (!quoted) {
                std::size_t j = i;
                while (j < n && text[j] != U'\t' && text[j] != U'\n') ++j;
                std::size_t end = j;
                if (end > i && text[end - 1] == U'\r') --end;
                field.assign(text.substr(i, end - i));
                i = j;
            }
            record.fields.push_back(std::move(field));
            if (i < n && text[i] == U'\t') {
                ++i;
                if (i == n) record.fields.emplace_back();
                if (i < n) continue;
            }
            break;
        }
        if (i < n && text[i] == U'\r') ++i;
        if (i < n && text[i] == U'\n') ++i, ++line;
        if (count++ < keep) records.push_back(std::move(record));
    }
    return records;
}

bool isHeader(const Record& record) {
    std::u32string joined;
    for (std::size_t k = 0; k < record.fields.size(); ++k) {
        if (k) joined.push_back(U'\t');
        joined += record.fields[k];
    }
    return toUtf8(joined) == kTextTableHeader;
}

}  // namespace

Result<TextFileContent> readTextFile(ByteView file, std::size_t textCount, TextFileEncodingChoice encoding) {
    if (file.size() > kMaxTextFileSize) return Status::failure(TextMessage::TextFileTooLarge);
    std::string_view body(reinterpret_cast<const char*>(file.data()), file.size());
    const bool bom = body.substr(0, kBom.size()) == kBom;
    if (bom) body.remove_prefix(kBom.size());
    if (body.empty()) return Status::failure(TextMessage::TextFileEmpty);

    // Bytes no text line holds, each named with its line.
    std::size_t lineNumber = 1;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(body[i]);
        if (b == '\n') {
            ++lineNumber;
        } else if (b == 0x00) {
            return Status::failure(TextMessage::LineHasNul, lineNumber);
        } else if (b == '\r' && (i + 1 == body.size() || body[i + 1] != '\n')) {
            return Status::failure(TextMessage::LineHasLoneCr, lineNumber);
        } else if (b < 0x20 && b != '\t' && b != '\r') {
            return Status::failure(TextMessage::LineHasControlByte, lineNumber, b);
        }
    }

    TextFileContent read;
    // A stray byte in a file that is otherwise UTF-8 (or says it is) would turn every character
    // beyond ASCII into two: refused unless Windows-1252 is chosen for the whole file.
    const Utf8Scan scan = scanUtf8(body);
    const bool utf8 = encoding == TextFileEncodingChoice::Utf8 ||
                      (encoding == TextFileEncodingChoice::Automatic && (scan.strayCount == 0 || bom || scan.firstWideLine));
    if (utf8 && scan.strayCount) return Status::failure(TextMessage::NotUtf8Throughout, scan.strayCount, strayByteList(scan));
    std::u32string text;
    if (utf8) {
        read.encoding = TextFileEncoding::Utf8;
        text = *fromUtf8(body);
    } else {
        read.encoding = TextFileEncoding::Windows1252;
        text = ansiToUnicode(body);
        if (scan.firstWideLine && scan.strayCount)
            read.note = Message(TextMessage::ReadAsWindows1252, scan.firstStrayLine);
        else if (scan.firstWideLine)
            read.note = Message(TextMessage::ChosenWindows1252OverUtf8, scan.firstWideLine);
    }

    // A tab in the first line: a table, with or without its header.
    read.format = text.substr(0, text.find(U'\n')).find(U'\t') != std::u32string::npos ? TextFileFormat::Table
                                                                                        : TextFileFormat::Lines;
    if (read.format == TextFileFormat::Lines) {
        // Counted before anything is split, so a file of line ends costs nothing.
        const std::size_t lineCount =
            static_cast<std::size_t>(std::count(text.begin(), text.end(), U'\n')) + (text.back() == U'\n' ? 0 : 1);
        if (lineCount != textCount) return Status::failure(TextMessage::WrongLineCountFile, lineCount, textCount);
        read.lines.reserve(lineCount);
        for (std::size_t from = 0; read.lines.size() < lineCount;) {
            const std::size_t lf = text.find(U'\n', from);
            const std::size_t end = lf == std::u32string::npos ? text.size() : lf;
            std::u32string line = text.substr(from, end - from);
            if (!line.empty() && line.back() == U'\r') line.pop_back();
            read.lines.push_back(std::move(line));
            from = end + 1;
        }
        return read;
    }

    std::size_t recordCount = 0;
    const std::vector<Record> records = splitRecords(text, textCount + 1, recordCount);
    if (!isHeader(records[0])) return Status::failure(TextMessage::TableHeaderMissing, kTextTableHeader);
    if (recordCount - 1 != textCount) return Status::failure(TextMessage::WrongLineCountTable, recordCount - 1, textCount);
    read.lines.reserve(textCount);
    for (std::size_t k = 1; k < records.size(); ++k) {
        const Record& row = records[k];
        if (row.fields.size() < 4) return Status::failure(TextMessage::TableColumnsMissing, row.line);
        const std::string number = toUtf8(row.fields[0]);
        if (number != std::to_string(k)) return Status::failure(TextMessage::TableNumberWrong, row.line, k, number);
        // Further fields belong to the text, tabs and all, as they stand.
        std::u32string line = row.fields[3];
        for (std::size_t f = 4; f < row.fields.size(); ++f) line += U'\t' + row.fields[f];
        read.lines.push_back(std::move(line));
    }
    return read;
}

std::string RefusedText::line() const { return Message(TextMessage::RefusedTextLine, position + 1, reason).text(); }

std::string TextImport::refusalLine(const RefusedText& refused) const {
    const Message line(TextMessage::RefusedTextLine, refused.position + 1, refused.reason);
    return file.empty() ? line.text() : Message(TextMessage::InTextFile, file, line).text();
}

std::string TextImport::summary() const {
    return Message(TextMessage::ImportSummary, changed.size(), refused.size()).text();
}

// Friend of the session: stores without the typed-character check it has already made.
struct TextImporter {
    static Result<TextImport> run(TextSession& session, ByteView file, OverlongMode mode,
                                  const TextFileOptions& options) {
        Result<TextFileContent> read = readTextFile(file, session.textCount(), options.encoding);
        if (!read) {
            if (options.name.empty()) return read.error();
            return Status::failure(TextMessage::InTextFile, options.name, *read.what());
        }
        TextImport result;
        result.file = options.name;
        result.note = std::move(read.value().note);
        session.remember();
        std::fill(session.marks_.begin(), session.marks_.end(), RowMark::None);
        const std::vector<std::u32string>& lines = read->lines;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::u32string& line = lines[k];
            if (equalsRow(line, session.rows_[k])) continue;
            Status stored = storable(session.entry(k), line, mode);
            if (stored) {
                std::string ansi;
                for (const char32_t c : line) ansi.push_back(static_cast<char>(*unicodeToAnsi(c)));
                stored = session.storeAnsi(k, ansi, mode);
            }
            if (stored) {
                session.marks_[k] = RowMark::Imported;
                result.changed.push_back(k);
            } else {
                session.marks_[k] = RowMark::Refused;
                result.refused.push_back({k, *stored.what()});
            }
        }
        return result;
    }

    // Whether a line can be stored as typed over `entry`. A refusal names the first refused
    // character and the length, each with the numbers behind it.
    static Status storable(const Bytes& entry, std::u32string_view line, OverlongMode mode) {
        std::optional<Message> character;
        for (std::size_t i = 0; i < line.size() && !character; ++i)
            if (const Status typed = checkTypedCharacter(line[i]); !typed)
                character = Message(TextMessage::AtCharacter, i + 1, *typed.what());
        std::optional<Message> length;
        const auto limit = static_cast<std::size_t>(storeLimit(entry, mode));
        if (line.size() > limit) {
            const auto gross = static_cast<std::size_t>(storeLimit(entry, OverlongMode::Erlauben));
            const std::size_t over = line.size() - limit;
            if (mode == OverlongMode::Sperren && gross > limit)
                length = Message(TextMessage::LineTooLongMoreAllowed, over, line.size(), limit, overlongModeName(mode),
                                 overlongModeName(OverlongMode::Erlauben), gross);
            else
                length = Message(TextMessage::LineTooLong, over, line.size(), limit, overlongModeName(mode));
        }
        if (character && length) return Status::failure(TextMessage::TwoReasons, *character, *length);
        if (character) return Status::failure(*character);
        if (length) return Status::failure(*length);
        return {};
    }
};

Result<TextImport> importTexts(TextSession& session, ByteView file, OverlongMode mode,
                               const TextFileOptions& options) {
    return TextImporter::run(session, file, mode, options);
}

bool refusedForStrayBytes(const Status& refused) {
    const Message* what = refused.what();
    if (what && what->is(TextMessage::InTextFile) && what->args().size() == 2 &&
        what->args()[1].kind() == MessageArg::Kind::Nested)
        what = &what->args()[1].nested();
    return what && what->is(TextMessage::NotUtf8Throughout);
}

}  // namespace zarvelo
