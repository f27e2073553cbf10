// A translator's text file read into a text session.
//
// Input: [option: bit 0 overlong allowed, bits 1..2 which table] [the text file]. The tables
// hold texts with filler, control bytes, national and unknown characters, so both kept and
// stored lines meet every byte class.

#include "texts/charset.hpp"
#include "texts/messages.hpp"
#include "texts/text_import.hpp"
#include "texts/text_session.hpp"

#include <algorithm>
#include <cstdlib>

using namespace zarvelo;

namespace {

// Aborting is how libFuzzer records a broken promise, so the input that caused it is kept.
void check(bool condition) {
    if (!condition) std::abort();
}

// Each table is read as a session's texts. A table that does not read back stops the fuzzer in
// session().
const Bytes kTables[] = {
    {0x48, 0x61, 0x75, 0x73, 0x00, 0xFF, 0xFF, 0xFF},
    {0x41, 0x01, 0x42, 0x00, 0x53, 0x74, 0x72, 0x61, 0x8D, 0x65, 0x00, 0xFF, 0xF0, 0x9D, 0x00},
    {0x41, 0x00, 0x00, 0xFF, 0x42, 0x43, 0x00, 0x91, 0x97, 0x99, 0x00, 0xFF, 0x7F, 0x20, 0x00, 0xFF, 0x58, 0x00, 0xFF,
     0xFF, 0x0A, 0x0D, 0x41, 0x00},
    {0x5A, 0x00},
};

// Appends three bytes and kTextEndMarker after the chosen table and reads the result from offset
// 0. The session is rebuilt for every input, so no earlier run can leak into it.
TextSession session(std::size_t table) {
    Bytes flash = kTables[table];
    flash.insert(flash.end(), {0x12, 0x34, 0x00});
    flash.insert(flash.end(), kTextEndMarker.begin(), kTextEndMarker.end());
    Result<TextList> read = readTextTable(flash, 0);
    check(read.ok());
    return TextSession(std::move(read).value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const OverlongMode mode = data[0] & 1 ? OverlongMode::Erlauben : OverlongMode::Sperren;
    TextSession s = session((data[0] >> 1) & 3);
    // A copy taken before the import, to prove that a refused import changes nothing.
    const TextSession before = s;
    const ByteView file(data + 1, size - 1);

    // Option byte 0x0B selects Erlauben (bit 0), table 1 ((0x0B>>1)&3) and encoding choice 1
    // ((0x0B>>3)&3), which is Utf8. Choices 0 and 3 both give Automatic.
    const int choice = (data[0] >> 3) & 3;
    const TextFileEncodingChoice encoding = choice == 1   ? TextFileEncodingChoice::Utf8
                                            : choice == 2 ? TextFileEncodingChoice::Windows1252
                                                          : TextFileEncodingChoice::Automatic;
    // The file is read here on its own, so that importTexts can be checked against it. The read
    // succeeds exactly when its message is empty, and a success gives one line per text.
    const Result<TextFileContent> read = readTextFile(file, s.textCount(), encoding);
    check(read.ok() == read.message().empty());
    if (read) check(read->lines.size() == s.textCount());
    // Only the automatic reading may refuse for the encoding; a chosen Windows-1252 never does.
    if (encoding == TextFileEncodingChoice::Windows1252) check(!read.is(TextMessage::NotUtf8Throughout));

    // The import must succeed or fail just as the bare reading did, with the same message.
    const Result<TextImport> result = importTexts(s, file, mode, {encoding, {}});
    check(result.ok() == read.ok());
    if (!result) {
        check(result.message() == read.message());
        for (std::size_t k = 0; k < s.textCount(); ++k)
            check(s.entry(k) == before.entry(k) && s.row(k) == before.row(k) && s.mark(k) == before.mark(k));
        check(s.storedCount() == 0);
        return 0;
    }
    const TextImport& imported = result.value();
    check(imported.note == read->note);
    std::size_t changed = 0, refused = 0;
    for (std::size_t k = 0; k < s.textCount(); ++k) {
        const Bytes& e = s.entry(k);
        // Import rewrites entries in place, so no entry changes its size in either mode.
        check(e.size() == before.entry(k).size());
        const bool isChanged = std::find(imported.changed.begin(), imported.changed.end(), k) != imported.changed.end();
        const auto r = std::find_if(imported.refused.begin(), imported.refused.end(),
                                    [k](const RefusedText& t) { return t.position == k; });
        const bool isRefused = r != imported.refused.end();
        check(!(isChanged && isRefused));
        if (isChanged) {
            ++changed;
            check(s.mark(k) == RowMark::Imported && s.stored(k));
            // Stored exactly as the line reads, within the room the mode allows.
            check(ansiToUnicode(s.row(k)) == read->lines[k]);
            check(rowText(e) == s.row(k));
            check(s.row(k).size() <= static_cast<std::size_t>(storeLimit(before.entry(k), mode)));
        } else {
            check(e == before.entry(k) && s.row(k) == before.row(k) && !s.stored(k));
            if (isRefused) {
                ++refused;
                check(s.mark(k) == RowMark::Refused && !r->reason.text().empty());
                // Refused lines count from 1, so position 0 must begin "Text Nr. 1: ". A rfind at
                // 0 that returns 0 is a prefix test.
                check(r->line().rfind("Text Nr. " + std::to_string(k + 1) + ": ", 0) == 0);
            } else {
                check(s.mark(k) == RowMark::None);
                check(ansiToUnicode(s.row(k)) == read->lines[k]);
            }
        }
    }
    // Each position is counted once, so a duplicate or out-of-range position in either list makes
    // these sizes differ.
    check(changed == imported.changed.size() && refused == imported.refused.size());

    // What an accept writes is a table that reads again.
    Bytes flash(s.list().textBytes(), 0x00);
    flash.insert(flash.end(), {0x12, 0x34, 0x00});
    flash.insert(flash.end(), kTextEndMarker.begin(), kTextEndMarker.end());
    check(TexteArray_zu_BIN(flash, s.list()).ok());
    check(readTextTable(flash, 0).ok());
    return 0;
}
