// The text editor, driven offscreen through its widgets with scripted dialogs; and the road
// from the main window through the text editor to a saved file, against zarvelo-cli.

#include "program_windows_fixture.hpp"
#include "ui/main_window.hpp"
#include "ui/program_windows.hpp"
#include "ui/ansi_text.hpp"
#include "ui/text_import_report.hpp"
#include "ui/tf4_texte.hpp"
#include "ui/tf9_speichern.hpp"
#include "flash/firmware_versions.hpp"
#include "scripted_platform.hpp"
#include "synthetic_firmware.hpp"
#include "test_files.hpp"
#include "texts/charset.hpp"
#include "ui/resources_init.hpp"
#include "ui_tf1_hauptseite.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

using namespace zarvelo;
using test::TempDir;
using test::readFile;
using test::writeFile;

namespace {

// Bytes that loadTexts places between the last entry and kTextEndMarker. The tests then expect
// exactly one list row per given entry (WarningPanelShowsTheWorstFinding checks the count against
// its cases), so these three bytes never show up as a row of their own.
const Bytes kNonText = {0x12, 0x34, 0x00};

// Types the characters one by one, as a keyboard would (also those QTest::keyClicks cannot).
void type(QWidget* widget, const QString& text) {
    // Walks the text by UCS-4 code points, so a character outside the Basic Multilingual Plane
    // goes out as one key event, not as two surrogate halves.
    for (const uint cp : text.toUcs4()) {
        const char32_t c = static_cast<char32_t>(cp);
        // Each character becomes a press and release with Qt::Key_unknown and no modifier, so only
        // the event's text carries the character. The receiving widget's own per-character
        // filtering runs on every key, which is how the refusal tests see their beeps.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

// The colour the tests compare against exact RGB values: the palette entry for the widget's own
// background role, so a warning colour must be set through the palette to be seen here.
QColor background(const QWidget* w) { return w->palette().color(w->backgroundRole()); }

// Holds a scripted platform, which records beeps, messages, questions and file dialog requests and
// hands out queued answers, together with a Workspace and the editor window. The window is built
// on the first open() and reused by every later one, so a test can check what a second FormShow
// resets and what it keeps.
class TextEditorTest : public ::testing::Test {
protected:
    // A loaded sample whose text table holds exactly these entries.
    void loadTexts(const std::vector<Bytes>& entries, int version = 3) {
        // Builds the table as the entries back to back, then kNonText, then the end marker, and
        // copies it over the sample's flash at the version's textTableOffset. Example: entries {41
        // 42 43 00} and {44 45 46 00} give 8 entry bytes, then 3 bytes of kNonText, then the
        // marker. Bytes after the table keep what the sample had there.
        const synth::Sample base = synth::makeSample({.version = version});
        Bytes table;
        for (const Bytes& e : entries) table.insert(table.end(), e.begin(), e.end());
        table.insert(table.end(), kNonText.begin(), kNonText.end());
        table.insert(table.end(), kTextEndMarker.begin(), kTextEndMarker.end());
        Bytes flash = base.flash;
        std::copy(table.begin(), table.end(), flash.begin() + firmwareVersion(version).textTableOffset);
        // The DNL is rebuilt around the patched flash. If loading reports failure the fixture
        // assertion stops the test before the editor is opened.
        ASSERT_TRUE(ws.loadBytes(synth::withFlash(base.dnl, flash), "/daten/X.DNL").ok());
        // Kept so tests can find entry k in ws.flash(): it starts at tableOffset plus the sizes of
        // entries 0 to k-1. For example, after an 8-byte and a 4-byte entry, the third starts at
        // tableOffset + 12.
        tableOffset = static_cast<std::size_t>(firmwareVersion(version).textTableOffset);
    }
    void loadSample(int version = 3) {
        // Unlike loadTexts, this also keeps the sample, so tests can compare rows with
        // sample.textEntries. After loadTexts, sample stays as it was.
        sample = synth::makeSample({.version = version});
        ASSERT_TRUE(ws.loadBytes(sample.dnl, "/daten/X.DNL").ok());
        tableOffset = static_cast<std::size_t>(firmwareVersion(version).textTableOffset);
    }
    void open() {
        // The window is only created once per test. Every later open() runs FormShow on the same
        // object, with its editing state, report and selection left over from before.
        if (!w) {
            // The help callback only counts calls, so the layout test can check that S_Hilfe
            // reaches it exactly once.
            w = std::make_unique<TF4_Texte>(ws, platform, [this] { ++helpShown; });
            w->show();
        }
        // FormShow must report success. If it fails, the last platform message, if any, is printed
        // to say why.
        ASSERT_TRUE(w->FormShow()) << (platform.messages.empty() ? "" : platform.messages.back());
    }
    // Selects a row as a click on it does.
    void clickRow(int row) {
        QListWidget* list = w->LB_Texte;
        // Scrolling comes first because an item outside the viewport has a visual rect outside it
        // too, and the click would land on no row.
        list->scrollToItem(list->item(row));
        // The click goes to the viewport at the row's centre, the same path a user's click takes,
        // so selection and the editing state change through the list's own signals.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // QTest clicks the widget's centre when no point is given. The tests use this to enter the
    // editing state the way a user does.
    void clickIntoEditBox() { QTest::mouseClick(w->E_Text, Qt::LeftButton); }
    // Clicks first so the editor is in the editing state, then empties the box with select-all and
    // Delete. The new text is then typed key by key, so the box's length limit and character
    // filter apply to it. An empty string leaves the box empty, which
    // AStoreTheTableCouldNotTakeIsRefusedWithAMessage relies on.
    void replaceEditText(const QString& text) {
        clickIntoEditBox();
        w->E_Text->selectAll();
        QTest::keyClick(w->E_Text, Qt::Key_Delete);
        type(w->E_Text, text);
    }
    void search(const QString& text) {
        // Clearing changes the search text. As SearchWalksTheMatchesInListOrder shows, that resets
        // the search position to 0 and empties the edit box before the new term is typed.
        w->E_Suche->clear();
        type(w->E_Suche, text);
        w->P_Suchen->click();
    }
    // Reads the editor's own working copy of the table, not ws.flash(). Tests compare both to tell
    // a store in the editor from a write into the flash image.
    Bytes entryAt(std::size_t k) const { return w->textList()->entry(k); }

    test::ScriptedPlatform platform;
    Workspace ws;
    synth::Sample sample;
    // Zero until loadTexts or loadSample sets it for the loaded version.
    std::size_t tableOffset = 0;
    std::unique_ptr<TF4_Texte> w;
    // Incremented by the help callback given to the window.
    int helpShown = 0;
};

}  // namespace

// Checks each widget's object name and tooltip against the table. The caption is only compared
// where one is given and the widget is a QAbstractButton; qobject_cast yields nullptr for the line
// edits and the group box, which skips them.
TEST_F(TextEditorTest, LayoutNamesCaptionsAndHints) {
    loadSample();
    open();
    struct Case {
        QWidget* widget;
        const char* name;
        const char* caption;  // nullptr: none to check
        const char* hint;
    };
    const Case cases[] = {
        {w->E_Suche, "E_Suche", nullptr, "Zu suchender Text"},
        {w->P_Suchen, "P_Suchen", "Text suchen", "Sucht einen Text in der Liste"},
        {w->S_Hilfe, "S_Hilfe", "HILFE", "Zeigt die Hilfe zum Texteditor (F1)."},
        {w->Panel3, "Panel3", "Texte speichern", "Speichert die Liste der Texte in eine Datei."},
        {w->P_Texte_laden, "P_Texte_laden", "Texte laden",
         "Lädt eine Textdatei (eine Zeile je Text, wie „Texte speichern“ sie schreibt) in die Liste; übernommen wird "
         "erst mit „Texte übernehmen“."},
        {w->RG_UeberLaenge, "RG_UeberLaenge", nullptr, ""},
        {w->E_Text, "E_Text", nullptr, "Neuer Text"},
        {w->Panel1, "Panel1", "Text eintragen", "Übernimmt den aktuellen Text."},
        {w->BB_Abbruch, "BB_Abbruch", "Änderungen verwerfen", "Verwirft die Änderungen."},
        {w->BB_OK, "BB_OK", "Texte übernehmen", "Übernimmt die geänderten Texte."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->objectName(), QString::fromUtf8(c.name));
        EXPECT_EQ(c.widget->toolTip(), QString::fromUtf8(c.hint));
        if (auto* b = qobject_cast<QAbstractButton*>(c.widget); b && c.caption) {
            EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
        }
    }
    EXPECT_EQ(w->RG_UeberLaenge->title(), QStringLiteral("Überlange Texte"));
    EXPECT_EQ(w->RB_erlauben->text(), QStringLiteral("erlauben"));
    EXPECT_EQ(w->RB_sperren->text(), QStringLiteral("sperren"));
    // An equal y places the two radio buttons side by side in one row rather than stacked.
    EXPECT_EQ(w->RB_erlauben->y(), w->RB_sperren->y());  // two columns
    EXPECT_EQ(w->E_Suche->maxLength(), 50);
    EXPECT_EQ(w->netCaption->text(), QStringLiteral("Länge aktuell:"));
    EXPECT_EQ(w->grossCaption->text(), QStringLiteral("Überlänge max:"));
    EXPECT_EQ(w->LB_Texte->selectionMode(), QAbstractItemView::SingleSelection);
    // QFontInfo reports the font actually resolved on this system, so this checks that a
    // fixed-pitch font was really found, not just requested.
    EXPECT_TRUE(QFontInfo(w->LB_Texte->font()).fixedPitch());
    EXPECT_EQ(w->LB_Texte->font().pixelSize(), 13);

    w->S_Hilfe->click();
    EXPECT_EQ(helpShown, 1);
}

// On opening, each row shows fromAnsi(rowText(entry)), the first row is selected and its text
// fills the edit box. Under the default mode Sperren, the box's maxLength equals that entry's net
// length.
TEST_F(TextEditorTest, OpeningShowsTheCountAndTheFirstText) {
    loadSample();
    open();
    // The label holds the count of rows, which equals the sample's entry count.
    const std::size_t count = sample.textEntries.size();
    EXPECT_EQ(w->P_AnzahlTexte->text(), QString::number(count) + QStringLiteral(" Texte geladen"));
    ASSERT_EQ(w->LB_Texte->count(), static_cast<int>(count));
    for (std::size_t k = 0; k < count; ++k)
        ASSERT_EQ(w->LB_Texte->item(static_cast<int>(k))->text(), fromAnsi(rowText(sample.textEntries[k]))) << k;
    EXPECT_EQ(w->LB_Texte->currentRow(), 0);
    EXPECT_EQ(w->P_Text_gewaehlt->text(), QStringLiteral("Text Nr: 1"));
    EXPECT_EQ(w->E_Text->text(), w->LB_Texte->item(0)->text());
    EXPECT_EQ(w->L_netto->text(), QString::number(netLength(sample.textEntries[0])));
    EXPECT_EQ(w->L_brutto->text(), QString::number(grossLength(sample.textEntries[0])));
    EXPECT_EQ(w->overlongMode(), OverlongMode::Sperren);
    EXPECT_EQ(w->E_Text->maxLength(), netLength(sample.textEntries[0]));
    // After opening, the keyboard focus is on the list, not on the edit box.
    EXPECT_EQ(w->focusWidget(), w->LB_Texte);

    // A second opening resets row, search and mode, but not the editing state: the edit box
    // then stays empty.
    clickRow(7);
    search(QStringLiteral("e"));
    w->RB_erlauben->click();
    w->LB_TexteDblClick();
    ASSERT_TRUE(w->editing());
    // This second FormShow runs on the same window object, so anything it does not reset is still
    // visible to the checks below.
    open();
    EXPECT_EQ(w->currentText(), 0);
    EXPECT_EQ(w->searchPosition(), 0);
    EXPECT_EQ(w->LB_Texte->currentRow(), 0);
    EXPECT_EQ(w->overlongMode(), OverlongMode::Sperren);
    EXPECT_TRUE(w->E_Suche->text().isEmpty());
    EXPECT_TRUE(w->editing());
    EXPECT_TRUE(w->E_Text->text().isEmpty());
    EXPECT_EQ(w->P_Text_gewaehlt->text(), QStringLiteral("Text Nr: 1"));
}

// Every case is one entry of one table. The panel shows the single worst finding for the selected
// row. "both" holds an unknown special byte and a control byte and still shows the control
// message, so control bytes rank above unknown specials. The colour for "OK" is the application's
// Button colour.
TEST_F(TextEditorTest, WarningPanelShowsTheWorstFinding) {
    struct Case {
        const char* name;
        Bytes entry;
        const char* text;
        QColor colour;
    };
    // Taken from the application palette before any window exists, as the colour the panel should
    // show when nothing is found.
    const QColor normal = QApplication::palette().color(QPalette::Button);
    const Case cases[] = {
        {"plain", {0x41, 0x42, 0x43, 0x00}, "OK", normal},
        {"control byte", {0x41, 0x42, 0x01, 0x43, 0x00, 0xFF, 0xFF, 0xFF}, "Steuerzeichen im Text", QColor(255, 0, 0)},
        {"second 0x00", {0x41, 0x42, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, "Steuerzeichen im Text", QColor(255, 0, 0)},
        {"unknown special", {0x41, 0xF0, 0x00, 0xFF}, "nicht erkanntes Sonderzeichen im Text", QColor(0, 128, 0)},
        {"both", {0x41, 0xF0, 0x01, 0x00}, "Steuerzeichen im Text", QColor(255, 0, 0)},
    };
    std::vector<Bytes> entries;
    for (const Case& c : cases) entries.push_back(c.entry);
    loadTexts(entries);
    open();
    // One row per case; the kNonText bytes after them add none.
    ASSERT_EQ(w->LB_Texte->count(), static_cast<int>(std::size(cases)));
    // Row 1 holds 0x01 between B and C and is listed as "ABC", so control bytes are left out of
    // the row text. Row 3 shows byte 0xF0 as ð.
    EXPECT_EQ(w->LB_Texte->item(1)->text(), QStringLiteral("ABC"));
    EXPECT_EQ(w->LB_Texte->item(3)->text(), QStringLiteral("Að"));
    for (int k = 0; k < static_cast<int>(std::size(cases)); ++k) {
        SCOPED_TRACE(cases[k].name);
        clickRow(k);
        EXPECT_EQ(w->currentText(), k);
        EXPECT_EQ(w->P_Warnung->text(), QString::fromUtf8(cases[k].text));
        EXPECT_EQ(background(w->P_Warnung), cases[k].colour);
    }
    // Row 1 is 41 42 01 43 00 FF FF FF. Gross 7 is its 8 bytes less the one terminator. Net 3
    // counts the shown characters A, B and C before the terminator, leaving out the 0x01.
    clickRow(1);
    EXPECT_EQ(w->L_netto->text(), QStringLiteral("3"));
    EXPECT_EQ(w->L_brutto->text(), QStringLiteral("7"));
}

// In the list, Down moves the selection and loads the row's text, and Return enters the editing
// state and moves focus to the edit box. A single click on a row leaves that state, and a
// double-click enters it again.
TEST_F(TextEditorTest, ListAndEditBoxSwitchTheEditingState) {
    loadTexts({{0x41, 0x42, 0x43, 0x00}, {0x44, 0x45, 0x46, 0x00}, {0x47, 0x48, 0x00, 0xFF}});
    open();
    QTest::keyClick(w->LB_Texte, Qt::Key_Down);
    EXPECT_EQ(w->currentText(), 1);
    EXPECT_EQ(w->E_Text->text(), QStringLiteral("DEF"));

    QTest::keyClick(w->LB_Texte, Qt::Key_Return);  // Enter in the list
    EXPECT_TRUE(w->editing());
    EXPECT_EQ(w->focusWidget(), w->E_Text);

    clickRow(2);
    EXPECT_FALSE(w->editing());
    EXPECT_EQ(w->E_Text->text(), QStringLiteral("GH"));
    const QListWidget* list = w->LB_Texte;
    // A real mouse double-click on row 2's centre, which takes the same path a user does, unlike
    // the direct slot call in the opening test.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_TRUE(w->editing());
    EXPECT_EQ(w->focusWidget(), w->E_Text);

    // While editing, the mode switch keeps the typed text; selecting the row again drops it.
    replaceEditText(QStringLiteral("X"));
    w->RB_erlauben->click();
    EXPECT_EQ(w->E_Text->text(), QStringLiteral("X"));
    EXPECT_EQ(w->E_Text->maxLength(), 3);
    EXPECT_EQ(w->focusWidget(), w->E_Text);
    // Clicking the row again drops the typed text and sets the mode back to Sperren. The limit
    // falls back to the net length 2 of "GH".
    clickRow(2);
    EXPECT_EQ(w->overlongMode(), OverlongMode::Sperren);
    EXPECT_FALSE(w->editing());
    EXPECT_EQ(w->E_Text->text(), QStringLiteral("GH"));
    EXPECT_EQ(w->E_Text->maxLength(), 2);

    clickIntoEditBox();
    EXPECT_TRUE(w->editing());
}

// A store from the edit box, by Enter or by Panel1, rewrites the entry in the editor's copy at its
// original size and padded with 0xFF. It updates the row and leaves the editing state with focus
// back on the list. ws.flash() is untouched until "Texte übernehmen".
TEST_F(TextEditorTest, StoringByEnterOrButton) {
    loadTexts({{0x41, 0x42, 0x43, 0x44, 0x45, 0x00, 0xFF, 0xFF}, {0x41, 0x42, 0x01, 0x43, 0x44, 0x00, 0xFF, 0xFF}});
    open();
    const Bytes flashBefore = ws.flash();

    replaceEditText(QStringLiteral("A"));
    QTest::keyClick(w->E_Text, Qt::Key_Return);  // swallowed: no beep, nothing inserted
    EXPECT_EQ(platform.beeps, 0);
    // The 8-byte entry "ABCDE" followed by 00 FF FF becomes 41 00 followed by six 0xFF: the same
    // size, with the terminator moved up after the new text.
    EXPECT_EQ(entryAt(0), (Bytes{0x41, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(w->LB_Texte->item(0)->text(), QStringLiteral("A"));
    EXPECT_FALSE(w->editing());
    EXPECT_EQ(w->focusWidget(), w->LB_Texte);
    EXPECT_EQ(ws.flash(), flashBefore);  // only the editor's copy changed

    // In "sperren" the control byte keeps its place.
    clickRow(1);
    replaceEditText(QStringLiteral("WXYZ"));
    w->Panel1->click();
    EXPECT_EQ(entryAt(1), (Bytes{0x57, 0x58, 0x01, 0x59, 0x5A, 0x00, 0xFF, 0xFF}));
    EXPECT_EQ(w->LB_Texte->item(1)->text(), QStringLiteral("WXYZ"));
    EXPECT_FALSE(w->editing());
}

TEST_F(TextEditorTest, TwoStoresInARowNeverGrowTheEntry) {
    // Net length 5; after storing "A" the entry holds one character in "sperren".
    const Bytes original = {0x41, 0x42, 0x43, 0x44, 0x45, 0x00, 0xFF, 0xFF};
    // The second entry is there to show that the store into entry 0 never spills into its
    // neighbour.
    loadTexts({original, {0x5A, 0x00}});
    open();
    replaceEditText(QStringLiteral("A"));
    QTest::keyClick(w->E_Text, Qt::Key_Return);
    // The stored entry now has one character before its terminator, so both its net length and the
    // Sperren limit drop to 1.
    EXPECT_EQ(w->L_netto->text(), QStringLiteral("1"));
    EXPECT_EQ(w->E_Text->maxLength(), 1);

    replaceEditText(QStringLiteral("XYZW"));
    // Typing four characters against a limit of 1 keeps only "X". The entry stays 8 bytes with the
    // terminator after one character.
    EXPECT_EQ(w->E_Text->text(), QStringLiteral("X"));
    QTest::keyClick(w->E_Text, Qt::Key_Return);
    EXPECT_EQ(entryAt(0), (Bytes{0x58, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(entryAt(1), (Bytes{0x5A, 0x00}));

    // "erlauben" gives back the whole gross length, never more.
    w->RB_erlauben->click();
    // The entry is still 8 bytes, so "erlauben" offers its gross length 7 again, even after the
    // two short stores.
    EXPECT_EQ(w->E_Text->maxLength(), 7);
    replaceEditText(QStringLiteral("ABCDEFGHI"));
    EXPECT_EQ(w->E_Text->text(), QStringLiteral("ABCDEFG"));
    w->Panel1->click();
    // Seven characters and the terminator fill all 8 bytes with no 0xFF left. The nine typed
    // characters were cut to seven by the box, so no message appears.
    EXPECT_EQ(entryAt(0), (Bytes{0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x00}));
    EXPECT_TRUE(platform.messages.empty());
}

// Switching from "erlauben" back to "sperren" cuts a longer text to the net length and puts the
// cursor at its end. For "ABCDE" against net 3, the box keeps "ABC" with the cursor at 3.
TEST_F(TextEditorTest, SperrenCutsWhatIsLongerThanTheText) {
    loadTexts({{0x41, 0x42, 0x43, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}});
    open();
    w->RB_erlauben->click();
    replaceEditText(QStringLiteral("ABCDE"));
    EXPECT_EQ(w->E_Text->text(), QStringLiteral("ABCDE"));
    w->RB_sperren->click();
    EXPECT_EQ(w->E_Text->text(), QStringLiteral("ABC"));
    EXPECT_EQ(w->E_Text->maxLength(), 3);
    EXPECT_EQ(w->E_Text->cursorPosition(), 3);
    // A shorter text survives the switch unchanged.
    replaceEditText(QStringLiteral("Z"));
    w->RB_erlauben->click();
    w->RB_sperren->click();
    EXPECT_EQ(w->E_Text->text(), QStringLiteral("Z"));
}

// Each refused character beeps once and leaves the box as it was; each accepted one is appended
// with no beep. The box starts as "ab" in a six-character entry, so the limit never interferes.
TEST_F(TextEditorTest, EditBoxRefusesCharactersTheUnitWouldNotShowAsTyped) {
    loadTexts({{0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x00, 0xFF}});
    open();
    replaceEditText(QStringLiteral("ab"));
    struct Case {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"€", false},  // would read back as á
        {"ã", false},  // would read back as O
        {"ÿ", false},  // the filler byte
        {"→", false},  // not in Windows-1252
        {"ð", true},   // an unknown device byte, shown unchanged
        {"ä", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString before = w->E_Text->text();
        const int beeps = platform.beeps;
        type(w->E_Text, QString::fromUtf8(c.typed));
        EXPECT_EQ(w->E_Text->text(), c.accepted ? before + QString::fromUtf8(c.typed) : before);
        EXPECT_EQ(platform.beeps, beeps + (c.accepted ? 0 : 1));
    }
    // Pasting is held to the same rule: the whole paste is refused.
    w->E_Text->insert(QStringLiteral("x€"));
    EXPECT_EQ(w->E_Text->text(), QStringLiteral("abðä"));
    QTest::keyClick(w->E_Text, Qt::Key_Return);
    // The four typed characters go in as 61 62 F0 91, so the box's ð becomes byte 0xF0 and ä
    // becomes 0x91. The terminator and 0xFF padding keep the entry at 8 bytes.
    EXPECT_EQ(entryAt(0), (Bytes{0x61, 0x62, 0xF0, 0x91, 0x00, 0xFF, 0xFF, 0xFF}));
}

// The search matches without regard to case, so "ort" hits rows 0, 2 and 4 in list order. Row 1 is
// selected before typing, yet the first hit is row 0: changing the search text starts the next
// search from row 0. After each hit, searchPosition is the row after it.
TEST_F(TextEditorTest, SearchWalksTheMatchesInListOrder) {
    loadTexts({{0x4F, 0x52, 0x54, 0x00},                                // ORT
               {0x5A, 0x49, 0x45, 0x4C, 0x00, 0xFF, 0xFF, 0xFF},        // ZIEL
               {0x4F, 0x72, 0x74, 0x00},                                // Ort
               {0x57, 0x45, 0x47, 0x00},                                // WEG
               {0x5A, 0x75, 0x6D, 0x20, 0x4F, 0x52, 0x54, 0x00}});      // Zum ORT
    open();
    QTest::keyClick(w->LB_Texte, Qt::Key_Down);
    const OverlongMode mode = OverlongMode::Erlauben;
    // Mode and editing are set before searching so that each hit can be shown to keep them.
    w->RB_erlauben->click();
    clickIntoEditBox();
    type(w->E_Suche, QStringLiteral("ort"));
    for (const int expected : {0, 2, 4}) {
        SCOPED_TRACE(expected);
        // Return in the search box runs the search and is not passed on.
        QTest::keyClick(w->E_Suche, Qt::Key_Return);  // swallowed, searches
        EXPECT_EQ(w->currentText(), expected);
        EXPECT_EQ(w->LB_Texte->currentRow(), expected);
        EXPECT_EQ(w->E_Text->text(), w->LB_Texte->item(expected)->text());
        EXPECT_EQ(w->P_Text_gewaehlt->text(), QStringLiteral("Text Nr: ") + QString::number(expected + 1));
        EXPECT_EQ(w->searchPosition(), expected + 1);
        EXPECT_EQ(w->overlongMode(), mode);  // a hit keeps the mode and the editing state
        EXPECT_TRUE(w->editing());
        EXPECT_EQ(w->E_Suche->text(), QStringLiteral("ort"));
    }
    EXPECT_EQ(platform.beeps, 0);
    // Taken while the box is in its normal state, to compare with after the red is cleared.
    const QColor normal = background(w->E_Suche);

    // No wrap-around: the fourth search beeps and turns the box red, and so does the fifth.
    w->P_Suchen->click();
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(background(w->E_Suche), QColor(255, 0, 0));
    EXPECT_EQ(w->currentText(), 4);
    w->P_Suchen->click();
    EXPECT_EQ(platform.beeps, 2);

    // Changing the search text empties the edit box, starts at row 0 again and clears the red.
    QTest::keyClick(w->E_Suche, Qt::Key_Backspace);
    EXPECT_EQ(background(w->E_Suche), normal);
    EXPECT_EQ(w->searchPosition(), 0);
    EXPECT_TRUE(w->E_Text->text().isEmpty());
    type(w->E_Suche, QStringLiteral("t"));
    w->P_Suchen->click();
    EXPECT_EQ(w->currentText(), 0);

    // An empty search beeps and changes nothing.
    w->E_Suche->clear();
    w->P_Suchen->click();
    EXPECT_EQ(platform.beeps, 3);
    EXPECT_EQ(w->currentText(), 0);
    EXPECT_NE(background(w->E_Suche), QColor(255, 0, 0));
}

// Case folding covers the umlaut pair, so "für" finds the device Ü in row 1 and the device ü in
// row 2. "é" finds only row 4 and not the capital in row 3, so é and É are not folded together.
TEST_F(TextEditorTest, SearchFoldsLettersAndUmlautsOnly) {
    loadTexts({{0x57, 0x45, 0x47, 0x00},                          // WEG
               {0x46, 0xD9, 0x52, 0x00},                          // FÜR (device Ü)
               {0x66, 0x99, 0x72, 0x00},                          // für (device ü)
               {0xC2, 0x43, 0x52, 0x41, 0x4E, 0x00, 0xFF, 0xFF},  // ÉCRAN
               {0x82, 0x63, 0x72, 0x61, 0x6E, 0x00, 0xFF, 0xFF}}); // écran
    open();
    // The term is typed in two calls. Each key event goes through the same path either way, so the
    // box ends up as "für".
    type(w->E_Suche, QStringLiteral("fü"));
    type(w->E_Suche, QStringLiteral("r"));
    w->P_Suchen->click();
    EXPECT_EQ(w->currentText(), 1);
    w->P_Suchen->click();
    EXPECT_EQ(w->currentText(), 2);

    w->E_Suche->clear();
    type(w->E_Suche, QStringLiteral("é"));
    w->P_Suchen->click();
    EXPECT_EQ(w->currentText(), 4);  // only the row with é
    w->P_Suchen->click();
    // The beep is the search after the only é row, which finds nothing more.
    EXPECT_EQ(platform.beeps, 1);

    // A character outside Windows-1252 finds nothing.
    w->E_Suche->clear();
    type(w->E_Suche, QStringLiteral("→"));
    w->P_Suchen->click();
    EXPECT_EQ(platform.beeps, 2);
}

// Typing a search empties the edit box. Each of the three store routes then beeps and refuses, so
// entry 3, its row and the undo history stay as they were. Escape then closes without a question,
// since nothing was stored.
TEST_F(TextEditorTest, ASearchNeverErasesAText) {
    loadSample();
    open();
    const Bytes before = ws.flash();
    clickRow(3);
    const QString third = w->LB_Texte->item(3)->text();
    const Bytes entry3 = entryAt(3);

    // Typing a search empties the edit box; storing that box would erase text 4.
    type(w->E_Suche, QStringLiteral("zzz"));
    ASSERT_TRUE(w->E_Text->text().isEmpty());
    for (const auto& store : std::initializer_list<std::function<void()>>{
             [&] { w->Panel1->click(); },
             [&] { QTest::keyClick(w->E_Text, Qt::Key_Return); },
             [&] {
                 clickIntoEditBox();
                 QTest::keyClick(w->E_Text, Qt::Key_Return);
             }}) {
        const int beeps = platform.beeps;
        // Each route runs from the state the previous one left, and each must add exactly one
        // beep.
        store();
        EXPECT_EQ(platform.beeps, beeps + 1);
        EXPECT_EQ(entryAt(3), entry3);
        EXPECT_EQ(w->LB_Texte->item(3)->text(), third);
        EXPECT_FALSE(w->session()->canUndo());
    }
    // Nothing was stored: closing asks nothing and writes nothing.
    QTest::keyClick(w->LB_Texte, Qt::Key_Escape);
    EXPECT_TRUE(platform.discardQuestions.empty());
    // With nothing stored, Escape rejects at once and the flash image stays byte-equal.
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(ws.flash(), before);

    // What the user types into the box after the search is stored as ever.
    open();
    clickRow(3);
    type(w->E_Suche, QStringLiteral("zzz"));
    clickIntoEditBox();
    type(w->E_Text, QStringLiteral("Q"));
    QTest::keyClick(w->E_Text, Qt::Key_Return);
    EXPECT_EQ(w->LB_Texte->item(3)->text(), QStringLiteral("Q"));
}

// Two stores give two undo steps. Ctrl+Z and Ctrl+Y in the list step back and forth one store at a
// time, and the edit box follows the current row's text. "Texte übernehmen" writes whatever state
// the steps left.
TEST_F(TextEditorTest, UndoRedoAndFindFromTheKeyboard) {
    loadSample();
    open();
    const QString third = w->LB_Texte->item(3)->text();
    const QString fifth = w->LB_Texte->item(5)->text();
    clickRow(3);
    replaceEditText(QStringLiteral("Q"));
    QTest::keyClick(w->E_Text, Qt::Key_Return);
    clickRow(5);
    replaceEditText(QStringLiteral("R"));
    QTest::keyClick(w->E_Text, Qt::Key_Return);
    const Bytes entry5 = entryAt(5);
    ASSERT_EQ(w->LB_Texte->item(5)->text(), QStringLiteral("R"));

    // In the list, Ctrl+Z takes back one store at a time and Ctrl+Y brings it again.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->LB_Texte->setFocus();
    QTest::keyClick(w->LB_Texte, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->LB_Texte->item(5)->text(), fifth);
    EXPECT_EQ(w->E_Text->text(), w->LB_Texte->item(w->currentText())->text());
    QTest::keyClick(w->LB_Texte, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->LB_Texte->item(3)->text(), third);
    EXPECT_FALSE(w->session()->canUndo());
    const int beeps = platform.beeps;
    // Undoing with no step left beeps and changes nothing.
    QTest::keyClick(w->LB_Texte, Qt::Key_Z, Qt::ControlModifier);  // nothing left
    EXPECT_EQ(platform.beeps, beeps + 1);
    QTest::keyClick(w->LB_Texte, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(w->LB_Texte, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(w->LB_Texte->item(3)->text(), QStringLiteral("Q"));
    EXPECT_EQ(w->LB_Texte->item(5)->text(), QStringLiteral("R"));
    // Redo gives back the very bytes the store produced, not just the same row text.
    EXPECT_EQ(entryAt(5), entry5);

    // "Texte übernehmen" writes what the steps left.
    QTest::keyClick(w->LB_Texte, Qt::Key_Z, Qt::ControlModifier);
    w->BB_OK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // The reopen reads the table from the flash image, so rows 3 and 5 show what the accept wrote.
    open();
    EXPECT_EQ(w->LB_Texte->item(3)->text(), QStringLiteral("Q"));
    EXPECT_EQ(w->LB_Texte->item(5)->text(), fifth);
    // A new opening starts without steps.
    EXPECT_FALSE(w->session()->canUndo());

    // Ctrl+F goes to the search box from anywhere in the window.
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Ctrl+F is sent from both the list and the edit box, and focus must move to the search box
    // each time.
    for (QWidget* from : std::initializer_list<QWidget*>{w->LB_Texte, w->E_Text}) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(w->E_Suche->hasFocus());
    }
}

// Four runs: a change either stored or only typed, and a "discard" answer of no or yes. Escape
// asks the same single question in each run. "No" keeps the window, its result and the typed text;
// "yes" hides it as Rejected. The flash image never changes.
TEST_F(TextEditorTest, EscapeAndClosingAskBeforeTextsAreLost) {
    loadSample();
    const Bytes before = ws.flash();
    enum class Change { Stored, TypedOnly };
    for (const Change change : {Change::Stored, Change::TypedOnly}) {
        for (const bool discard : {false, true}) {
            // Numbers the runs 0 to 3 so a failure names its combination.
            SCOPED_TRACE(static_cast<int>(change) * 2 + discard);
            open();
            w->show();
            // -1 is no QDialog result code, so an unchanged -1 proves that refusing the question
            // did not end the dialog.
            w->setResult(-1);
            clickRow(3);
            replaceEditText(QStringLiteral("Q"));
            if (change == Change::Stored) QTest::keyClick(w->E_Text, Qt::Key_Return);
            platform.discardQuestions.clear();
            platform.discardAnswers = {discard};
            // After the Return store, focus is on the list (see StoringByEnterOrButton); without
            // it, focus is still in the edit box. Escape is sent to whichever widget holds focus.
            QTest::keyClick(change == Change::Stored ? static_cast<QWidget*>(w->LB_Texte) : w->E_Text, Qt::Key_Escape);
            ASSERT_EQ(platform.discardQuestions.size(), 1u);
            EXPECT_EQ(platform.discardQuestions[0],
                      "Die geänderten Texte wurden noch nicht übernommen. Sollen die Änderungen verworfen werden?");
            EXPECT_EQ(w->isVisible(), !discard);
            EXPECT_EQ(w->result(), discard ? QDialog::Rejected : -1);
            if (!discard) {
                // Kept as it was; the window's close button asks the same.
                EXPECT_EQ(w->E_Text->text(), QStringLiteral("Q"));
                // The window's own close asks the same question again; this time the answer is
                // yes.
                platform.discardAnswers = {true};
                w->close();
                EXPECT_EQ(platform.discardQuestions.size(), 2u);
                EXPECT_FALSE(w->isVisible());
            }
            EXPECT_EQ(ws.flash(), before);
        }
    }
    // "Änderungen verwerfen" says what it does and asks nothing.
    open();
    w->show();
    clickRow(3);
    replaceEditText(QStringLiteral("Q"));
    QTest::keyClick(w->E_Text, Qt::Key_Return);
    platform.discardQuestions.clear();
    // Even with a stored change pending, this button rejects without asking.
    w->BB_Abbruch->click();
    EXPECT_TRUE(platform.discardQuestions.empty());
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

// A store followed by "Änderungen verwerfen" leaves the flash image byte-equal. On the next
// opening the editor shows the old row again, rebuilt from the flash rather than from its dropped
// copy.
TEST_F(TextEditorTest, StoreThenCancelLeavesTheFlashImageAndReopensWithTheOldText) {
    loadSample();
    open();
    const Bytes before = ws.flash();
    const QString old = w->LB_Texte->item(3)->text();
    clickRow(3);
    replaceEditText(QStringLiteral("Q"));
    w->Panel1->click();
    ASSERT_EQ(w->LB_Texte->item(3)->text(), QStringLiteral("Q"));
    w->BB_Abbruch->click();
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(ws.flash(), before);
    open();
    EXPECT_EQ(w->LB_Texte->item(3)->text(), old);
}

// Accepting without a store leaves the flash image byte-equal. After two stores, only those two
// entries differ: each keeps its original size, with "Öl" and the terminator in front and 0xFF
// after.
TEST_F(TextEditorTest, AcceptWritesExactlyTheStoredEntries) {
    loadSample();
    open();
    const Bytes before = ws.flash();
    // Opening and accepting without a store changes nothing.
    w->BB_OK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(ws.flash(), before);

    open();
    // Both rows must have room for two characters under Sperren, or the box would cut "Öl"; the
    // final row check at the end shows the full text was kept.
    const std::vector<int> changed = {2, 40};
    for (const int k : changed) {
        clickRow(k);
        replaceEditText(QStringLiteral("Öl"));
        QTest::keyClick(w->E_Text, Qt::Key_Return);
    }
    w->BB_OK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);

    Bytes expected = before;
    // Walks the sample's entries from the table start, adding each entry's size. For example,
    // entry 2 begins at tableOffset + size(entry 0) + size(entry 1).
    std::size_t at = tableOffset;
    for (std::size_t k = 0; k < sample.textEntries.size(); ++k) {
        const Bytes& original = sample.textEntries[k];
        if (std::find(changed.begin(), changed.end(), static_cast<int>(k)) != changed.end()) {
            Bytes stored(original.size(), 0xFF);
            // Control bytes in front of the third byte would keep their place in "sperren".
            ASSERT_TRUE(std::none_of(original.begin(), original.begin() + 2, isControlByte));
            // The bytes for "Öl": 0xD7 for Ö, then 'l', then the terminator.
            stored[0] = 0xD7;  // Ö
            stored[1] = 'l';
            stored[2] = 0x00;
            std::copy(stored.begin(), stored.end(), expected.begin() + static_cast<std::ptrdiff_t>(at));
        }
        at += original.size();
    }
    EXPECT_EQ(ws.flash(), expected);
    open();
    EXPECT_EQ(w->LB_Texte->item(40)->text(), QStringLiteral("Öl"));
}

// A workspace reload under the open editor puts a version-9 sample in place of the version-3 one
// its copy came from. The accept is then refused with one message: the window stays open, and the
// flash image and workspace history are untouched.
TEST_F(TextEditorTest, AcceptRefusedForAnotherFileTellsWhyAndChangesNothing) {
    loadSample(3);
    open();
    replaceEditText(QStringLiteral("Öl"));
    QTest::keyClick(w->E_Text, Qt::Key_Return);
    // Another release with its text table elsewhere is loaded under the open editor.
    loadSample(9);
    // Taken after the reload, so it is the version-9 image the refused accept must leave alone.
    const Bytes before = ws.flash();
    platform.messages.clear();
    w->BB_OK->click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0], "Die Texte passen nicht mehr zur geladenen Datei und werden nicht übernommen.");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ws.flash(), before);
    EXPECT_FALSE(ws.history().canUndo());
}

// 1200 rows alternate between "Ok" entries and entries A 01 0x91. Row 1 is stored as "ß" first.
// The export must give one line per row, each ending in CR LF, and nothing after the last one.
TEST_F(TextEditorTest, ExportWritesEveryRowWithCrLf) {
    std::vector<Bytes> entries;
    for (int i = 0; i < 1200; ++i) entries.push_back(i % 2 ? Bytes{0x41, 0x01, 0x91, 0x00} : Bytes{0x4F, 0x6B, 0x00, 0xFF});
    loadTexts(entries, 5);
    open();
    ASSERT_EQ(w->LB_Texte->count(), 1200);
    clickRow(1);
    replaceEditText(QStringLiteral("ß"));
    w->Panel1->click();

    TempDir dir;
    const std::string path = dir.file("texte.TXT");
    // The target file already exists, so the check below also shows that a save replaces its
    // contents.
    writeFile(path, Bytes{'a', 'l', 't'});
    platform.answerSave(path);
    w->Panel3->click();
    ASSERT_EQ(platform.saveRequests.size(), 1u);
    // Both the filter and the default extension are passed to the scripted save dialog.
    EXPECT_EQ(platform.saveRequests[0].filter, "Text-Dateien (*.TXT)|*.TXT");
    EXPECT_EQ(platform.saveRequests[0].defaultExtension, "TXT");
    const Bytes file = readFile(path);
    std::size_t lines = 0, pos = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
        // Every '\n' must follow a '\r', and the line is what lies between the previous line end
        // and that '\r'. ASSERT_GT also makes sure the '\r' belongs to the current line.
        if (file[i] != '\n') continue;
        ASSERT_GT(i, pos);
        ASSERT_EQ(file[i - 1], '\r') << i;
        const Bytes line(file.begin() + static_cast<std::ptrdiff_t>(pos), file.begin() + static_cast<std::ptrdiff_t>(i - 1));
        // The line written for row 1 is byte 0xDF. The other odd rows drop their 0x01 and write
        // device 0x91 as 0xE4, and the even rows are "Ok".
        const Bytes expectedLine = lines == 1 ? Bytes{0xDF} : lines % 2 ? Bytes{0x41, 0xE4} : Bytes{0x4F, 0x6B};
        ASSERT_EQ(line, expectedLine) << lines;
        pos = i + 1;
        ++lines;
    }
    EXPECT_EQ(lines, 1200u);
    // The file ends exactly after the last CR LF.
    EXPECT_EQ(pos, file.size());

    // Cancelled: nothing written. Unwritable: the system's reason, the old file stays.
    writeFile(path, Bytes{'a', 'l', 't'});
    // No save answer is queued, so this request is taken as cancelled and the file keeps "alt".
    w->Panel3->click();
    EXPECT_EQ(readFile(path), (Bytes{'a', 'l', 't'}));
    // The directory "fehlt" does not exist, so the write fails. The message starts with the fixed
    // prefix followed by the system's reason, and no file is created.
    platform.answerSave(dir.file("fehlt/texte.TXT"));
    w->Panel3->click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].rfind("Die Datei kann nicht geschrieben werden:\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("fehlt/texte.TXT")));
}

// Storing an empty text into the only entry is refused with a message that names the empty table.
// The entry and its row stay as they were, and the editor stays in the editing state.
TEST_F(TextEditorTest, AStoreTheTableCouldNotTakeIsRefusedWithAMessage) {
    // Emptying the only text would leave a table without texts.
    loadTexts({{0x41, 0x42, 0x00, 0xFF}});
    open();
    replaceEditText(QString());
    QTest::keyClick(w->E_Text, Qt::Key_Return);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].find("keine Texte"), std::string::npos) << platform.messages[0];
    EXPECT_EQ(entryAt(0), (Bytes{0x41, 0x42, 0x00, 0xFF}));
    EXPECT_EQ(w->LB_Texte->item(0)->text(), QStringLiteral("AB"));
    EXPECT_TRUE(w->editing());
}

TEST_F(TextEditorTest, LoadedTextsGoIntoTheListMarkedWithAReport) {
    loadTexts({{0x48, 0x61, 0x75, 0x73, 0x00, 0xFF, 0xFF, 0xFF},
               {0x41, 0x01, 0x42, 0x00},
               {0x53, 0x74, 0x72, 0x61, 0x8D, 0x65, 0x00, 0xFF},
               {0x45, 0x6E, 0x64, 0x65, 0x00, 0xFF, 0xFF, 0xFF}});
    open();
    const Bytes flash = ws.flash();
    const QColor plain = w->LB_Texte->item(0)->background().color();
    TempDir dir;
    const std::string path = dir.file("texte.txt");
    // Text 1 too long, text 3 changed, text 4 with a character the unit shows as another.
    writeFile(path, Bytes{'H', 'a', 'u', 's', 'b', 'o', 'o', 't', '\n', 'A', 'B', '\n', 'G', 'r', 0xFC, 0xDF, '\n',
                          'E', 0x80, '\n'});
    platform.answerOpen(path);
    w->P_Texte_laden->click();
    ASSERT_EQ(platform.openRequests.size(), 1u);
    EXPECT_EQ(platform.openRequests[0].filter, "Text-Dateien (*.TXT *.TSV)|*.TXT;*.TSV");
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(ws.flash(), flash);  // into the list, not the flash image

    EXPECT_EQ(w->LB_Texte->item(2)->text(), QStringLiteral("Grüß"));
    // The edit box keeps the text of the current row 0, "Haus", since that row was refused.
    EXPECT_EQ(w->E_Text->text(), QStringLiteral("Haus"));  // the current text as it is now
    const QColor imported = w->LB_Texte->item(2)->background().color();
    const QColor refused = w->LB_Texte->item(0)->background().color();
    EXPECT_NE(imported, plain);
    EXPECT_NE(refused, plain);
    EXPECT_NE(imported, refused);
    EXPECT_EQ(w->LB_Texte->item(3)->background().color(), refused);
    EXPECT_EQ(w->LB_Texte->item(1)->background().color(), plain);

    TextImportReport* report = w->importReport();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    EXPECT_TRUE(report->summaryLabel->text().contains(QStringLiteral("„texte.txt“: 1 Text übernommen, 2 abgelehnt.")));
    ASSERT_EQ(report->reportList->count(), 2);
    EXPECT_TRUE(report->reportList->item(0)->text().startsWith(QStringLiteral("Text Nr. 1: Der Text ist um 4 Zeichen zu lang")));
    EXPECT_TRUE(report->reportList->item(1)->text().startsWith(QStringLiteral("Text Nr. 4: An Stelle 2")));

    // Double-clicking a line selects that text for editing; fixing it marks it changed.
    QListWidget* lines = report->reportList;
    // A real double-click starts with a click.
    const QPoint line2 = lines->visualItemRect(lines->item(1)).center();
    // The first click of a double-click must not select anything: the current text stays 0.
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, line2);
    EXPECT_EQ(w->currentText(), 0);
    QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, line2);
    EXPECT_EQ(w->currentText(), 3);
    EXPECT_EQ(w->LB_Texte->currentRow(), 3);
    EXPECT_TRUE(w->editing());
    EXPECT_EQ(w->E_Text->text(), QStringLiteral("Ende"));
    w->E_Text->selectAll();
    type(w->E_Text, QStringLiteral("Ziel"));
    QTest::keyClick(w->E_Text, Qt::Key_Return);
    // Storing a text by hand for a refused row gives it the imported colour and marks only its
    // report line.
    EXPECT_EQ(w->LB_Texte->item(3)->background().color(), imported);
    EXPECT_TRUE(lines->item(1)->text().endsWith(QStringLiteral("Von Hand eingetragen.")));
    EXPECT_FALSE(lines->item(0)->text().endsWith(QStringLiteral("Von Hand eingetragen.")));

    w->BB_OK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(report->isVisible());
    Bytes expected = flash;
    // Offsets from the entry sizes 8, 4, 8 and 8: row 2 starts at tableOffset + 12 and row 3 at
    // tableOffset + 20. Row 2 gets ü as 0x99 and ß as 0x8D; rows 0 and 1 stay as they were.
    const Bytes gruss = {0x47, 0x72, 0x99, 0x8D, 0x00, 0xFF, 0xFF, 0xFF}, ziel = {0x5A, 0x69, 0x65, 0x6C, 0x00, 0xFF, 0xFF, 0xFF};
    std::copy(gruss.begin(), gruss.end(), expected.begin() + static_cast<std::ptrdiff_t>(tableOffset + 12));
    std::copy(ziel.begin(), ziel.end(), expected.begin() + static_cast<std::ptrdiff_t>(tableOffset + 20));
    EXPECT_EQ(ws.flash(), expected);
}

// A load is judged against the mode set at that moment. "Hausbau" has 7 characters against net 4
// and gross 7: Sperren refuses it, with a report line pointing to "erlauben". Under "erlauben" the
// same file fills all 8 bytes and the new report is empty.
TEST_F(TextEditorTest, LoadingFollowsTheOverlongChoiceOfTheMoment) {
    loadTexts({{0x48, 0x61, 0x75, 0x73, 0x00, 0xFF, 0xFF, 0xFF}, {0x45, 0x6E, 0x64, 0x65, 0x00}});
    open();
    TempDir dir;
    writeFile(dir.file("x.TXT"), Bytes{'H', 'a', 'u', 's', 'b', 'a', 'u', '\n', 'E', 'n', 'd', 'e', '\n'});
    platform.answerOpen(dir.file("x.TXT"));
    w->P_Texte_laden->click();
    EXPECT_EQ(w->LB_Texte->item(0)->text(), QStringLiteral("Haus"));
    ASSERT_EQ(w->importReport()->reportList->count(), 1);
    EXPECT_TRUE(w->importReport()->reportList->item(0)->text().contains(QStringLiteral("sperren; mit „erlauben“ bis zu 7")));

    w->RB_erlauben->click();
    platform.answerOpen(dir.file("x.TXT"));
    w->P_Texte_laden->click();
    EXPECT_EQ(w->LB_Texte->item(0)->text(), QStringLiteral("Hausbau"));
    // Seven characters plus the terminator take the entry's full 8 bytes.
    EXPECT_EQ(entryAt(0), (Bytes{0x48, 0x61, 0x75, 0x73, 0x62, 0x61, 0x75, 0x00}));
    EXPECT_EQ(w->importReport()->reportList->count(), 0);
}

// The file's first line is valid UTF-8, but the lone 0xD6 in the second line is not. The editor
// then asks whether to read the whole file as Windows-1252, naming the file and the byte. With no
// answer queued, the load is cancelled with no message, no change and no report.
TEST_F(TextEditorTest, AFileThatIsUtf8ButForAFewBytesIsReadAsWindows1252OnlyWhenChosen) {
    loadTexts({{0x48, 0x61, 0x75, 0x73, 0x00, 0xFF, 0xFF, 0xFF}, {0x45, 0x6E, 0x64, 0x65, 0x00, 0xFF}});
    open();
    const Bytes entry0 = entryAt(0), entry1 = entryAt(1);
    TempDir dir;
    // "Hä" in UTF-8, then "Öl" with a stray Windows-1252 byte.
    writeFile(dir.file("x.TXT"), Bytes{'H', 0xC3, 0xA4, '\n', 0xD6, 'l', '\n'});

    platform.answerOpen(dir.file("x.TXT"));
    w->P_Texte_laden->click();  // the question is answered "Abbrechen"
    ASSERT_EQ(platform.confirmQuestions.size(), 1u);
    EXPECT_NE(platform.confirmQuestions[0].find("x.TXT"), std::string::npos) << platform.confirmQuestions[0];
    EXPECT_NE(platform.confirmQuestions[0].find("0xD6"), std::string::npos) << platform.confirmQuestions[0];
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(w->LB_Texte->item(0)->text(), QStringLiteral("Haus"));
    EXPECT_EQ(w->LB_Texte->item(1)->text(), QStringLiteral("Ende"));
    EXPECT_EQ(w->importReport(), nullptr);
    EXPECT_EQ(entryAt(0), entry0);
    EXPECT_EQ(entryAt(1), entry1);

    platform.confirmAnswers.push_back(true);
    platform.answerOpen(dir.file("x.TXT"));
    w->P_Texte_laden->click();
    EXPECT_EQ(platform.confirmQuestions.size(), 2u);
    EXPECT_TRUE(platform.messages.empty());
    // Read as Windows-1252 throughout, as chosen: the UTF-8 pair is no "ä" then.
    EXPECT_EQ(w->LB_Texte->item(1)->text(), QStringLiteral("Öl"));
    EXPECT_NE(w->LB_Texte->item(0)->text(), QStringLiteral("Hä"));
    ASSERT_NE(w->importReport(), nullptr);
}

// A stored "Hof" is pending in row 0 before each failed load. Too many lines, binary bytes and an
// empty file each give one message and leave rows, colours and the stored entry as they were, with
// no report.
TEST_F(TextEditorTest, ARefusedOrCancelledFileChangesNothing) {
    loadTexts({{0x48, 0x61, 0x75, 0x73, 0x00, 0xFF, 0xFF, 0xFF}, {0x45, 0x6E, 0x64, 0x65, 0x00}});
    open();
    replaceEditText(QStringLiteral("Hof"));
    w->Panel1->click();
    const QColor plain = w->LB_Texte->item(1)->background().color();
    const Bytes entry0 = entryAt(0);
    TempDir dir;
    const std::pair<Bytes, const char*> files[] = {
        {Bytes{'A', '\n', 'B', '\n', 'C', '\n'}, "Die Textdatei hat 3 Zeilen, die geladene Datei hat 2 Texte"},
        {Bytes{0x89, 'P', 'N', 'G', 0x00, 0x1A}, "Die Datei ist keine Textdatei"},
        {Bytes{}, "Die Textdatei ist leer."},
    };
    for (const auto& [bytes, message] : files) {
        platform.messages.clear();
        writeFile(dir.file("x.TXT"), bytes);
        platform.answerOpen(dir.file("x.TXT"));
        w->P_Texte_laden->click();
        // Each file gives exactly one message, matched by the text it must contain.
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_NE(platform.messages[0].find(message), std::string::npos) << platform.messages[0];
        EXPECT_EQ(entryAt(0), entry0);
        EXPECT_EQ(w->LB_Texte->item(0)->text(), QStringLiteral("Hof"));
        EXPECT_EQ(w->LB_Texte->item(1)->text(), QStringLiteral("Ende"));
        EXPECT_EQ(w->LB_Texte->item(1)->background().color(), plain);
        EXPECT_EQ(w->importReport(), nullptr);
    }
    platform.messages.clear();
    // No open answer is queued, so this request is cancelled without a message; a missing file
    // then gives the one message counted below.
    w->P_Texte_laden->click();  // cancelled
    platform.answerOpen(dir.file("fehlt.TXT"));
    w->P_Texte_laden->click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].rfind("Die Textdatei kann nicht gelesen werden: ", 0), 0u);
    EXPECT_EQ(entryAt(0), entry0);

    // "Änderungen verwerfen" after a load throws it all away.
    writeFile(dir.file("y.TXT"), Bytes{'H', 'o', 'f', '\n', 'Z', 'i', 'e', 'l', '\n'});
    platform.answerOpen(dir.file("y.TXT"));
    const Bytes flash = ws.flash();
    // A good load fills row 1 with "Ziel". "Änderungen verwerfen" must then drop it, together with
    // the earlier "Hof" store, and hide the report.
    w->P_Texte_laden->click();
    EXPECT_EQ(w->LB_Texte->item(1)->text(), QStringLiteral("Ziel"));
    w->BB_Abbruch->click();
    EXPECT_EQ(ws.flash(), flash);
    EXPECT_FALSE(w->importReport()->isVisible());
    open();
    // The reopen rebuilds the rows from the unchanged flash image, so both rows and the plain
    // colour return.
    EXPECT_EQ(w->LB_Texte->item(0)->text(), QStringLiteral("Haus"));
    EXPECT_EQ(w->LB_Texte->item(1)->text(), QStringLiteral("Ende"));
    EXPECT_EQ(w->LB_Texte->item(1)->background().color(), plain);
}

// --- through the main window ---

namespace {

// Runs through the real main window. The tests script each modal dialog through onModal, which
// returns the dialog's result, and check the size of shown after each main-window action.
class TextEditorRoadTest : public test::ProgramWindowsTest {
protected:
    // Queues the path for the open dialog, then calls the main window's load slot; the test stops
    // if no file is loaded afterwards.
    void load(const std::string& path) {
        platform.answerOpen(path);
        main->DNL_Datei_einlesen();
        ASSERT_TRUE(main->workspace().fileLoaded());
    }
    TF4_Texte* texte() { return windows->windows().texte; }
    // Loads the sample file a new user finds under this name pattern; returns its path.
    std::string loadSample(const QString& pattern) {
        const QDir samples(QStringLiteral(ZARVELO_SAMPLES_DIR));
        const QStringList names = samples.entryList({pattern});
        EXPECT_EQ(names.size(), 1);
        if (names.size() != 1) return {};
        const std::string path = samples.filePath(names[0]).toStdString();
        load(path);
        return path;
    }
    // Saves through the save dialog with its default colour mode; returns the file written.
    Bytes saveThroughTheSaveDialog() {
        const std::string saved = dir.file("fenster.DNL");
        onModal = [&](QDialog& dialog) {
            auto* save = dynamic_cast<TF9_Speichern*>(&dialog);
            if (!save) return int(QDialog::Rejected);
            platform.answerSave(saved);
            save->BB_speichereDatei->click();
            return save->result();
        };
        main->ui().S_speichere_DNL_file->click();
        return readFile(saved);
    }
    // zarvelo-cli import-texts into a file of its own; its standard output (German, as the
    // windows here), or nothing on failure.
    std::optional<QByteArray> importTexts(const std::string& dnl, const std::string& texts, const std::string& out,
                                          const QStringList& extra = {}) {
        // Runs import-texts with German output plus any extra arguments, such as --partial.
        QProcess cli;
        cli.start(QStringLiteral(ZARVELO_CLI_PATH), QStringList{QStringLiteral("import-texts"), QString::fromStdString(dnl),
                                                                QString::fromStdString(texts), QString::fromStdString(out),
                                                                QStringLiteral("--lang"), QStringLiteral("de")} +
                                                        extra);
        // A run that takes over 60 s or exits non-zero is recorded as a failure with its standard
        // error, and gives nullopt.
        if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
            ADD_FAILURE() << cli.readAllStandardError().toStdString();
            return std::nullopt;
        }
        return cli.readAllStandardOutput().trimmed();
    }
};

}  // namespace

