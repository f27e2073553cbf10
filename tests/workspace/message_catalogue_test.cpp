// Messages as data: what the catalogues hold, how a message becomes a sentence in German and
// in English, and that a failure cannot be taken for a value.
#include "catalogue_check.hpp"
#include "message_text.hpp"
#include "workspace/messages.hpp"
#include "flash/messages.hpp"
#include "flash/result.hpp"
#include "graphics/messages.hpp"
#include "texts/messages.hpp"

#include <gtest/gtest.h>

#include <type_traits>

using namespace zarvelo;

namespace {

// Switches the language of the moment for one test and back.
class InLanguage {
public:
    // Captures the language active at construction and restores it in the destructor, so a switch
    // cannot leak into later tests even when an assertion leaves the scope early.
    explicit InLanguage(Language language) : before_(messageLanguage()) { setMessageLanguage(language); }
    ~InLanguage() { setMessageLanguage(before_); }

private:
    // The language to restore, taken before the switch.
    Language before_;
};

}  // namespace

// Runs the shared completeness check over the four catalogues, looked up through a
// default-constructed value of each message enum.
TEST(MessageCatalogue, EveryIdentifierHasBothLanguages) {
    for (const MessageCatalogue* c :
         {&catalogueOf(FlashMessage{}), &catalogueOf(GraphicsMessage{}), &catalogueOf(TextMessage{}),
          &catalogueOf(WorkspaceMessage{})})
        expectCompleteCatalogue(*c);
}

