// The secondary windows, driven directly through their widgets and slots.

#include "workspace/workspace.hpp"
#include "message_text.hpp"
#include "flash/firmware_versions.hpp"
#include "flash/messages.hpp"
#include "scripted_platform.hpp"
#include "synthetic_firmware.hpp"
#include "test_files.hpp"
#include "ui/help_pages.hpp"
#include "ui/main_window.hpp"
#include "ui/program_windows.hpp"
#include "ui/resources_init.hpp"
#include "ui/qt_platform.hpp"
#include "ui/tf10_farbpalette.hpp"
#include "ui/tf2_farbeditor.hpp"
#include "ui/tf3_startbild.hpp"
#include "ui/tf4_texte.hpp"
#include "ui/tf5_versionsinfo.hpp"
#include "ui/tf6_unterstuetzt.hpp"
#include "ui/tf7_haupthilfe.hpp"
#include "ui/tf8_startinfo.hpp"
#include "ui/tf9_speichern.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace zarvelo;
using test::TempDir;
using test::readFile;
namespace fs = std::filesystem;

namespace {

// Builds a synthetic sample of the given firmware version and loads its DNL bytes under a fixed
// path. The save dialog test later expects that path as the proposed file name. A failed load is
// recorded with EXPECT rather than ASSERT, so the calling test still runs on whatever workspace
// comes back.
Workspace loadedWorkspace(int version = 3) {
    Workspace ws;
    const Status outcome = ws.loadBytes(synth::makeSample({.version = version}).dnl, "/daten/V2DG2322.DNL");
    EXPECT_TRUE(outcome.ok()) << outcome.message();
    return ws;
}

// Reads 256 RGB triples, 768 (0x300) bytes, starting at offset. The day palette starts at
// paletteOffset and the night palette 0x300 after it, so tests call this at P and P + 0x300. Entry
// 2, for example, lies at offset + 6..8. The caller must keep offset + 768 within the flash image,
// because nothing here checks the bounds.
Palette paletteAt(const Bytes& flash, std::size_t offset) {
    Palette p;
    for (std::size_t i = 0; i < 256; ++i) p[i] = {flash[offset + 3 * i], flash[offset + 3 * i + 1], flash[offset + 3 * i + 2]};
    return p;
}

// Compares only the common length of the two images, so a difference in size alone yields an empty
// list. Callers that care about size must compare it separately.
std::vector<std::size_t> differingOffsets(const Bytes& a, const Bytes& b) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) out.push_back(i);
    return out;
}