// Overwrites the end marker after the version-6 text table with 0x41 bytes, so the table has no
// end. Both the S_Texte button and the extebearbeiten1 menu action then show no dialog, give one
// message each with a fixed prefix, and leave the flash untouched.
TEST_F(TextEditorRoadTest, UnreadableTextTableOpensNoEditor) {
    Workspace broken;
    ASSERT_TRUE(broken.loadBytes(synth::makeSample({.version = 6}).dnl, "x").ok());
    Bytes damaged = broken.flash();
    const auto from = damaged.begin() + firmwareVersion(6).textTableOffset;
    // The search starts at the table offset, so any earlier marker-like bytes in the flash are
    // left alone.
    const auto marker = std::search(from, damaged.end(), kTextEndMarker.begin(), kTextEndMarker.end());
    ASSERT_NE(marker, damaged.end());
    std::fill_n(marker, kTextEndMarker.size(), 0x41);
    const std::string path = dir.file("kaputt.DNL");
    writeFile(path, synth::withFlash(broken.dnl(), damaged));
    load(path);
    const Bytes flash = main->workspace().flash();
    platform.messages.clear();

    main->ui().S_Texte->click();
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].rfind("Die Texte dieser Datei können nicht bearbeitet werden: ", 0), 0u)
        << platform.messages[0];
    EXPECT_EQ(main->workspace().flash(), flash);
    main->ui().extebearbeiten1->trigger();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(platform.messages.size(), 2u);
}

