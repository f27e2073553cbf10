// The text editor's session and the import of a translator's file into it.

#include "message_text.hpp"
#include "test_files.hpp"
#include "texts/charset.hpp"
#include "texts/messages.hpp"
#include "texts/text_import.hpp"
#include "texts/text_session.hpp"
#include "workspace/text_file.hpp"

#include <gtest/gtest.h>

using namespace zarvelo;

namespace {

// Four texts: "Haus" with filler, "AB" around a control byte, "Straße" (device ß 0x8D), "Ende".
const std::vector<Bytes> kEntries = {
    {0x48, 0x61, 0x75, 0x73, 0x00, 0xFF, 0xFF, 0xFF},
    {0x41, 0x01, 0x42, 0x00},
    {0x53, 0x74, 0x72, 0x61, 0x8D, 0x65, 0x00, 0xFF},
    {0x45, 0x6E, 0x64, 0x65, 0x00, 0xFF, 0xFF, 0xFF},
};

TextSession makeSession() {
    Bytes flash;
    for (const Bytes& e : kEntries) flash.insert(flash.end(), e.begin(), e.end());
    flash.insert(flash.end(), {0x12, 0x34, 0x00});
    flash.insert(flash.end(), kTextEndMarker.begin(), kTextEndMarker.end());
    Result<TextList> read = readTextTable(flash, 0);
    EXPECT_TRUE(read.ok()) << read.message();
    return TextSession(std::move(read).value());
}

Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

std::vector<Bytes> entries(const TextSession& s) {
    std::vector<Bytes> out;
    for (std::size_t k = 0; k < s.textCount(); ++k) out.push_back(s.entry(k));
    return out;
}

std::vector<RowMark> marks(const TextSession& s) {
    std::vector<RowMark> out;
    for (std::size_t k = 0; k < s.textCount(); ++k) out.push_back(s.mark(k));
    return out;
}

}  // namespace