// Turns the model's colour into a QColor so widget palettes can be compared with it.
QColor qcolor(Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace

// --- colour editor ---

TEST(ColourEditor, OkWritesThreeBytesIntoThePaletteOfTheShownView) {
    // dayView picks which palette copy the editor changes, and index picks the entry within that
    // copy.
    struct Case {
        bool dayView;
        int index;
    };
    // The cases cover the first and last entry of the night copy, the last of the day copy and one
    // entry in between. Entry 255 writes the last triple of a 768-byte block.
    for (const Case c : {Case{true, 17}, Case{false, 0}, Case{false, 255}, Case{true, 255}}) {
        SCOPED_TRACE(testing::Message() << "day " << c.dayView << " index " << c.index);
        Workspace ws = loadedWorkspace();
        const Bytes before = ws.flash();
        // The start of the day palette in the flash image; the night palette follows 0x300 bytes
        // later.
        const std::size_t P = ws.paletteOffset();
        // The copy that is not edited is kept so the test can show that an edit never spills into
        // it.
        const Palette otherBefore = c.dayView ? ws.nightPalette() : ws.dayPalette();

        test::ScriptedPlatform platform;
        TF2_Farbeditor editor(ws, platform);
        // setEditedColour must come before FormShow, which fills the sliders, value labels and
        // caption from the colour set here.
        editor.setEditedColour(c.index, ws.palette(c.dayView)[static_cast<std::size_t>(c.index)], c.dayView);
        editor.FormShow();
        // The caption shows the index exactly as given, so entry 0 reads "Farbe Nr: 0".
        EXPECT_EQ(editor.L_Farbe->text(), QStringLiteral("Farbe Nr: %1").arg(c.index));
        // Values no firmware palette of the factory holds, so every byte changes.
        editor.T_rot->setValue(201);
        editor.T_gruen->setValue(7);
        editor.T_blau->setValue(99);
        // The value labels follow each slider at once on setValue, without showing the window or
        // running events.
        EXPECT_EQ(editor.L_rot->text(), "201");
        EXPECT_EQ(editor.L_gruen->text(), "7");
        EXPECT_EQ(editor.L_blau->text(), "99");
        // BitBtn1 is the dialog's OK button.
        editor.BitBtn1->click();

        EXPECT_EQ(editor.result(), QDialog::Accepted);
        // Worked example: the night view at index 255 gives P + 0x300 + 765, which is the last of
        // the night palette's 768 bytes.
        const std::size_t at = P + (c.dayView ? 0 : 0x300) + 3 * static_cast<std::size_t>(c.index);
        // Exactly three offsets differ. The write touches no byte outside the edited triple, in
        // either palette or anywhere else in the flash image.
        EXPECT_EQ(differingOffsets(before, ws.flash()), (std::vector<std::size_t>{at, at + 1, at + 2}));
        EXPECT_EQ(ws.flash()[at], 201);
        EXPECT_EQ(ws.flash()[at + 1], 7);
        EXPECT_EQ(ws.flash()[at + 2], 99);
        // The copies are re-read from the flash image: the edited one changed, the other did not.
        EXPECT_EQ(ws.palette(c.dayView)[static_cast<std::size_t>(c.index)], (Rgb{201, 7, 99}));
        // The other view's palette must still equal the copy saved before the edit.
        EXPECT_EQ(c.dayView ? ws.nightPalette() : ws.dayPalette(), otherBefore);
    }
}

// OK is clicked on a colour that was never changed, so it must leave the flash image byte for byte
// as it was loaded.
TEST(ColourEditor, OkWithoutMovingASliderLeavesTheFlashImageAsItWas) {
    Workspace ws = loadedWorkspace();
    const Bytes before = ws.flash();
    test::ScriptedPlatform platform;
    TF2_Farbeditor editor(ws, platform);
    editor.setEditedColour(40, ws.dayPalette()[40], true);
    editor.FormShow();
    // Before any slider moves, the editor reports exactly the colour it was given.
    EXPECT_EQ(editor.editedColour(), ws.dayPalette()[40]);
    editor.BitBtn1->click();
    EXPECT_EQ(ws.flash(), before);
}

// The start image's colour count depends only on the day palette. Giving one used entry the day
// colour of another therefore merges them in the day view, while the same edit made in the night
// view leaves the count as it was.
TEST(ColourEditor, MergingTwoDayColoursLowersTheColourCountOnlyInTheDayView) {
    for (const bool dayView : {true, false}) {
        SCOPED_TRACE(dayView);
        Workspace ws = loadedWorkspace();
        std::vector<int> used;
        for (int i = 0; i < 256; ++i)
            if (ws.startImagePixelCounts()[static_cast<std::size_t>(i)] > 0) used.push_back(i);
        // A merge needs two used entries.
        ASSERT_GE(used.size(), 2u);
        const int countBefore = ws.startImageColourCount();

        // Give the second used entry the day colour of the first one.
        const Rgb target = ws.dayPalette()[static_cast<std::size_t>(used[0])];
        test::ScriptedPlatform platform;
        TF2_Farbeditor editor(ws, platform);
        editor.setEditedColour(used[1], ws.palette(dayView)[static_cast<std::size_t>(used[1])], dayView);
        editor.FormShow();
        editor.T_rot->setValue(target.r);
        editor.T_gruen->setValue(target.g);
        editor.T_blau->setValue(target.b);
        editor.BitBtn1->click();
        // Worked example: five used entries with distinct day colours count 5, and after the merge
        // they count 4. In the night view the count stays 5.
        EXPECT_EQ(ws.startImageColourCount(), dayView ? countBefore - 1 : countBefore);
    }
}

// "Abbrechen", and "OK" without a loaded file (the refusal is shown): the dialog closes
// rejected and nothing changes.
TEST(ColourEditor, CancelOrARefusedWriteChangesNothing) {
    // messages holds the platform messages the case must produce, and is empty when nothing may be
    // shown.
    struct Case {
        const char* name;
        bool loaded;
        std::vector<std::string> messages;
    };
    // An empty Workspace has no file, so OK is refused and the NoFileLoaded text is shown through
    // the platform.
    for (const Case& c : {Case{"cancel", true, {}}, Case{"no file", false, {messageText(FlashMessage::NoFileLoaded)}}}) {
        SCOPED_TRACE(c.name);
        // The "no file" case runs on a default-constructed workspace with nothing loaded.
        Workspace ws = c.loaded ? loadedWorkspace() : Workspace();
        const Bytes before = ws.flash();
        const Palette day = ws.dayPalette(), night = ws.nightPalette();
        const auto counts = ws.startImagePixelCounts();
        test::ScriptedPlatform platform;
        TF2_Farbeditor editor(ws, platform);
        editor.setEditedColour(3, ws.nightPalette()[3], false);
        editor.FormShow();
        // XOR with 0x80 flips the top bit, so the slider surely moves away from the current value;
        // 30, for example, becomes 158.
        editor.T_rot->setValue(ws.nightPalette()[3].r ^ 0x80);
        editor.T_blau->setValue(ws.nightPalette()[3].b ^ 0x80);
        (c.loaded ? editor.BitBtn2 : editor.BitBtn1)->click();
        EXPECT_EQ(platform.messages, c.messages);
        // Even a refused OK closes the dialog as Rejected, not Accepted.
        EXPECT_EQ(editor.result(), QDialog::Rejected);
        EXPECT_EQ(ws.flash(), before);
        EXPECT_EQ(ws.dayPalette(), day);
        EXPECT_EQ(ws.nightPalette(), night);
        EXPECT_EQ(ws.startImagePixelCounts(), counts);
        // Neither road leaves an undo step behind.
        EXPECT_EQ(ws.history().nextUndo(), nullptr);
    }
}

// The caption's background is the edited colour and its text is black or white, whichever stays
// readable. White and yellow take black text, and navy takes white text.
TEST(ColourEditor, CaptionKeepsLegibleOnTheEditedColour) {
    Workspace ws;
    test::ScriptedPlatform platform;
    TF2_Farbeditor editor(ws, platform);
    struct Case {
        Rgb colour;
        QColor text;
    };
    for (const Case c : {Case{{255, 255, 255}, Qt::black}, Case{{0, 0, 128}, Qt::white}, Case{{255, 255, 0}, Qt::black}}) {
        // The same editor is reused for every case; each FormShow repaints from the colour set
        // just before it.
        editor.setEditedColour(1, c.colour, true);
        editor.FormShow();
        EXPECT_EQ(editor.L_Farbe->palette().color(QPalette::Window), qcolor(c.colour));
        EXPECT_EQ(editor.L_Farbe->palette().color(QPalette::WindowText), c.text);
    }
    // Each value label stands on its channel alone.
    editor.setEditedColour(1, {10, 20, 30}, true);
    editor.FormShow();
    // For {10, 20, 30} each label shows only its own channel, so red reads (10, 0, 0).
    EXPECT_EQ(editor.L_rot->palette().color(QPalette::Window), QColor(10, 0, 0));
    EXPECT_EQ(editor.L_gruen->palette().color(QPalette::Window), QColor(0, 20, 0));
    EXPECT_EQ(editor.L_blau->palette().color(QPalette::Window), QColor(0, 0, 30));
}

// --- save dialog ---

TEST(SaveDialog, EachColourModeWritesTheRebuiltFileWithItsPalettes) {
    // The button is fetched through a function because a new dialog is built in each iteration,
    // and a widget pointer from one iteration would not belong to the next.
    struct Case {
        ColourMode mode;
        QAbstractButton* (*button)(TF9_Speichern&);
    };
    const Case cases[] = {
        {ColourMode::Normal, [](TF9_Speichern& d) -> QAbstractButton* { return d.RB_Normal; }},
        {ColourMode::AlwaysDay, [](TF9_Speichern& d) -> QAbstractButton* { return d.RB_ImmerTag; }},
        {ColourMode::Swap, [](TF9_Speichern& d) -> QAbstractButton* { return d.RB_Vertauschen; }},
        {ColourMode::AlwaysNight, [](TF9_Speichern& d) -> QAbstractButton* { return d.RB_ImmerNacht; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TempDir dir;
        // A version 2 sample is used; the assertion below requires that its day and night palettes
        // differ, otherwise the modes could not be told apart.
        Workspace ws = loadedWorkspace(2);
        const std::size_t P = ws.paletteOffset();
        const Palette day = paletteAt(ws.flash(), P), night = paletteAt(ws.flash(), P + 0x300);
        ASSERT_NE(day, night);

        test::ScriptedPlatform platform;
        // Scripts the path the file dialog hands back for this save.
        platform.answerSave(dir.file("NEU.DNL"));
        TF9_Speichern dialog(ws, platform);
        // Clicking the radio button is what sets colourMode; the check just after confirms it.
        c.button(dialog)->click();
        EXPECT_EQ(dialog.colourMode(), c.mode);
        // The save button asks for a file name, rebuilds the file with the chosen palettes and
        // writes it.
        dialog.BB_speichereDatei->click();

        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(platform.saveRequests.size(), 1u);
        // The filter is given in the "description|pattern" form; QtPlatform::toQtFilter, tested at
        // the end of this file, converts it.
        EXPECT_EQ(platform.saveRequests[0].filter, "Navi-Flash-Dateien (*.DNL)|*.DNL");
        EXPECT_EQ(platform.saveRequests[0].defaultExtension, "DNL");
        // The file dialog proposes the path the workspace was loaded from.
        EXPECT_EQ(platform.saveRequests[0].initialName, "/daten/V2DG2322.DNL");
        EXPECT_TRUE(platform.messages.empty());

        // Normal keeps day/night, AlwaysDay gives day/day, Swap gives night/day and AlwaysNight
        // gives night/night. The two expressions below encode exactly this table.
        const Palette wantDay = c.mode == ColourMode::Swap || c.mode == ColourMode::AlwaysNight ? night : day;
        const Palette wantNight = c.mode == ColourMode::Swap || c.mode == ColourMode::AlwaysDay ? day : night;
        // The mode's palettes end up in the workspace's own flash image and palette copies, not
        // only in the written file.
        EXPECT_EQ(paletteAt(ws.flash(), P), wantDay);
        EXPECT_EQ(paletteAt(ws.flash(), P + 0x300), wantNight);
        EXPECT_EQ(ws.dayPalette(), wantDay);
        EXPECT_EQ(ws.nightPalette(), wantNight);

        // The written file is the rebuilt one, and it loads again as the same version.
        EXPECT_EQ(readFile(dir.file("NEU.DNL")), ws.dnl());
        Workspace again;
        ASSERT_TRUE(again.loadFile(dir.file("NEU.DNL")).ok());
        // Reloading recognises the same version, index 2, so the rebuild kept the file readable.
        EXPECT_EQ(again.versionIndex(), 2);
        EXPECT_EQ(paletteAt(again.flash(), P), wantDay);
        EXPECT_EQ(paletteAt(again.flash(), P + 0x300), wantNight);
        EXPECT_EQ(ws.fileName(), "/daten/V2DG2322.DNL");  // the next save proposes the loaded path again
    }
}

// Covers the two ways of cancelling: the dialog's own back button, and a file dialog that returns
// no path.
TEST(SaveDialog, CancellingChangesNothing) {
    Workspace ws = loadedWorkspace();
    const Bytes flash = ws.flash(), dnl = ws.dnl();
    test::ScriptedPlatform platform;
    TF9_Speichern dialog(ws, platform);
    // Swap is chosen first, so the test shows that picking a mode alone changes neither the flash
    // image nor the file.
    dialog.RB_Vertauschen->click();

    dialog.BB_zurueck->click();  // the dialog's own cancel: no file dialog at all
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(platform.saveRequests.empty());

    // nullopt stands for a file dialog closed without a choice.
    platform.answerSave(std::nullopt);  // the file dialog cancelled
    dialog.BB_speichereDatei->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Only the second step asked for a file, so exactly one request is recorded.
    EXPECT_EQ(platform.saveRequests.size(), 1u);
    EXPECT_EQ(ws.flash(), flash);
    EXPECT_EQ(ws.dnl(), dnl);
    EXPECT_TRUE(platform.messages.empty());
}

// Return saves whichever control holds the focus, including the back button, and Escape closes the
// dialog without asking for a file.
TEST(SaveDialog, EnterSavesFromAnyControlAndEscapeGoesBack) {
    TempDir dir;
    Workspace ws = loadedWorkspace();
    const Bytes dnl = ws.dnl();
    test::ScriptedPlatform platform;
    TF9_Speichern dialog(ws, platform);
    for (QWidget* focus : std::initializer_list<QWidget*>{dialog.BB_zurueck, dialog.RB_Vertauschen, dialog.BB_speichereDatei}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        dialog.show();
        // setResult(-1) clears the Accepted left by the previous iteration, so each check sees
        // this iteration's result.
        dialog.setResult(-1);
        dialog.RB_ImmerTag->click();
        // Each focus gets its own file name, so fs::exists proves that this very keypress wrote.
        const std::string path = dir.file(focus->objectName().toStdString() + ".DNL");
        platform.answerSave(path);
        focus->setFocus();
        // Even with BB_zurueck focused, Return leads to a save and Accepted.
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_TRUE(platform.messages.empty());

    dialog.show();
    // The number of file requests before Escape; Escape must add none.
    const std::size_t asked = platform.saveRequests.size();
    QTest::keyClick(dialog.RB_Normal, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(platform.saveRequests.size(), asked);
    EXPECT_FALSE(dialog.isVisible());
}

// The folder "fehlt" does not exist, so the write fails. The single message names the path, and
// the dialog still closes as Accepted.
TEST(SaveDialog, WriteErrorIsShownAndTheDialogStillCloses) {
    TempDir dir;
    Workspace ws = loadedWorkspace();
    test::ScriptedPlatform platform;
    platform.answerSave(dir.file("fehlt/NEU.DNL"));
    TF9_Speichern dialog(ws, platform);
    dialog.BB_speichereDatei->click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].find("fehlt/NEU.DNL"), std::string::npos) << platform.messages[0];
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The failed save creates neither the folder nor the file.
    EXPECT_FALSE(fs::exists(dir.file("fehlt/NEU.DNL")));
}

TEST(SaveDialog, ResetGoesBackToTheFirstChoice) {
    Workspace ws;
    test::ScriptedPlatform platform;
    TF9_Speichern dialog(ws, platform);
    EXPECT_EQ(dialog.colourMode(), ColourMode::Normal);
    dialog.RB_ImmerNacht->click();
    EXPECT_EQ(dialog.colourMode(), ColourMode::AlwaysNight);
    // resetColourMode sets the mode back to Normal and also updates the radio buttons to match.
    dialog.resetColourMode();
    EXPECT_EQ(dialog.colourMode(), ColourMode::Normal);
    EXPECT_TRUE(dialog.RB_Normal->isChecked());
    EXPECT_FALSE(dialog.RB_ImmerNacht->isChecked());
}

// processEvents lets the layout place the widgets before their x and y are read. Normal and "immer
// Tag" share the left column, while the other two share the right one.
TEST(SaveDialog, ColourModesStandInTwoColumns) {
    Workspace ws;
    test::ScriptedPlatform platform;
    TF9_Speichern dialog(ws, platform);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.RB_Normal->x(), dialog.RB_ImmerTag->x());
    EXPECT_EQ(dialog.RB_Vertauschen->x(), dialog.RB_ImmerNacht->x());
    EXPECT_LT(dialog.RB_Normal->x(), dialog.RB_Vertauschen->x());
    EXPECT_LT(dialog.RB_Normal->y(), dialog.RB_ImmerTag->y());
    EXPECT_EQ(dialog.RB_Normal->text(), "Normale Darstellung");
    EXPECT_EQ(dialog.RB_ImmerTag->text(), "immer Tagmodus");
    EXPECT_EQ(dialog.RB_Vertauschen->text(), "Tag / Nacht vertauschen");
    EXPECT_EQ(dialog.RB_ImmerNacht->text(), "immer Nachtmodus");
}

// --- information and help windows ---

TEST(SupportedVersions, ListsAllVersionsAlphabetically) {
    // The list holds one entry per known version, kVersionCount in all.
    TF6_unterstuetzt window;
    ASSERT_EQ(window.LB_Support->count(), kVersionCount);
    EXPECT_EQ(window.LB_Support->item(0)->text(), "Audi 1998.12 nonDX");
    EXPECT_EQ(window.LB_Support->item(kVersionCount - 1)->text(), "VW 2002.03 DX");
    for (int i = 1; i < kVersionCount; ++i)
        EXPECT_LT(window.LB_Support->item(i - 1)->text(), window.LB_Support->item(i)->text());
    // The window offers neither a close button nor a system menu.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowSystemMenuHint);
}

TEST(VersionWindow, ShowsVersionAndOpensTheAddresses) {
    test::ScriptedPlatform platform;
    TF5_VersionsINFO window(platform);
    EXPECT_EQ(window.Label2->text(), "Zarvelo");
    EXPECT_EQ(window.L_Version->text(), "V 1.37");
    EXPECT_EQ(window.L_email->text(), "autor@zarvelo.example");
    EXPECT_EQ(window.L_web->text(), "www.zarvelo.example");

    // The window is shown so the mouse clicks reach the labels.
    window.show();
    QTest::mouseClick(window.L_email, Qt::LeftButton);
    QTest::mouseClick(window.Label1, Qt::LeftButton);
    QTest::mouseClick(window.L_web, Qt::LeftButton);
    QTest::mouseClick(window.L_Version, Qt::LeftButton);  // not a link
    // Label1 and L_email open the same mail link, so it appears twice. The click on L_Version adds
    // nothing.
    EXPECT_EQ(platform.links, (std::vector<std::string>{"mailto:autor@zarvelo.example", "mailto:autor@zarvelo.example",
                                                        "https://www.zarvelo.example"}));
    // Only the link labels show a pointing hand; the window itself keeps the arrow.
    for (QLabel* label : {window.Label1, window.L_email, window.L_web}) EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(window.isVisible());
}

TEST(HelpWindow, EachPageReplacesTheOneBefore) {
    test::ScriptedPlatform platform;
    TF7_HauptHilfe help(platform);
    // loadPage returns whether the page exists.
    ASSERT_TRUE(help.loadPage("H_MAIN"));
    EXPECT_TRUE(help.RE_Hilfe->toPlainText().contains("Hauptseite:"));
    ASSERT_TRUE(help.loadPage("H_BOOT"));
    const QString text = help.RE_Hilfe->toPlainText();
    EXPECT_TRUE(text.startsWith("Zarvelo\nStartbildeditor:")) << text.left(60).toStdString();
    EXPECT_FALSE(text.contains("Hauptseite:"));
    // The product name line occurs once, so loading H_BOOT replaced the earlier text instead of
    // appending to it.
    EXPECT_EQ(text.count("Zarvelo\n"), 1);

    // An unknown page returns false, shows one message and leaves the displayed page as it was.
    EXPECT_FALSE(help.loadPage("H_NICHTDA"));
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(help.RE_Hilfe->toPlainText(), text);
}

// The editors' HILFE buttons once ran the help window's own exec(), past the modal runner:
// a window test or a scripted session hung there.
TEST(HelpWindow, EditorsOpenTheirPagesThroughTheModalRunner) {
    ensureResources();
    test::ScriptedPlatform platform;
    ProgramWindows windows(platform);
    std::vector<QString> shown;
    // Stands in for exec(): it records the help text whenever the help window is run, and returns
    // Rejected at once, so nothing blocks.
    windows.main().setModalRunner([&](QDialog& dialog) {
        if (&dialog == windows.windows().hauptHilfe) shown.push_back(windows.windows().hauptHilfe->RE_Hilfe->toPlainText());
        return int(QDialog::Rejected);
    });
    const struct {
        QAbstractButton* button;
        const char* heading;
    } cases[] = {
        {windows.windows().startbild->S_Hilfe, "Startbildeditor:"},
        {windows.windows().texte->S_Hilfe, "Texteditor:"},
    };
    for (const auto& c : cases) {
        shown.clear();
        c.button->click();
        // Exactly one modal run per click. A help window opened past the runner would leave shown
        // empty.
        ASSERT_EQ(shown.size(), 1u) << c.heading;
        EXPECT_TRUE(shown[0].contains(QString::fromUtf8(c.heading))) << shown[0].left(60).toStdString();
    }
}

TEST(HelpPages, KeepTheirTextsAsWritten) {
    struct Case {
        const char* page;
        const char* heading;  // the paragraph after the product name
        std::vector<QString> pieces;
    };
    const Case cases[] = {
        {"H_INTRO", "Achtung:", {"nicht komerziell eingesetzt oder verkauft werden."}},
        {"H_MAIN",
         "Einleitung:",
         {"Links ist die  Farbpalette mit allen 256 Farben zu sehen.", "(Licht an / aus) reagieren soll:\n- Normal wie immer\n",
          "Blaupunkt® - Navigationssysteme", "„immer Tag“", "‚Tag/Nacht Split’", "autor@zarvelo.example",
          "Wenn Ihnen das Programm gefällt, spenden Sie bitte etwas für eine guten Zweck.",
          "\nHilfe:\nHilfe:\nDie Seite, die Sie gerade lesen.\n"}},
        {"H_BOOT", "Startbildeditor:", {"Startbild:\t320 x 234 Punkte\nDSP-Logo:\t79 x   20 Punkte\n", "ganz  unten rechts"}},
        {"H_TEXT", "Texteditor:", {"die Funktion „überlange Texte“ vorgesehen."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The page's HTML is rendered into a document so the checks compare the plain text a
        // reader sees, without markup or entities.
        QTextDocument document;
        const std::optional<QString> html = helpPage(c.page);
        ASSERT_TRUE(html);
        document.setHtml(*html);
        const QString text = document.toPlainText();
        // Every page begins with the product name line followed by the heading line.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Zarvelo\n") + c.heading + "\n")) << text.left(60).toStdString();
        // Pieces are matched verbatim, including doubled spaces, tabs, typographic quotes and
        // spelling, so any rewording of a page fails here.
        for (const QString& piece : c.pieces) EXPECT_TRUE(text.contains(piece)) << piece.toStdString();
    }
}

TEST(StartNotice, ShowsTheIntroductionPage) {
    TF8_StartInfo notice;
    const QString text = notice.RichEdit1->toPlainText();
    EXPECT_TRUE(text.startsWith("Zarvelo\nAchtung:\ndie Benutzung dieses Programms erfolgt auf eigene Gefahr."));
    // The notice is read-only and takes no focus.
    EXPECT_TRUE(notice.RichEdit1->isReadOnly());
    EXPECT_EQ(notice.RichEdit1->focusPolicy(), Qt::NoFocus);
}

// --- all windows ---

TEST(SecondaryWindows, CaptionsSizesAndReadableControls) {
    Workspace ws;
    test::ScriptedPlatform platform;
    TF2_Farbeditor tf2(ws, platform);
    // The empty braces stand for the callback argument these editors take; none is needed here.
    TF3_Startbild tf3(ws, platform, {});
    TF4_Texte tf4(ws, platform, {});
    TF5_VersionsINFO tf5(platform);
    TF6_unterstuetzt tf6;
    TF7_HauptHilfe tf7(platform);
    TF8_StartInfo tf8;
    TF9_Speichern tf9(ws, platform);
    TF10_Farbpalette tf10(platform);
    // The size each window opens with in German, as it has always been: the layouts may add a
    // few pixels, not change the look. The start image editor is sized by its version (its own test).
    struct Case {
        QDialog* window;
        const char* caption;
        // A default QSize is empty, and for it the size check below is skipped.
        QSize size;  // empty: not compared
        bool resizable;
    };
    const Case cases[] = {
        {&tf2, "Zarvelo Farbeditor", {218, 227}, false},     {&tf3, "Zarvelo Startbildeditor", {}, false},
        {&tf4, "Zarvelo Texteditor", {600, 440}, true},      {&tf5, "Zarvelo Versionsinfo", {300, 221}, false},
        {&tf6, "Zarvelo unterstützte Versionen", {250, 200}, false}, {&tf7, "Zarvelo Hilfe", {610, 440}, true},
        {&tf8, "Zarvelo Info", {370, 314}, false},           {&tf9, "Zarvelo Datei speichern", {345, 150}, false},
        {&tf10, "Zarvelo Farben wählen", {440, 260}, false},
    };
    // Allows 20 pixels either way: the colour editor, 218 wide, passes anywhere from 198 to 238.
    constexpr int kSlack = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        c.window->show();
        // Events run so the layouts have set the final geometry before it is read.
        QApplication::processEvents();
        EXPECT_EQ(c.window->windowTitle(), QString::fromUtf8(c.caption));
        if (!c.size.isEmpty()) {
            EXPECT_LE(std::abs(c.window->width() - c.size.width()), kSlack) << c.window->width();
            EXPECT_LE(std::abs(c.window->height() - c.size.height()), kSlack) << c.window->height();
        }
        // A fixed window is as large as its contents; a resizable one may grow.
        EXPECT_EQ(bool(c.window->windowFlags() & Qt::WindowMaximizeButtonHint), c.resizable);
        if (!c.resizable) EXPECT_EQ(c.window->maximumSize(), c.window->size());
        else EXPECT_GT(c.window->maximumSize().width(), c.window->size().width());
        EXPECT_LE(c.window->minimumSize().width(), c.window->width());
        EXPECT_LE(c.window->minimumSize().height(), c.window->height());
        // No caption is cut off: every text fits the room its control has.
        for (QAbstractButton* button : c.window->findChildren<QAbstractButton*>()) {
            // Controls hidden within the window, for example ones a version does not use, are not
            // measured.
            if (!button->isVisibleTo(c.window)) continue;
            EXPECT_LE(button->minimumSizeHint().width(), button->width()) << button->objectName().toStdString();
            EXPECT_LE(button->minimumSizeHint().height(), button->height()) << button->objectName().toStdString();
        }
        for (QLabel* label : c.window->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || !label->isVisibleTo(c.window)) continue;
            // A word-wrapped label may take several lines, so the height its text needs at the
            // current width is compared instead of its minimum width.
            if (label->wordWrap()) {
                EXPECT_LE(label->heightForWidth(label->contentsRect().width()), label->contentsRect().height())
                    << label->objectName().toStdString();
                continue;
            }
            EXPECT_LE(label->minimumSizeHint().width(), label->width()) << label->objectName().toStdString();
            EXPECT_LE(label->minimumSizeHint().height(), label->height()) << label->objectName().toStdString();
        }
        // Each window is hidden before the next one is shown.
        c.window->hide();
    }
}

TEST(QtPlatformFilter, ConvertsDialogFiltersAndAddsTheDefaultExtension) {
    // A description that already names its pattern is kept and the pattern dropped. Several pairs
    // are joined with ";;".
    EXPECT_EQ(QtPlatform::toQtFilter("Navi-Flash-Dateien (*.DNL)|*.DNL"), "Navi-Flash-Dateien (*.DNL)");
    EXPECT_EQ(QtPlatform::toQtFilter("Bitmap (*.bmp)|*.bmp|Alle Dateien (*.*)|*.*"), "Bitmap (*.bmp);;Alle Dateien (*.*)");
    // A description without the pattern gets it added in parentheses.
    EXPECT_EQ(QtPlatform::toQtFilter("Textdatei|*.txt"), "Textdatei (*.txt)");
    // The default extension is added only when the file name has none. An existing extension in
    // any case is kept, and a dot in a folder name does not count as one.
    EXPECT_EQ(QtPlatform::withDefaultExtension("/tmp/neu", "DNL"), "/tmp/neu.DNL");
    EXPECT_EQ(QtPlatform::withDefaultExtension("/tmp/neu.dnl", "DNL"), "/tmp/neu.dnl");
    EXPECT_EQ(QtPlatform::withDefaultExtension("/tmp/v1.0/neu", "DNL"), "/tmp/v1.0/neu.DNL");
}