// Finds a text by search in the sample, stores a new text, accepts and saves through the save
// dialog. Reloading shows the new text. The command line tool's set-text on the same sample and
// row must then give a byte-identical file that differs from the sample.
TEST_F(TextEditorRoadTest, ChangedTextSavedThroughTheWindowsEqualsTheCommandLineTool) {
    // A sample as a new user opens it.
    const QStringList samples = QDir(QStringLiteral(ZARVELO_SAMPLES_DIR)).entryList({QStringLiteral("Beispiel_04_*.DNL")});
    ASSERT_EQ(samples.size(), 1);
    const std::string samplePath = QDir(QStringLiteral(ZARVELO_SAMPLES_DIR)).filePath(samples[0]).toStdString();
    load(samplePath);

    // Find a text, change it, accept.
    int changed = -1;
    const QString newText = QStringLiteral("Grüße");
    onModal = [&](QDialog& dialog) {
        EXPECT_EQ(&dialog, static_cast<QDialog*>(texte()));
        TF4_Texte* t = texte();
        // A search for the lower-case "tankst" must land on a row containing "Tankstelle", since
        // the search ignores case.
        type(t->E_Suche, QStringLiteral("tankst"));
        QTest::keyClick(t->E_Suche, Qt::Key_Return);
        changed = t->currentText();
        EXPECT_TRUE(t->LB_Texte->item(changed)->text().contains(QStringLiteral("Tankstelle")));
        // Clicking the box enters the editing state before the old text is selected and replaced.
        QTest::mouseClick(t->E_Text, Qt::LeftButton);
        t->E_Text->selectAll();
        type(t->E_Text, newText);
        QTest::keyClick(t->E_Text, Qt::Key_Return);
        t->BB_OK->click();
        return t->result();
    };
    main->ui().S_Texte->click();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_GE(changed, 0);

    // Save through the save dialog with its default colour mode.
    const std::string saved = dir.file("geaendert.DNL");
    onModal = [&](QDialog& dialog) {
        auto* save = dynamic_cast<TF9_Speichern*>(&dialog);
        EXPECT_NE(save, nullptr);
        if (!save) return int(QDialog::Rejected);
        platform.answerSave(saved);
        save->BB_speichereDatei->click();
        return save->result();
    };
    main->ui().S_speichere_DNL_file->click();
    ASSERT_EQ(shown.size(), 2u);

    // Load it again: the editor shows the new text.
    load(saved);
    QString shownText;
    // Reads the row after reloading the saved file, then cancels so nothing more changes.
    onModal = [&](QDialog&) {
        shownText = texte()->LB_Texte->item(changed)->text();
        texte()->BB_Abbruch->click();
        return texte()->result();
    };
    main->ui().S_Texte->click();
    EXPECT_EQ(shownText, newText);

    // The same change made by the command line tool gives the same file, byte for byte.
    const std::string cliOut = dir.file("cli.DNL");
    QProcess setText;
    // set-text numbers texts from 1, as the editor's "Text Nr:" label does, so row changed is
    // passed as changed + 1.
    setText.start(QStringLiteral(ZARVELO_CLI_PATH),
                  {QStringLiteral("set-text"), QString::fromStdString(samplePath), QString::number(changed + 1),
                   QString::fromStdString(cliOut), QStringLiteral("--text"), newText});
    ASSERT_TRUE(setText.waitForFinished(60000));
    ASSERT_EQ(setText.exitCode(), 0) << setText.readAllStandardError().toStdString();
    const Bytes fromWindows = readFile(saved);
    const Bytes fromCli = readFile(cliOut);
    ASSERT_FALSE(fromWindows.empty());
    EXPECT_TRUE(fromWindows == fromCli);
    EXPECT_FALSE(fromWindows == readFile(samplePath));
}