// {n} inserts argument n in any order, {n:x2} and {n:x4} print upper-case hex padded to two and
// four digits (0x7 gives 0007), {n|one|many} takes the first word only for 1 and the second for 0
// and 2, and a Message argument is rendered in the same language.
TEST(MessageCatalogue, PatternsFillTheirValues) {
    // A message passed as an argument; it renders as sperren in German and lock in English.
    const Message nested(TextMessage::OverlongLocked);
    struct Case {
        const char* pattern;
        std::vector<MessageArg> args;
        const char* german;
    };
    // In the last case {3} has no argument and {0:q} an unknown format, so both render as nothing,
    // while the unclosed brace at the end stays as text: a{3}b{0:q}c{ gives abc{.
    const Case cases[] = {
        {"{0} und {1}", {7, "Haus"}, "7 und Haus"},
        {"0x{0:x2} U+{1:x4}", {0x1A, 0x7}, "0x1A U+0007"},
        {"{0} {0|Zeile|Zeilen}", {1}, "1 Zeile"},
        {"{0} {0|Zeile|Zeilen}", {0}, "0 Zeilen"},
        {"{0} {0|Zeile|Zeilen}", {2}, "2 Zeilen"},
        {"({0})", {nested}, "(sperren)"},
        {"{1}{0}", {"b", "a"}, "ab"},
        // A slip in a pattern shows nothing in its place rather than failing while an error is shown.
        {"a{3}b{0:q}c{", {1}, "abc{"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // The table checks only German; English is checked once below through the nested message.
        EXPECT_EQ(renderPattern(c.pattern, c.args, Language::German), c.german);
    }
    EXPECT_EQ(renderPattern("({0})", {nested}, Language::English), "(lock)");
}

// The German wording is what the windows and the command line tool have always shown.
TEST(MessageCatalogue, GermanAsShownAndEnglishBeside) {
    struct Case {
        Message message;
        const char* german;
        const char* english;
    };
    // Arguments may themselves be messages, nested several levels deep and rendered inside the
    // parent's pattern in the same language; counts pick singular or plural wording, so 1 gives
    // Textzeile and Text while 3 and 4 give Zeilen and Texte.
    const Case cases[] = {
        {Message(FlashMessage::ChecksumError), "Prüfsummenfehler!", "Checksum error!"},
        {Message(FlashMessage::ChecksumRefused, Message(FlashMessage::ChecksumError), Message(FlashMessage::ChecksumMismatch)),
         "Prüfsummenfehler!\nDie Prüfsumme stimmt nicht: die Datei ist beschädigt oder keine DNL-Datei. Bitte die Datei "
         "erneut von der Update-CD kopieren.",
         "Checksum error!\nThe checksum does not match: the file is damaged or not a DNL file. Please copy the file "
         "from the update CD again."},
        {msg::startImageNotWritten(GraphicsMessage::NoAvailableEntries),
         "Das neue Startbild wird nicht geschrieben: Es steht kein Paletteneintrag für seine Farben zur Verfügung.",
         "The new start image is not written: No palette entry is available for its colours."},
        {Message(TextMessage::WrongLineCountTable, 1, 1),
         "Die Tabelle hat 1 Textzeile, die geladene Datei hat 1 Text; erwartet ist eine Zeile je Text.",
         "The table has 1 text line, the loaded file has 1 text; one line per text is expected."},
        {Message(TextMessage::WrongLineCountFile, 3, 4),
         "Die Textdatei hat 3 Zeilen, die geladene Datei hat 4 Texte; erwartet ist eine Zeile je Text.",
         "The text file has 3 lines, the loaded file has 4 texts; one line per text is expected."},
        {Message(TextMessage::LineHasControlByte, 2, 0x1A),
         "Die Datei ist keine Textdatei: Zeile 2 enthält das Steuerzeichen 0x1A.",
         "The file is not a text file: line 2 holds the control character 0x1A."},
        {Message(TextMessage::TypedControlCharacter, 0x7),
         "Der Text enthält ein Steuerzeichen (U+0007); es kann nicht eingetragen werden.",
         "The text holds a control character (U+0007); it cannot be stored."},
        {Message(TextMessage::RefusedTextLine, 6,
                 Message(TextMessage::LineTooLongMoreAllowed, 10, 36, 26, Message(TextMessage::OverlongLocked),
                         Message(TextMessage::OverlongAllowed), 27)),
         "Text Nr. 6: Der Text ist um 10 Zeichen zu lang: 36 Zeichen, Platz für höchstens 26 (Überlange Texte: "
         "sperren; mit „erlauben“ bis zu 27).",
         "Text no. 6: The text is 10 characters too long: 36 characters, room for at most 26 (overlong texts: lock; "
         "with “allow” up to 27)."},
        {Message(TextMessage::ImportSummary, 1, 0), "1 Text übernommen, 0 abgelehnt.", "1 text taken over, 0 refused."},
        {Message(TextMessage::InTextFile, "de.txt",
                 Message(TextMessage::NotUtf8Throughout, 13,
                         Message(TextMessage::ListAndMore,
                                 Message(TextMessage::ListLines,
                                         Message(TextMessage::StrayBytesInLine, 2,
                                                 Message(TextMessage::ListBytes, Message(TextMessage::StrayByte, 0xDF),
                                                         Message(TextMessage::StrayByte, 0xE4))),
                                         Message(TextMessage::StrayBytesInLine, 7, Message(TextMessage::StrayByte, 0xFC))),
                                 10))),
         "de.txt: Die Datei ist UTF-8 bis auf 13 Bytes, die kein UTF-8 sind (Zeile 2: 0xDF 0xE4; Zeile 7: 0xFC und "
         "10 weitere); sie wird nicht gelesen. Ist sie ganz in Windows-1252 geschrieben, wählen Sie diese Kodierung "
         "ausdrücklich.",
         "de.txt: The file is UTF-8 except for 13 bytes that are not UTF-8 (line 2: 0xDF 0xE4; line 7: 0xFC and 10 "
         "more); it is not read. If it is written in Windows-1252 throughout, choose that encoding explicitly."},
        {Message(TextMessage::NotUtf8Throughout, 1,
                 Message(TextMessage::StrayBytesInLine, 3, Message(TextMessage::StrayByte, 0xDF))),
         "Die Datei ist UTF-8 bis auf 1 Byte, das kein UTF-8 ist (Zeile 3: 0xDF); sie wird nicht gelesen. Ist sie "
         "ganz in Windows-1252 geschrieben, wählen Sie diese Kodierung ausdrücklich.",
         "The file is UTF-8 except for 1 byte that is not UTF-8 (line 3: 0xDF); it is not read. If it is written in "
         "Windows-1252 throughout, choose that encoding explicitly."},
        {Message(TextMessage::TableEntryWouldBeTooLong, 300, 255),
         "ein Eintrag der Texttabelle wäre länger als 255 Bytes (300 Bytes).",
         "an entry of the text table would be longer than 255 bytes (300 bytes)."},
        {Message(WorkspaceMessage::NotVerifiedDetail, Message(WorkspaceMessage::VerifyUnpack),
                 Message(FlashMessage::RecordCutOff)),
         "Die geschriebene Datei konnte nicht überprüft werden: sie lässt sich nicht entpacken (Die DNL-Datei ist "
         "unvollständig: der letzte Datensatz ist am Dateiende abgeschnitten.). Die Zieldatei bleibt unverändert.",
         "The written file could not be checked: it cannot be unpacked (The DNL file is incomplete: its last record "
         "is cut off at the end of the file.). The target file stays unchanged."},
    };
    // name() identifies the failing message in the trace; both languages must match exactly,
    // punctuation and quotation marks included.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.name());
        EXPECT_EQ(c.message.render(Language::German), c.german);
        EXPECT_EQ(c.message.render(Language::English), c.english);
    }
}