TEST(TextSession, StoresTypedTextsAsTypedAndRefusesWithoutChange) {
    TextSession s = makeSession();
    EXPECT_EQ(s.rows(), (std::vector<std::string>{"Haus", "AB", "Stra\xDF" "e", "Ende"}));
    EXPECT_EQ(s.storedCount(), 0u);

    ASSERT_TRUE(s.storeTyped(2, U"Grüße", OverlongMode::Sperren).ok());
    EXPECT_EQ(s.entry(2), (Bytes{0x47, 0x72, 0x99, 0x8D, 0x65, 0x00, 0xFF, 0xFF}));
    EXPECT_EQ(s.row(2), "Gr\xFC\xDF" "e");
    EXPECT_TRUE(s.stored(2));
    EXPECT_EQ(s.storedCount(), 1u);

    struct Case {
        const char* name;
        std::size_t position;
        std::u32string text;
        OverlongMode mode;
        const char* message;
    };
    const Case refused[] = {
        {"longer than shown", 0, U"Hausb", OverlongMode::Sperren, "Der Text ist zu lang"},
        {"longer than the entry", 0, U"Hausboot", OverlongMode::Erlauben, "höchstens 7 Zeichen"},
        {"shown as another character", 3, U"5 €", OverlongMode::Sperren, "das Navi zeigt es als „á“"},
        {"outside Windows-1252", 3, U"→", OverlongMode::Sperren, "Windows-1252"},
        {"no such text", 4, U"x", OverlongMode::Sperren, "Text Nr. 5 gibt es nicht"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const std::vector<Bytes> before = entries(s);
        const std::vector<std::string> rows = s.rows();
        const Status out = s.storeTyped(c.position, c.text, c.mode);
        EXPECT_FALSE(out.ok());
        EXPECT_NE(out.message().find(c.message), std::string::npos) << out.message();
        EXPECT_EQ(entries(s), before);
        EXPECT_EQ(s.rows(), rows);
        EXPECT_EQ(s.storedCount(), 1u);
    }
    // With overlong texts allowed, the filler is room; the control byte is dropped.
    ASSERT_TRUE(s.storeTyped(1, U"XYZ", OverlongMode::Erlauben).ok());
    EXPECT_EQ(s.entry(1), (Bytes{0x58, 0x59, 0x5A, 0x00}));
}

TEST(TextSession, SearchWalksTheRowsAsTheyAreNow) {
    TextSession s = makeSession();
    ASSERT_TRUE(s.storeTyped(3, U"haus", OverlongMode::Sperren).ok());
    EXPECT_EQ(s.searchNext(U"HAUS"), std::optional<std::size_t>(0));
    EXPECT_EQ(s.searchNext(U"HAUS"), std::optional<std::size_t>(3));
    EXPECT_EQ(s.searchNext(U"HAUS"), std::nullopt);
    EXPECT_EQ(s.searchPosition(), 4u);
    s.restartSearch();
    EXPECT_EQ(s.searchNext(U"straße"), std::optional<std::size_t>(2));
    s.restartSearch();
    EXPECT_EQ(s.searchNext(U"→"), std::nullopt);
    EXPECT_EQ(s.searchPosition(), 4u);
}

TEST(TextSession, ExportsTheRowsAndTheTranslatorsTable) {
    TextSession s = makeSession();
    ASSERT_TRUE(s.storeTyped(3, U"Öl", OverlongMode::Sperren).ok());
    EXPECT_EQ(s.exportText(), bytes("Haus\r\nAB\r\nStra\xDF" "e\r\n\xD6l\r\n"));
    EXPECT_EQ(s.exportTable(), bytes("Nr.\tZeichen ohne Überlänge\tZeichen mit Überlänge\tText\r\n"
                                     "1\t4\t7\tHaus\r\n"
                                     "2\t2\t3\tAB\r\n"
                                     "3\t6\t7\tStraße\r\n"
                                     "4\t2\t7\tÖl\r\n"));
}

// --- import ---

// What a step must bring back: entries, rows as listed, stored flags and import marks.
struct SessionState {
    std::vector<Bytes> entries;
    std::vector<std::string> rows;
    std::vector<RowMark> marks;
    std::size_t storedCount;
    bool operator==(const SessionState&) const = default;
};

SessionState state(const TextSession& s) { return {entries(s), s.rows(), marks(s), s.storedCount()}; }

TEST(TextSession, UndoAndRedoWalkEachStoreAndEachImportAsOneStep) {
    TextSession s = makeSession();
    EXPECT_FALSE(s.canUndo());
    EXPECT_FALSE(s.undo());
    const SessionState opened = state(s);

    ASSERT_TRUE(s.storeTyped(0, U"Hof", OverlongMode::Sperren).ok());
    const SessionState oneStore = state(s);
    // A refused store is no step.
    EXPECT_FALSE(s.storeTyped(3, U"Endstation", OverlongMode::Sperren).ok());
    ASSERT_TRUE(importTexts(s, bytes("Hausboot\nAB\nStraße\nZiel\n"), OverlongMode::Sperren).ok());
    const SessionState imported = state(s);
    ASSERT_NE(imported, oneStore);

    ASSERT_TRUE(s.undo());
    EXPECT_EQ(state(s), oneStore);
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(state(s), opened);
    EXPECT_FALSE(s.canUndo());
    ASSERT_TRUE(s.redo());
    ASSERT_TRUE(s.redo());
    EXPECT_EQ(state(s), imported);
    EXPECT_FALSE(s.redo());

    // A new store after an undo drops what was undone.
    ASSERT_TRUE(s.undo());
    ASSERT_TRUE(s.storeTyped(1, U"AC", OverlongMode::Sperren).ok());
    EXPECT_FALSE(s.canRedo());
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(state(s), oneStore);

    // A refused file is no step either.
    EXPECT_FALSE(importTexts(s, bytes(""), OverlongMode::Sperren).ok());
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(state(s), opened);
}

TEST(TextImport, EncodingsAndLineEndsGiveTheSameResult) {
    TextSession reference = makeSession();
    ASSERT_TRUE(reference.storeTyped(2, U"Grüß", OverlongMode::Sperren).ok());

    const std::string table = "Nr.\tZeichen ohne Überlänge\tZeichen mit Überlänge\tText\r\n";
    struct Case {
        const char* name;
        std::string file;
        TextFileEncoding encoding;
        TextFileFormat format;
    };
    const Case cases[] = {
        {"UTF-8, LF", "Haus\nAB\nGrüß\nEnde\n", TextFileEncoding::Utf8, TextFileFormat::Lines},
        {"UTF-8, CR LF", "Haus\r\nAB\r\nGrüß\r\nEnde\r\n", TextFileEncoding::Utf8, TextFileFormat::Lines},
        {"UTF-8 with byte order mark", "\xEF\xBB\xBFHaus\r\nAB\r\nGrüß\r\nEnde\r\n", TextFileEncoding::Utf8,
         TextFileFormat::Lines},
        {"Windows-1252, CR LF", "Haus\r\nAB\r\nGr\xFC\xDF\r\nEnde\r\n", TextFileEncoding::Windows1252,
         TextFileFormat::Lines},
        {"Windows-1252, LF, no line end at the end", "Haus\nAB\nGr\xFC\xDF\nEnde", TextFileEncoding::Windows1252,
         TextFileFormat::Lines},
        {"table", table + "1\t4\t7\tHaus\r\n2\t2\t3\tAB\r\n3\t6\t7\tGrüß\r\n4\t4\t7\tEnde\r\n", TextFileEncoding::Utf8,
         TextFileFormat::Table},
        {"table, figures not checked", "\xEF\xBB\xBF" + table + "1\t\t\tHaus\n2\t9\t9\tAB\n3\tx\ty\tGrüß\n4\t\t\tEnde",
         TextFileEncoding::Utf8, TextFileFormat::Table},
        {"table in Windows-1252, every field quoted",
         "\"Nr.\"\t\"Zeichen ohne \xDC" "berl\xE4nge\"\t\"Zeichen mit \xDC" "berl\xE4nge\"\t\"Text\"\r\n"
         "\"1\"\t\"4\"\t\"7\"\t\"Haus\"\r\n\"2\"\t\"2\"\t\"3\"\t\"AB\"\r\n\"3\"\t\"6\"\t\"7\"\t\"Gr\xFC\xDF\"\r\n"
         "\"4\"\t\"4\"\t\"7\"\t\"Ende\"\r\n",
         TextFileEncoding::Windows1252, TextFileFormat::Table},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<TextFileContent> read = readTextFile(bytes(c.file), 4);
        ASSERT_TRUE(read.ok()) << read.message();
        EXPECT_EQ(read->encoding, c.encoding);
        EXPECT_EQ(read->format, c.format);
        EXPECT_FALSE(read->note.has_value());

        TextSession s = makeSession();
        const Result<TextImport> imported = importTexts(s, bytes(c.file), OverlongMode::Sperren);
        ASSERT_TRUE(imported.ok()) << imported.message();
        EXPECT_EQ(imported->changed, std::vector<std::size_t>{2});
        EXPECT_TRUE(imported->refused.empty());
        EXPECT_EQ(entries(s), entries(reference));
        EXPECT_EQ(s.rows(), reference.rows());
        // The untouched text keeps its control byte.
        EXPECT_EQ(s.entry(1), kEntries[1]);
        EXPECT_EQ(marks(s), (std::vector<RowMark>{RowMark::None, RowMark::None, RowMark::Imported, RowMark::None}));
        EXPECT_EQ(imported->summary(), messageText(TextMessage::ImportSummary, 1, 0));
    }
}

TEST(TextImport, ReportsEveryTextThatDoesNotFitAndStoresTheOthers) {
    const std::string file = "Hausboot\nA€\nStraße\nZiel\n";
    const Message euro(TextMessage::AtCharacter, 2, Message(TextMessage::CharacterShownAs, "€", "á"));
    struct Case {
        OverlongMode mode;
        Message tooLong;
    };
    const Case cases[] = {
        {OverlongMode::Sperren,
         Message(TextMessage::LineTooLongMoreAllowed, 4, 8, 4, Message(TextMessage::OverlongLocked),
                 Message(TextMessage::OverlongAllowed), 7)},
        {OverlongMode::Erlauben, Message(TextMessage::LineTooLong, 1, 8, 7, Message(TextMessage::OverlongAllowed))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TextSession s = makeSession();
        const Result<TextImport> imported = importTexts(s, bytes(file), c.mode);
        ASSERT_TRUE(imported.ok()) << imported.message();
        ASSERT_EQ(imported->refused.size(), 2u);
        EXPECT_EQ(imported->refused[0].position, 0u);
        EXPECT_EQ(imported->refused[0].reason, c.tooLong);
        EXPECT_EQ(imported->refused[1].position, 1u);
        EXPECT_EQ(imported->refused[1].reason, euro);
        EXPECT_EQ(imported->refused[1].line(), messageText(TextMessage::RefusedTextLine, 2, euro));
        EXPECT_EQ(imported->changed, std::vector<std::size_t>{3});
        EXPECT_EQ(imported->summary(), messageText(TextMessage::ImportSummary, 1, 2));
        EXPECT_EQ(s.entry(0), kEntries[0]);
        EXPECT_EQ(s.entry(1), kEntries[1]);
        EXPECT_EQ(s.row(3), "Ziel");
        EXPECT_EQ(marks(s),
                  (std::vector<RowMark>{RowMark::Refused, RowMark::Refused, RowMark::None, RowMark::Imported}));

        // Fixing a refused text by hand turns its mark into a change.
        ASSERT_TRUE(s.storeTyped(0, U"Hof", c.mode).ok());
        EXPECT_EQ(s.mark(0), RowMark::Imported);
        EXPECT_EQ(s.storedCount(), 2u);
    }

    // Both reasons at once.
    TextSession s = makeSession();
    const Result<TextImport> both = importTexts(s, bytes("Haus€boot\nAB\nStraße\nEnde\n"), OverlongMode::Sperren);
    ASSERT_TRUE(both.ok()) << both.message();
    ASSERT_EQ(both->refused.size(), 1u);
    EXPECT_EQ(both->refused[0].reason,
              Message(TextMessage::TwoReasons, Message(TextMessage::AtCharacter, 5, Message(TextMessage::CharacterShownAs, "€", "á")),
                      Message(TextMessage::LineTooLongMoreAllowed, 5, 9, 4, Message(TextMessage::OverlongLocked),
                              Message(TextMessage::OverlongAllowed), 7)));
}

// One line's stray bytes as a refusal lists them.
Message strayBytes(std::size_t line, std::vector<std::uint8_t> found) {
    Message list(TextMessage::StrayByte, found[0]);
    for (std::size_t k = 1; k < found.size(); ++k)
        list = Message(TextMessage::ListBytes, list, Message(TextMessage::StrayByte, found[k]));
    return Message(TextMessage::StrayBytesInLine, line, list);
}

TEST(TextImport, RefusedFilesChangeNothing) {
    const std::string header = "Nr.\tZeichen ohne Überlänge\tZeichen mit Überlänge\tText\n";
    struct Case {
        const char* name;
        std::string file;
        Message message;
    };
    const Case cases[] = {
        {"empty", "", Message(TextMessage::TextFileEmpty)},
        {"only a byte order mark", "\xEF\xBB\xBF", Message(TextMessage::TextFileEmpty)},
        {"over 1 MiB", std::string(kMaxTextFileSize + 1, 'a'), Message(TextMessage::TextFileTooLarge)},
        {"NUL byte in a line", std::string("Haus\nA\0B\nX\nY\n", 13), Message(TextMessage::LineHasNul, 2)},
        {"binary", "\x89PNG\r\n\x1A\n", Message(TextMessage::LineHasControlByte, 2, 0x1A)},
        {"lone CR", "Haus\rAB\rStraße\rEnde\r", Message(TextMessage::LineHasLoneCr, 1)},
        {"one line less", "Haus\nAB\nEnde\n", Message(TextMessage::WrongLineCountFile, 3, 4)},
        {"one line more", "Haus\nAB\nStraße\nEnde\n\n", Message(TextMessage::WrongLineCountFile, 5, 4)},
        {"UTF-8 but for one byte", "Haus\nAB\nGrüß\nStra\xDF" "e\n",
         Message(TextMessage::NotUtf8Throughout, 1, strayBytes(4, {0xDF}))},
        {"byte order mark over Windows-1252", "\xEF\xBB\xBFHaus\nAB\nGr\xFC\xDF\nEnde\n",
         Message(TextMessage::NotUtf8Throughout, 2, strayBytes(3, {0xFC, 0xDF}))},
        {"table, a row short", header + "1\t4\t7\tHaus\n2\t2\t3\tAB\n3\t6\t7\tStraße\n",
         Message(TextMessage::WrongLineCountTable, 3, 4)},
        {"table, wrong header", "Nr.\tText\n1\tHaus\n2\tAB\n3\tStraße\n4\tEnde\n",
         Message(TextMessage::TableHeaderMissing, kTextTableHeader)},
        // One message for the whole file, not one about a tab for each line.
        {"table without its header", "1\t4\t7\tHaus\n2\t2\t3\tAB\n3\t6\t7\tStraße\n4\t4\t7\tEnde\n",
         Message(TextMessage::TableHeaderMissing, kTextTableHeader)},
        {"table, rows out of order", header + "1\t4\t7\tHaus\n3\t6\t7\tStraße\n2\t2\t3\tAB\n4\t4\t7\tEnde\n",
         Message(TextMessage::TableNumberWrong, 3, 2, "3")},
        {"table, a column missing", header + "1\t4\t7\tHaus\n2\t2\tAB\n3\t6\t7\tStraße\n4\t4\t7\tEnde\n",
         Message(TextMessage::TableColumnsMissing, 3)},
        // Lines are counted in the file, a quoted line break included.
        {"table, wrong number after a quoted line break",
         header + "1\t4\t7\t\"Ha\r\nus\"\n2\t2\t3\tAB\n3\t6\t7\tStraße\n5\t4\t7\tEnde\n",
         Message(TextMessage::TableNumberWrong, 6, 4, "5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextSession s = makeSession();
        ASSERT_TRUE(importTexts(s, bytes("Haus\nA€\nStraße\nZiel\n"), OverlongMode::Sperren).ok());
        const std::vector<Bytes> before = entries(s);
        const std::vector<std::string> rows = s.rows();
        const std::vector<RowMark> marksBefore = marks(s);
        const Result<TextImport> imported = importTexts(s, bytes(c.file), OverlongMode::Sperren);
        ASSERT_FALSE(imported.ok());
        EXPECT_EQ(*imported.what(), c.message);
        EXPECT_EQ(entries(s), before);
        EXPECT_EQ(s.rows(), rows);
        EXPECT_EQ(marks(s), marksBefore);
        EXPECT_FALSE(s.canRedo());

        // With a name, the refusal begins with it.
        const Result<TextImport> named = importTexts(s, bytes(c.file), OverlongMode::Sperren, {{}, "de/texte.txt"});
        ASSERT_FALSE(named.ok());
        EXPECT_EQ(*named.what(), Message(TextMessage::InTextFile, "de/texte.txt", c.message));
        EXPECT_EQ(entries(s), before);
    }
}

// A file that is UTF-8 but for a few bytes is never read as Windows-1252 unless asked for.
TEST(TextImport, EncodingOfTheWholeFile) {
    using Choice = TextFileEncodingChoice;
    const std::string oneStray = "Haus\nAB\nGr\xC3\xBC\xDF\nEnde\n";  // "Grü" in UTF-8, then "ß" in Windows-1252
    struct Case {
        const char* name;
        std::string file;
        Choice choice;
        std::optional<Message> refusal;  // or read as
        TextFileEncoding encoding;
        std::u32string line3;
        std::optional<Message> note;
    };
    const Case cases[] = {
        {"stray byte", oneStray, Choice::Automatic, Message(TextMessage::NotUtf8Throughout, 1, strayBytes(3, {0xDF}))},
        {"stray byte, UTF-8 chosen", oneStray, Choice::Utf8,
         Message(TextMessage::NotUtf8Throughout, 1, strayBytes(3, {0xDF}))},
        {"stray byte, Windows-1252 chosen", oneStray, Choice::Windows1252, std::nullopt, TextFileEncoding::Windows1252,
         U"GrÃ¼ß", Message(TextMessage::ReadAsWindows1252, 3)},
        {"stray byte in one line, UTF-8 in another", "Grüß\nAB\nStra\xDF" "e\nEnde\n", Choice::Automatic,
         Message(TextMessage::NotUtf8Throughout, 1, strayBytes(3, {0xDF}))},
        // As older exports are written: no UTF-8 character at all.
        {"Windows-1252 throughout", "Haus\nAB\nGr\xFC\xDF\nEnde\n", Choice::Automatic, std::nullopt,
         TextFileEncoding::Windows1252, U"Grüß", std::nullopt},
        {"Windows-1252 throughout, UTF-8 chosen", "Haus\nAB\nGr\xFC\xDF\nEnde\n", Choice::Utf8,
         Message(TextMessage::NotUtf8Throughout, 2, strayBytes(3, {0xFC, 0xDF}))},
        {"UTF-8, Windows-1252 chosen", "Haus\nAB\nGrüß\nEnde\n", Choice::Windows1252, std::nullopt,
         TextFileEncoding::Windows1252, U"GrÃ¼ÃŸ", Message(TextMessage::ChosenWindows1252OverUtf8, 3)},
        {"ASCII, Windows-1252 chosen", "Haus\nAB\nGruss\nEnde\n", Choice::Windows1252, std::nullopt,
         TextFileEncoding::Windows1252, U"Gruss", std::nullopt},
        {"byte order mark, Windows-1252 chosen: the mark is no text", "\xEF\xBB\xBFHaus\nAB\nGr\xFC\xDF\nEnde\n",
         Choice::Windows1252, std::nullopt, TextFileEncoding::Windows1252, U"Grüß", std::nullopt},
        // The first ten are listed with their lines, the others counted.
        {"many stray bytes", "Ä\n\xE4\xF6\xFC\xDF\xC4\n\xD6\xDC\xE9\xE8\xE0\n\xF1\xF2\n", Choice::Automatic,
         Message(TextMessage::NotUtf8Throughout, 12,
                 Message(TextMessage::ListAndMore,
                         Message(TextMessage::ListLines, strayBytes(2, {0xE4, 0xF6, 0xFC, 0xDF, 0xC4}),
                                 strayBytes(3, {0xD6, 0xDC, 0xE9, 0xE8, 0xE0})),
                         2))},
        // A lead byte without its continuation, an overlong form, a surrogate: stray bytes each.
        {"broken sequences", "\xC3\nAB\n\xC0\xAF\nÄ\xED\xA0\x80\n", Choice::Automatic,
         Message(TextMessage::NotUtf8Throughout, 6,
                 Message(TextMessage::ListLines,
                         Message(TextMessage::ListLines, strayBytes(1, {0xC3}), strayBytes(3, {0xC0, 0xAF})),
                         strayBytes(4, {0xED, 0xA0, 0x80})))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<TextFileContent> read = readTextFile(bytes(c.file), 4, c.choice);
        TextSession s = makeSession();
        const Result<TextImport> imported = importTexts(s, bytes(c.file), OverlongMode::Erlauben, {c.choice, {}});
        if (c.refusal) {
            ASSERT_FALSE(read.ok());
            EXPECT_EQ(*read.what(), *c.refusal);
            ASSERT_FALSE(imported.ok());
            EXPECT_EQ(*imported.what(), *c.refusal);
            EXPECT_TRUE(refusedForStrayBytes(imported.status()));
            const Result<TextImport> named = importTexts(s, bytes(c.file), OverlongMode::Erlauben, {c.choice, "x.TXT"});
            EXPECT_TRUE(named.is(TextMessage::InTextFile));
            EXPECT_TRUE(refusedForStrayBytes(named.status()));
            EXPECT_EQ(entries(s), kEntries);
            EXPECT_FALSE(s.canUndo());
            continue;
        }
        ASSERT_TRUE(read.ok()) << read.message();
        EXPECT_EQ(read->encoding, c.encoding);
        EXPECT_EQ(read->lines[0], U"Haus");
        EXPECT_EQ(read->lines[2], c.line3);
        EXPECT_EQ(read->note, c.note);
        ASSERT_TRUE(imported.ok()) << imported.message();
        EXPECT_EQ(imported->note, c.note);
        EXPECT_FALSE(refusedForStrayBytes(imported.status()));
    }
    // Other refusals offer no other encoding.
    TextSession s = makeSession();
    EXPECT_FALSE(refusedForStrayBytes(importTexts(s, bytes(""), OverlongMode::Erlauben, {{}, "x.TXT"}).status()));
    EXPECT_FALSE(refusedForStrayBytes(importTexts(s, bytes("A\nB\n"), OverlongMode::Erlauben).status()));
}

TEST(TextImport, TableFieldsFollowTheQuotingRules) {
    const std::string header = "Nr.\tZeichen ohne Überlänge\tZeichen mit Überlänge\tText\r\n";
    struct Case {
        const char* name;
        std::string rows;
        std::vector<std::u32string> lines;
    };
    const Case cases[] = {
        {"quoted, with doubled quotes", "1\t4\t7\t\"Er \"\"X\"\"\"\r\n2\t2\t3\t\"\"\r\n3\t6\t7\t\"\"\"\"\r\n4\t4\t7\tEnde\r\n",
         {U"Er \"X\"", U"", U"\"", U"Ende"}},
        {"unquoted, quotes taken as they stand", "1\t4\t7\t5\" Zoll\r\n2\t2\t3\tA\"\"B\r\n3\t6\t7\tx\"\r\n4\t4\t7\tEnde",
         {U"5\" Zoll", U"A\"\"B", U"x\"", U"Ende"}},
        {"a text of an older export that begins with a quote",
         "1\t4\t7\t\"Hi\" du\r\n2\t2\t3\t\"AB\r\n3\t6\t7\tx\r\n4\t4\t7\t\"Ende\"x",
         {U"\"Hi\" du", U"\"AB", U"x", U"\"Ende\"x"}},
        {"tabs and line breaks inside quotes", "1\t4\t7\t\"a\tb\"\r\n2\t2\t3\t\"A\r\nB\"\r\n3\t6\t7\t\"\n\"\n4\t4\t7\t\"\"",
         {U"a\tb", U"A\r\nB", U"\n", U""}},
        {"more fields than four: the text keeps its tabs", "1\t4\t7\tHa\tus\r\n2\t2\t3\tAB\t\r\n3\t6\t7\tx\t\"y\"\r\n4\t4\t7\tEnde",
         {U"Ha\tus", U"AB\t", U"x\ty", U"Ende"}},
        {"quoted numbers and empty figures", "\"1\"\t\t\tHaus\n\"2\"\t\"\"\t\tAB\n3\t\t\"\"\tX\n\"4\"\t\t\t\"Ende\"\n",
         {U"Haus", U"AB", U"X", U"Ende"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<TextFileContent> read = readTextFile(bytes(header + c.rows), 4);
        ASSERT_TRUE(read.ok()) << read.message();
        EXPECT_EQ(read->format, TextFileFormat::Table);
        EXPECT_EQ(read->lines, c.lines);
    }

    // A tab or a line break in a text is no column and no row: the text is refused, not the file.
    TextSession s = makeSession();
    const Result<TextImport> imported = importTexts(
        s, bytes(header + "1\t4\t7\t\"H\tus\"\r\n2\t2\t3\tAB\r\n3\t6\t7\t\"St\r\nra\"\r\n4\t4\t7\tZiel\r\n"),
        OverlongMode::Sperren);
    ASSERT_TRUE(imported.ok()) << imported.message();
    ASSERT_EQ(imported->refused.size(), 2u);
    EXPECT_EQ(imported->refused[0].reason,
              Message(TextMessage::AtCharacter, 2, Message(TextMessage::TypedControlCharacter, 0x09)));
    EXPECT_EQ(imported->refused[1].reason,
              Message(TextMessage::AtCharacter, 3, Message(TextMessage::TypedControlCharacter, 0x0D)));
    EXPECT_EQ(imported->changed, std::vector<std::size_t>{3});
}

TEST(TextImport, TheTableExportComesBackUnchanged) {
    TextSession s = makeSession();
    const std::u32string typed[] = {U"\"Hi\"", U"\"\"", U"\"x\" y", U"Ja\""};
    for (std::size_t k = 0; k < 4; ++k) ASSERT_TRUE(s.storeTyped(k, typed[k], OverlongMode::Sperren).ok());
    const Bytes table = s.exportTable();
    EXPECT_EQ(table, bytes("Nr.\tZeichen ohne Überlänge\tZeichen mit Überlänge\tText\r\n"
                           "1\t4\t7\t\"\"\"Hi\"\"\"\r\n"
                           "2\t2\t3\t\"\"\"\"\"\"\r\n"
                           "3\t5\t7\t\"\"\"x\"\" y\"\r\n"
                           "4\t3\t7\t\"Ja\"\"\"\r\n"));

    // Into the texts as they were: every text comes back as typed.
    TextSession fresh = makeSession();
    const Result<TextImport> imported = importTexts(fresh, table, OverlongMode::Sperren);
    ASSERT_TRUE(imported.ok()) << imported.message();
    EXPECT_TRUE(imported->refused.empty());
    EXPECT_EQ(imported->changed, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(entries(fresh), entries(s));
    EXPECT_EQ(fresh.rows(), s.rows());
    // And into the texts it came from: nothing to change.
    const Result<TextImport> again = importTexts(s, table, OverlongMode::Sperren);
    ASSERT_TRUE(again.ok()) << again.message();
    EXPECT_TRUE(again->changed.empty());
}

TEST(TextImport, ARefusedTextNamesTheFile) {
    TextSession s = makeSession();
    const Result<TextImport> imported = importTexts(s, bytes("Haus\nA€\nStraße\nEnde\n"), OverlongMode::Sperren,
                                                    {TextFileEncodingChoice::Automatic, "C:\\de\\texte.txt"});
    ASSERT_TRUE(imported.ok()) << imported.message();
    ASSERT_EQ(imported->refused.size(), 1u);
    const RefusedText& refused = imported->refused[0];
    EXPECT_EQ(imported->refusalLine(refused),
              messageText(TextMessage::InTextFile, "C:\\de\\texte.txt",
                          Message(TextMessage::RefusedTextLine, 2, refused.reason)));
    // Without a name, as before.
    TextSession unnamed = makeSession();
    const Result<TextImport> plain = importTexts(unnamed, bytes("Haus\nA€\nStraße\nEnde\n"), OverlongMode::Sperren);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->refusalLine(plain->refused.at(0)), plain->refused[0].line());
}

TEST(TextImport, TheFileEntryNamesThePathInEveryRefusal) {
    test::TempDir dir;
    const std::string stray = dir.file("stray.txt"), empty = dir.file("empty.txt"), large = dir.file("large.txt"),
                      missing = dir.file("missing.txt");
    test::writeFile(stray, bytes("Haus\nAB\nGrü\n\xD6l\n"));
    test::writeFile(empty, {});
    test::writeFile(large, Bytes(kMaxTextFileSize + 1, 'a'));
    struct Case {
        const std::string& path;
        Message reason;
    };
    const Case cases[] = {
        {stray, Message(TextMessage::NotUtf8Throughout, 1, strayBytes(4, {0xD6}))},
        {empty, Message(TextMessage::TextFileEmpty)},
        {large, Message(TextMessage::TextFileTooLarge)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TextSession s = makeSession();
        const Result<TextImport> imported = importTextFile(s, c.path, OverlongMode::Sperren);
        ASSERT_FALSE(imported.ok());
        EXPECT_EQ(*imported.what(), Message(TextMessage::InTextFile, c.path, c.reason));
        EXPECT_EQ(entries(s), kEntries);
    }
    TextSession s = makeSession();
    const Result<TextImport> unread = importTextFile(s, missing, OverlongMode::Sperren);
    ASSERT_TRUE(unread.is(TextMessage::CannotReadTextFile));
    EXPECT_NE(unread.message().find(missing), std::string::npos) << unread.message();

    // Chosen for the whole file, the stray byte is a character and the texts are stored.
    const Result<TextImport> chosen = importTextFile(s, stray, OverlongMode::Sperren, TextFileEncodingChoice::Windows1252);
    ASSERT_TRUE(chosen.ok()) << chosen.message();
    EXPECT_EQ(chosen->file, stray);
    EXPECT_TRUE(chosen->refused.empty()) << chosen->refusalLine(chosen->refused.at(0));
    EXPECT_EQ(s.row(3), "\xD6l");
    EXPECT_EQ(s.row(2), "Gr\xC3\xBC");
}