// Exports, changes three plain rows (one of them to 300 characters), loads the file back and
// accepts, then saves. The result must match import-texts --partial on the same changed file: two
// texts taken, one refused.
TEST_F(TextEditorRoadTest, LoadedTextsSavedThroughTheWindowsEqualImportTextsPartial) {
    const std::string samplePath = loadSample(QStringLiteral("Beispiel_07_*.DNL"));
    ASSERT_FALSE(samplePath.empty());

    // Export through "Texte speichern", change three lines (one too long), load them back.
    const std::string exported = dir.file("texte.TXT");
    const std::string changed = dir.file("geaendert.TXT");
    std::size_t tooLong = 0;
    QStringList report;
    onModal = [&](QDialog&) {
        TF4_Texte* t = texte();
        platform.answerSave(exported);
        t->Panel3->click();
        const Bytes text = readFile(exported);
        // Splitting on '\n' alone leaves the '\r' on each line and an empty last piece after the
        // final line end, hence textCount + 1 pieces.
        QList<QByteArray> lines = QByteArray(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size())).split('\n');
        EXPECT_EQ(lines.size(), static_cast<qsizetype>(t->textList()->textCount()) + 1);
        std::vector<std::size_t> plain;
        // Picks the first three rows with at least four characters and no warning. "Grüß" then
        // fits under Sperren, and no control byte keeps a slot.
        for (std::size_t k = 0; k < t->textList()->textCount() && plain.size() < 3; ++k)
            if (netLength(t->textList()->entry(k)) >= 4 && classifyText(t->textList()->entry(k)) == TextWarning::None)
                plain.push_back(k);
        lines[static_cast<qsizetype>(plain[0])] = "Weg\r";
        // "Grüß" written as Windows-1252 bytes, with the '\r' kept so the line ending matches the
        // export.
        lines[static_cast<qsizetype>(plain[1])] = "Gr\xFC\xDF\r";
        tooLong = plain[2];
        // 300 characters are more than the entry can hold, so this line is refused; the report's
        // one line names it as text tooLong + 1.
        lines[static_cast<qsizetype>(tooLong)] = QByteArray(300, 'x') + '\r';
        const QByteArray file = lines.join('\n');
        writeFile(changed, Bytes(file.begin(), file.end()));
        platform.answerOpen(changed);
        t->P_Texte_laden->click();
        for (int i = 0; i < t->importReport()->reportList->count(); ++i) report << t->importReport()->reportList->item(i)->text();
        t->BB_OK->click();
        return t->result();
    };
    main->ui().S_Texte->click();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(report.size(), 1);
    EXPECT_TRUE(report[0].startsWith(QStringLiteral("Text Nr. %1: Der Text ist um ").arg(tooLong + 1))) << report[0].toStdString();

    const Bytes fromWindows = saveThroughTheSaveDialog();
    const std::string cliOut = dir.file("cli.DNL");
    const std::optional<QByteArray> cliReport = importTexts(samplePath, changed, cliOut, {QStringLiteral("--partial")});
    ASSERT_TRUE(cliReport);
    EXPECT_TRUE(cliReport->endsWith("2 Texte übernommen, 1 abgelehnt."));
    ASSERT_FALSE(fromWindows.empty());
    EXPECT_TRUE(fromWindows == readFile(cliOut));
    EXPECT_FALSE(fromWindows == readFile(samplePath));
}