// Every DSP report label renders to exactly 34 bytes in German and in English, so what follows the
// labels starts in the same column.
TEST(MessageCatalogue, DspReportLabelsKeepTheirColumn) {
    for (const GraphicsMessage label : msg::kDspReportLabels)
        for (const Language language : {Language::German, Language::English})
            EXPECT_EQ(Message(label).render(language).size(), 34u) << Message(label).name();
}

// A Status renders in the language set when message() is called unless a language is passed; is()
// matches catalogue and identifier together, and a default Status is a success with an empty
// message and a null what().
TEST(MessageCatalogue, FailuresSpeakTheLanguageOfTheMoment) {
    const Status refused = Status::failure(GraphicsMessage::NoGridPatch);
    EXPECT_EQ(refused.message(), "Diese Softwareversion hat keine Gitterlinien.");
    {
        // The guard switches to English only up to the closing brace, after which German applies
        // again.
        const InLanguage english(Language::English);
        EXPECT_EQ(refused.message(), "This software version has no grid lines.");
        EXPECT_EQ(refused.message(Language::German), "Diese Softwareversion hat keine Gitterlinien.");
    }
    EXPECT_TRUE(refused.is(GraphicsMessage::NoGridPatch));
    EXPECT_FALSE(refused.is(GraphicsMessage::GridOutside));
    EXPECT_FALSE(refused.is(FlashMessage::ChecksumError));  // the same number in another catalogue
    // The name joins the catalogue and the identifier with a dot.
    EXPECT_EQ(refused.what()->name(), "graphics.NoGridPatch");
    EXPECT_TRUE(Status().message().empty());
    EXPECT_EQ(Status().what(), nullptr);
}

// A Result can be built from a Failure but not from a Status, so a success without a value cannot
// pass as a Result; calling value() on a failure or error() on a success aborts.
TEST(MessageCatalogue, AFailedResultIsNoValue) {
    // A success without a value cannot become a Result.
    static_assert(!std::is_constructible_v<Result<int>, Status>);
    static_assert(std::is_constructible_v<Result<int>, Failure>);
    const Result<int> failed = Status::failure(FlashMessage::NoFileLoaded);
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.is(FlashMessage::NoFileLoaded));
    // Handed on, the failure keeps what went wrong.
    const Result<std::string> passed = failed.error();
    EXPECT_EQ(*passed.what(), Message(FlashMessage::NoFileLoaded));
    // The death checks run the call in a child process where gtest supports death tests and expect
    // the abort output to contain the given word; elsewhere they only warn.
    EXPECT_DEATH_IF_SUPPORTED((void)failed.value(), "failure");
    EXPECT_DEATH_IF_SUPPORTED((void)Status().error(), "success");
}