// The exported line list is edited in two copies. lines goes to the editor, with its five too-long
// texts. finalLines records what should end up in the flash image: the fifteen accepted edits plus
// the two hand fixes, with the other three refused rows left as exported.
TEST_F(TextEditorRoadTest, TranslatorsRoundTripWithHandFixesEqualsTheCommandLineTool) {
    // Export, change twenty texts (five too long), load them back, read the report, fix two
    // of the refused texts by hand, accept, save: the file equals import-texts of the final texts.
    const std::string samplePath = loadSample(QStringLiteral("Beispiel_10_*.DNL"));
    ASSERT_FALSE(samplePath.empty());

    const std::string exported = dir.file("texte.TXT"), changed = dir.file("uebersetzt.TXT"), final = dir.file("final.TXT");
    QStringList report;
    onModal = [&](QDialog&) -> int {
        TF4_Texte* t = texte();
        platform.answerSave(exported);
        t->Panel3->click();
        const Bytes text = readFile(exported);
        QList<QByteArray> lines = QByteArray(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size())).split('\n');
        // Drops the empty piece after the file's last '\n'; it is added back when the files are
        // joined.
        lines.removeLast();
        QList<QByteArray> finalLines = lines;
        std::vector<std::size_t> refused;
        int edits = 0;
        // Every seventh row is tried, skipping rows under three characters or with a warning,
        // until twenty are edited.
        for (std::size_t k = 0; k < t->textList()->textCount() && edits < 20; k += 7) {
            const Bytes& e = t->textList()->entry(k);
            if (netLength(e) < 3 || classifyText(e) != TextWarning::None) continue;
            const auto at = static_cast<qsizetype>(k);
            // Edits 0, 4, 8, 12 and 16 get gross length + 3 characters, too long even under
            // "erlauben".
            if (edits % 4 == 0) {  // five too long
                lines[at] = QByteArray(grossLength(e) + 3, 'L') + '\r';
                refused.push_back(k);
            } else {
                // Byte 0xDC followed by the edit's number, cut to net − 1 digits. With net at
                // least 3, two digits always fit: edit 13 in a net-3 row gives 0xDC "13", three
                // characters.
                lines[at] = QByteArray("\xDC") + QByteArray::number(edits).left(netLength(e) - 1) + '\r';
                finalLines[at] = lines[at];
            }
            ++edits;
        }
        EXPECT_EQ(edits, 20);
        const QByteArray changedFile = lines.join('\n') + '\n';
        writeFile(changed, Bytes(changedFile.begin(), changedFile.end()));
        platform.answerOpen(changed);
        t->P_Texte_laden->click();
        TextImportReport* r = t->importReport();
        for (int i = 0; i < r->reportList->count(); ++i) report << r->reportList->item(i)->text();
        // Fix two by hand from the report: a double-click selects the text for editing.
        for (int i = 0; i < 2; ++i) {
            // positionAt gives the row a report line refers to. The report lists refusals in row
            // order, so line i names refused[i].
            const std::size_t k = static_cast<std::size_t>(r->positionAt(i));
            EXPECT_EQ(k, refused[static_cast<std::size_t>(i)]);
            // Emits the list's double-click signal directly, with no mouse events sent.
            emit r->reportList->itemDoubleClicked(r->reportList->item(i));
            EXPECT_EQ(t->currentText(), k);
            EXPECT_TRUE(t->editing());
            t->E_Text->selectAll();
            type(t->E_Text, QStringLiteral("Fix%1").arg(i));
            QTest::keyClick(t->E_Text, Qt::Key_Return);
            finalLines[static_cast<qsizetype>(k)] = QByteArray("Fix") + QByteArray::number(i) + '\r';
        }
        const QByteArray finalFile = finalLines.join('\n') + '\n';
        writeFile(final, Bytes(finalFile.begin(), finalFile.end()));
        t->BB_OK->click();
        return t->result();
    };
    main->ui().S_Texte->click();
    ASSERT_EQ(report.size(), 5);
    for (const QString& line : report) EXPECT_TRUE(line.contains(QStringLiteral("zu lang"))) << line.toStdString();

    const Bytes fromWindows = saveThroughTheSaveDialog();
    const std::string cliOut = dir.file("cli.DNL");
    // The final file changes 17 rows; the three unfixed refused rows keep their exported text,
    // which matches the sample. So the tool reports 17 taken and none refused, and its output must
    // equal the file saved through the windows, byte for byte.
    EXPECT_EQ(importTexts(samplePath, final, cliOut), std::optional<QByteArray>("17 Texte übernommen, 0 abgelehnt."));
    ASSERT_FALSE(fromWindows.empty());
    EXPECT_TRUE(fromWindows == readFile(cliOut));
}
