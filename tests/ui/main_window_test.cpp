// The real main window, driven offscreen through its widgets with scripted dialogs.

#include "program_windows_fixture.hpp"
#include "message_text.hpp"
#include "ui/main_window.hpp"
#include "ui/palette_views.hpp"
#include "ui/program_windows.hpp"
#include "flash/dnl_file.hpp"
#include "flash/firmware_versions.hpp"
#include "flash/messages.hpp"
#include "graphics/globe_animation.hpp"
#include "graphics/grid.hpp"
#include "graphics/messages.hpp"
#include "scripted_platform.hpp"
#include "synthetic_firmware.hpp"
#include "test_files.hpp"
#include "cli_runner.hpp"
#include "test_pictures.hpp"
#include "workspace/picture_file.hpp"
#include "ui/resources_init.hpp"
#include "ui/tf10_farbpalette.hpp"
#include "ui/tf2_farbeditor.hpp"
#include "ui/tf3_startbild.hpp"
#include "ui/tf4_texte.hpp"
#include "ui/tf5_versionsinfo.hpp"
#include "ui/tf6_unterstuetzt.hpp"
#include "ui/tf7_haupthilfe.hpp"
#include "ui/tf8_startinfo.hpp"
#include "ui/tf9_speichern.hpp"
#include "ui_tf1_hauptseite.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QSlider>
#include <QTest>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace zarvelo;
using test::TempDir;
using test::readFile;
using test::writeFile;
namespace fs = std::filesystem;

namespace {

// Turns a canvas pixel into the project's Rgb by taking the red, green and blue channels and
// dropping alpha, so it can be compared directly with Palette entries and kPen. The casts cannot
// lose data because each Qt channel getter returns 0 to 255.
Rgb pixel(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return {static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)), static_cast<std::uint8_t>(qBlue(p))};
}

// Copies n bytes of flash starting at offset, for comparing one region such as the grid block or a
// palette table. Callers must keep offset + n within flash.size(), because the iterators are not
// bounds-checked.
Bytes bytesAt(const Bytes& flash, std::size_t offset, std::size_t n) {
    return Bytes(flash.begin() + static_cast<std::ptrdiff_t>(offset), flash.begin() + static_cast<std::ptrdiff_t>(offset + n));
}

// Widens the fixed-size grid form into Bytes so EXPECT_EQ can compare it with a bytesAt slice of
// the same length.
Bytes asBytes(const std::array<std::uint8_t, kGridPatchSize>& form) { return Bytes(form.begin(), form.end()); }

// Every grid check below expects this colour at the preview point (301, 56).
constexpr Rgb kPen = kOverlayPenColour;

// The helpers drive `main` through answers queued on `platform` and through the `onModal` hook.
// That hook decides how each dialog opened during a test ends, so tests can run without a user.
class MainWindowTest : public test::ProgramWindowsTest {
protected:
    // The base SetUp runs first so that `main` exists before its generated ui is taken. `u` then
    // gives each test direct access to the page's widgets by their object names.
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        u = &main->ui();
    }

    // Writes the sample's file and loads it through the open dialog.
    std::string load(const Bytes& dnl, const std::string& name = "V2DG2322.DNL") {
        // The file lives in the test's own temporary directory. Repeated loads under the same name
        // overwrite it, which several tests rely on.
        const std::string path = dir.file(name);
        writeFile(path, dnl);
        // The open answer is queued before the command runs, so the file dialog opened by
        // DNL_Datei_einlesen receives this path. The returned path is what tests compare with
        // fileName() and the dialogs' initialName.
        platform.answerOpen(path);
        main->DNL_Datei_einlesen();
        return path;
    }
    // Returns the whole sample, not just its bytes, so tests can compare flash, startImage,
    // dspLogo and infoLines with what the page shows.
    synth::Sample loadSample(const synth::Options& options) {
        synth::Sample sample = synth::makeSample(options);
        load(sample.dnl);
        return sample;
    }

    // The next start image editor takes `picture` and closes with "Daten übernehmen".
    void acceptPictureInEditor(const std::string& picture) {
        // The hook is installed before the click that opens the editor. `picture` is captured by
        // value because the hook stays in `onModal` after this function returns. Any other dialog
        // is rejected, so a stray modal cannot accept anything.
        onModal = [this, picture](QDialog& dialog) {
            auto* editor = dynamic_cast<TF3_Startbild*>(&dialog);
            if (!editor) return int(QDialog::Rejected);
            editor->FormShow();
            editor->importFile(picture);
            editor->BB_schreibe_NEU_in_BIN->click();
            return editor->result();
        };
        // The click opens the start image editor modally, and the hook above answers it before
        // click() returns.
        u->S_Startbild->click();
    }
    // The next save dialog asks for `path` (nothing: its file dialog is cancelled) in `mode`.
    void answerSaveDialog(std::optional<std::string> path, ColourMode mode = ColourMode::Normal) {
        // `path` and `mode` are copied into the hook because it runs later, when a save command
        // opens the dialog. The colour mode is set before the save button so the written file and
        // the palettes follow it.
        onModal = [this, path, mode](QDialog& dialog) {
            auto* save = dynamic_cast<TF9_Speichern*>(&dialog);
            if (!save) return int(QDialog::Rejected);
            save->setColourMode(mode);
            // The file answer is queued inside the hook, right before BB_speichereDateiClick, so
            // it answers that dialog's file request and not any earlier one.
            platform.answerSave(path);
            save->BB_speichereDateiClick();
            return save->result();
        };
    }

    Workspace& ws() { return main->workspace(); }
    // The start image preview canvas, 320 by 234 pixels. Many checks read single points of it.
    const QImage& preview() { return u->I_BIN_Bild_Grafik->canvas(); }
    // isVisibleTo(main) answers whether the widget would be visible if the window were shown. That
    // lets tests check page areas even though the offscreen window is often never shown.
    bool shownOnPage(QWidget* w) { return w->isVisibleTo(main); }

    // Every pixel of the start image preview in the colours of `palette`, except where `skip` says so.
    void expectPlainPreview(const synth::Sample& sample, const Palette& palette) {
        // Counts wrong pixels instead of asserting each one, so a failure reports a single number
        // instead of up to 320 × 234 = 74880 failures. Pixel (x, y) takes its palette index from
        // startImage[y * 320 + x], in row-major order.
        int wrong = 0;
        for (int y = 0; y < 234; ++y)
            for (int x = 0; x < 320; ++x)
                if (!(pixel(preview(), x, y) == palette[sample.startImage[static_cast<std::size_t>(y * 320 + x)]])) ++wrong;
        EXPECT_EQ(wrong, 0);
    }

    // Stays null until SetUp has run. Every test body can rely on it being set.
    Ui::TF1_Hauptseite* u = nullptr;
};

}  // namespace

// --- command state --------------------------------------------------------------------

TEST_F(MainWindowTest, CommandsAndPageAreasFollowTheLoadedFile) {
    // These commands need a loaded document. The test checks them before any load and again after
    // loading a version 4 sample, which shows every area.
    const std::vector<QWidget*> buttons = {u->S_speichere_DNL_file, u->S_Startbild, u->S_Texte,
                                           u->P_Palette_speichern, u->P_Bild_speichern, u->P_alle_Farben};
    const std::vector<QAction*> items = {u->DNLDateispeichern1, u->BINDateispeichern1, u->Startbildbearbeiten1,
                                         u->extebearbeiten1};
    const std::vector<QWidget*> areas = {u->P_Bild_speichern, u->P_Palette_speichern, u->P_alle_Farben,
                                         u->P_Farbpalette, u->LB_Versionstexte, u->P_DNL_Palette,
                                         u->P_DNL_Grafik, u->GB_TagNacht, u->P_TagNachtMeldungen};
    // Each failure streams the object name, so the message names the widget that is in the wrong
    // state.
    for (QWidget* w : buttons) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QAction* a : items) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    for (QWidget* w : areas) EXPECT_FALSE(shownOnPage(w)) << w->objectName().toStdString();
    EXPECT_FALSE(shownOnPage(u->GB_VW_Einblendungen));
    // Always available.
    for (QAction* a : {u->DNLDateilesen1, u->Ende1, u->Expertenmodus1, u->Hilfe2, u->untersttzteVersionen1, u->Info1})
        EXPECT_TRUE(a->isEnabled());
    for (QWidget* w : {u->S_oeffne_DNL_file, u->S_Hilfe, u->S_Ende}) EXPECT_TRUE(w->isEnabled());
    // The button texts are compared exactly, including the "\n\r" line break between the two
    // words.
    EXPECT_EQ(u->S_oeffne_DNL_file->text(), QStringLiteral("DNL-DATEI\n\rladen"));
    EXPECT_EQ(u->S_Startbild->text(), QStringLiteral("STARTBILDER\n\rbearbeiten"));
    EXPECT_EQ(u->S_Hilfe->text(), QStringLiteral("HILFE"));
    // The day view is the initial choice, so the first drawings use the day palette.
    EXPECT_TRUE(u->RB_Tag->isChecked());

    loadSample({.version = 4});
    for (QWidget* w : buttons) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    for (QAction* a : items) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    for (QWidget* w : areas) EXPECT_TRUE(shownOnPage(w)) << w->objectName().toStdString();
}

TEST_F(MainWindowTest, WindowKeepsItsArrangementAndGrowsOnlyWithItsContents) {
    loadSample({.version = 4});  // every control shown: DSP logo and grid
    main->show();
    QApplication::processEvents();
    EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral("[*] – Zarvelo")));  // "[*]": unsaved changes
    // Maps each widget's origin into the window's coordinates. That lets widgets in different
    // group boxes be compared by their edges; right() < left() means one lies wholly to the left
    // of the other.
    const auto at = [this](const QWidget* w) { return QRect(w->mapTo(main, QPoint(0, 0)), w->size()); };
    // Left column: notice, day and night, palette; right column: version texts, logo, overlay
    // options and grid, picture.
    EXPECT_LT(at(u->P_TagNachtMeldungen).right(), at(u->LB_Versionstexte).left());
    EXPECT_LT(at(u->GB_TagNacht).right(), at(u->P_DSP).left());
    EXPECT_LT(at(u->P_DSP).right(), at(u->GB_VW_Einblendungen).left());
    EXPECT_LT(at(u->GB_VW_Einblendungen).right(), at(u->GB_Gitter).left());
    EXPECT_EQ(at(u->GB_VW_Einblendungen).top(), at(u->GB_Gitter).top());
    EXPECT_LT(at(u->LB_Versionstexte).bottom(), at(u->GB_VW_Einblendungen).top());
    EXPECT_LT(at(u->GB_Gitter).bottom(), at(u->P_DNL_Grafik).top());
    EXPECT_LT(at(u->P_DNL_Palette).right(), at(u->P_DNL_Grafik).left());
    EXPECT_LT(at(u->GB_TagNacht).bottom(), at(u->P_DNL_Palette).top());
    EXPECT_LT(at(u->P_DNL_Palette).bottom(), at(u->P_alle_Farben).top());
    EXPECT_LT(at(u->S_Texte).right(), at(u->S_Hilfe).left());
    EXPECT_LT(at(u->S_Hilfe).right(), at(u->S_Ende).left());
    // The preview and the palette view keep their pixel sizes. The palette's 209 pixels are 16
    // cells of 13 pixels plus one closing line.
    EXPECT_EQ(u->I_BIN_Bild_Grafik->size(), QSize(320, 234));
    EXPECT_EQ(u->I_Tag_Palette->size(), QSize(209, 209));
    // As large as the contents and no larger: nothing scrolls on a screen that has the room.
    EXPECT_EQ(main->maximumSize(), main->size());
    EXPECT_TRUE(main->rect().contains(at(u->P_DNL_Grafik)));
    EXPECT_TRUE(main->rect().contains(at(u->P_Palette_speichern)));
    EXPECT_EQ(u->LB_Versionstexte->toolTip(), QStringLiteral("Softwareinformationen"));
    EXPECT_EQ(u->RB_Gitter_aus->toolTip(),
              QStringLiteral("Markieren, wenn die Gitterlinien im Navi nicht angezeigt werden sollen"));
}

// `group` is whether the grid box is shown, `dsp` whether the DSP logo and the overlay options are
// shown, and `gridActive` whether the workspace reads the grid as switched on. `group` and `dsp`
// are checked separately because version 1 shows the grid box without the logo.
TEST_F(MainWindowTest, EachKindOfVersionShowsItsOverlayControls) {
    struct Case {
        int version;
        synth::GridData grid;
        bool group, dsp, gridActive;
    };
    const Case cases[] = {
        {4, synth::GridData::Active, true, true, true},       // DSP logo and grid
        {2, synth::GridData::Inactive, true, true, false},    // grid switched off
        {1, synth::GridData::Active, true, false, true},      // VW overlays without DSP logo
        {3, synth::GridData::Foreign, true, true, false},     // neither form counts as inactive
        {6, synth::GridData::Active, false, false, false},    // no VW overlays
        {12, synth::GridData::Active, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const synth::Sample sample = loadSample({.version = c.version, .grid = c.grid});
        // Every sample in the table must load without any message. Otherwise the checks below
        // would read a document that was refused or corrected.
        ASSERT_TRUE(platform.messages.empty());
        // The preview's overlay options come with the DSP logo; the grid, which changes the
        // file, has a box of its own.
        EXPECT_EQ(shownOnPage(u->GB_VW_Einblendungen), c.dsp);
        // The grid box and its "on" button appear together with `group`. For the Foreign case the
        // box is shown but reads as off, because gridActive is false there.
        EXPECT_EQ(shownOnPage(u->GB_Gitter), c.group);
        EXPECT_EQ(shownOnPage(u->RB_Gitter_an), c.group);
        EXPECT_EQ(shownOnPage(u->P_DSP), c.dsp);
        EXPECT_EQ(shownOnPage(u->RB_DSP_an), c.dsp);
        EXPECT_EQ(shownOnPage(u->RB_DSP_aus), c.dsp);
        EXPECT_EQ(ws().gridActive(), c.gridActive);
        if (c.group) {
            // The radio buttons mirror what is written in the file: "on" only for an active grid,
            // otherwise "off".
            EXPECT_EQ(u->RB_Gitter_an->isChecked(), c.gridActive);
            EXPECT_EQ(u->RB_Gitter_aus->isChecked(), !c.gridActive);
        }
        // Showing the state read writes nothing.
        EXPECT_EQ(ws().flash(), sample.flash);
        // Three lines come from the sample's information texts. The fourth is the file's state,
        // which reads "original" right after a load.
        EXPECT_EQ(u->LB_Versionstexte->count(), 4);
        EXPECT_EQ(u->LB_Versionstexte->item(3)->text(), QStringLiteral("Datei ist Original"));
        // The label shows the same count of start image colours that the workspace computes.
        EXPECT_EQ(u->L_AnzCol->text().toInt(), ws().startImageColourCount());
        if (c.gridActive) {
            // The first point of the first grid line, in the pen colour.
            EXPECT_EQ(pixel(preview(), 301, 56), kPen);
        } else {
            // With no grid drawn, the preview must be exactly the start image in day colours,
            // since a load leaves the day view selected.
            expectPlainPreview(sample, ws().dayPalette());
        }
        if (c.dsp) {
            // The DSP colour count is the size of the workspace's DSP index list. The logo's first
            // pixel must take the day colour of the logo's first index.
            EXPECT_EQ(u->L_DSP_AnzCol->text().toInt(), static_cast<int>(ws().dspIndexList().size()));
            EXPECT_EQ(pixel(u->I_BIN_DSP_Grafik->canvas(), 0, 0), ws().dayPalette()[sample.dspLogo[0]]);
        }
    }
}

TEST_F(MainWindowTest, SoftwareInformationIsDecodedFromWindows1252) {
    synth::Sample sample = synth::makeSample({.version = 6});
    load(sample.dnl);
    ASSERT_TRUE(platform.messages.empty());
    // The first three list items must equal the sample's raw lines read byte for byte with
    // fromLatin1.
    for (int i = 0; i < 3; ++i) {
        const std::string& raw = sample.infoLines[static_cast<std::size_t>(i)];
        EXPECT_EQ(u->LB_Versionstexte->item(i)->text(), QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size())));
    }
    // Item 1 must keep its trailing space, so the texts are shown untrimmed.
    EXPECT_TRUE(u->LB_Versionstexte->item(1)->text().endsWith(QLatin1Char(' ')));
    // Filling the list selects nothing.
    EXPECT_TRUE(u->LB_Versionstexte->selectedItems().isEmpty());
}

TEST_F(MainWindowTest, SecondLoadResetsViewAndDspOverlay) {
    loadSample({.version = 4});
    u->RB_Nacht->click();
    u->RB_DSP_an->click();
    // Night view, DSP overlay and a non-normal colour mode are all set before the second load, to
    // show that a load puts each of them back.
    windows->windows().speichern->setColourMode(ColourMode::Swap);
    ASSERT_FALSE(main->dayView());
    ASSERT_TRUE(u->RB_DSP_an->isChecked());

    // seed 7 gives a different start image, so the plain-preview check below proves that the
    // preview was redrawn from the new file.
    const synth::Sample second = loadSample({.version = 4, .grid = synth::GridData::Inactive, .seed = 7});
    EXPECT_TRUE(u->RB_Tag->isChecked());
    EXPECT_TRUE(main->dayView());
    EXPECT_TRUE(u->RB_DSP_aus->isChecked());
    // The save window's colour mode also returns to Normal when a new file is loaded.
    EXPECT_EQ(windows->windows().speichern->colourMode(), ColourMode::Normal);
    expectPlainPreview(second, ws().dayPalette());

    // Every later run of the command state resets it as well.
    windows->windows().speichern->setColourMode(ColourMode::AlwaysNight);
    // The night view switch runs the command state again, and the colour mode set just before goes
    // back to Normal.
    u->RB_Nacht->click();
    EXPECT_EQ(windows->windows().speichern->colourMode(), ColourMode::Normal);
}

TEST_F(MainWindowTest, RejectedFilesLeaveThePageAsItWas) {
    // The first file's name, flash and preview are kept so every rejected load can be compared
    // against them.
    const synth::Sample first = loadSample({.version = 4});
    const std::string firstPath = ws().fileName();
    const QImage before = preview().copy();
    const Bytes flashBefore = ws().flash();

    // XOR with a nonzero value changes the byte at offset 200, so the stored checksum no longer
    // matches the contents.
    Bytes damaged = synth::makeSample({.version = 2}).dnl;
    damaged[200] ^= 0x5A;
    // This copy gets one changed byte and then a freshly written checksum. The checksum check
    // passes, so the refusal must come from the version check, as the expected UnknownVersion
    // message shows.
    Bytes unknown = synth::makeSample({.version = 2}).dnl;
    unknown[7] = 0x99;
    DNL_schreibe_Pruefsumme(unknown, DNL_rechne_Pruefsumme(unknown));
    // Each case pairs a file with the one message it must produce. The ten zero bytes are too
    // short for a header, and the message carries that length, 10.
    const struct {
        Bytes dnl;
        std::string message;
    } cases[] = {{damaged, messageText(FlashMessage::ChecksumRefused, Message(FlashMessage::ChecksumError),
                                      Message(FlashMessage::ChecksumMismatch))},
                   {unknown, messageText(FlashMessage::UnknownVersion)},
                   {Bytes(10, 0), messageText(FlashMessage::ChecksumRefused, Message(FlashMessage::ChecksumError),
                                              Message(FlashMessage::ChecksumNoHeader, 10))}};
    // The messages are cleared per case so the size check counts only this load's message. Each
    // rejected load must leave the flash, the file, its name, version index 4, the preview, the
    // save button and the information as they were.
    for (const auto& c : cases) {
        platform.messages.clear();
        load(c.dnl, "rejected.DNL");
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0], c.message);
        EXPECT_EQ(ws().flash(), flashBefore);
        EXPECT_EQ(ws().dnl(), first.dnl);
        EXPECT_EQ(ws().fileName(), firstPath);
        EXPECT_EQ(ws().versionIndex(), 4);
        EXPECT_EQ(preview(), before);
        EXPECT_TRUE(u->S_speichere_DNL_file->isEnabled());
        EXPECT_EQ(u->LB_Versionstexte->item(1)->text().toStdString(), first.infoLines[1]);
    }
    // A cancelled dialog changes nothing and shows nothing.
    platform.messages.clear();
    // No open answer is queued here, so the file dialog comes back empty.
    main->DNL_Datei_einlesen();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(ws().flash(), flashBefore);
}

TEST_F(MainWindowTest, OpenDialogStartsWithTheFilterAndKeepsTheLastChoice) {
    main->DNL_Datei_einlesen();  // cancelled
    ASSERT_EQ(platform.openRequests.size(), 1u);
    // The filter string keeps its description and pattern separated by "|". The default extension
    // and the initial name "*.DNL" apply only when no file has been chosen yet.
    EXPECT_EQ(platform.openRequests[0].filter, "Navi-Flash-Dateien (*.DNL)|*.DNL");
    EXPECT_EQ(platform.openRequests[0].defaultExtension, "DNL");
    EXPECT_EQ(platform.openRequests[0].initialName, "*.DNL");
    // After a successful load, the next open dialog starts with the full path of that file.
    const std::string path = load(synth::makeSample({.version = 9}).dnl, "V9.DNL");
    main->DNL_Datei_einlesen();
    EXPECT_EQ(platform.openRequests.back().initialName, path);
}

TEST_F(MainWindowTest, DamagedFlashRoutineMarkerBeepsReportsAndLoads) {
    loadSample({.version = 4, .damagedSecondMarker = true});
    // A damaged second marker is corrected, not refused: one beep, one message, and the file still
    // loads and is drawn.
    EXPECT_EQ(platform.beeps, 1);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0], messageText(FlashMessage::MarkerCorrected));
    EXPECT_TRUE(ws().fileLoaded());
    EXPECT_TRUE(shownOnPage(u->P_DNL_Grafik));
}

// --- palette views --------------------------------------------------------------------

TEST_F(MainWindowTest, PaletteViewsDrawCellsMarksAndSplitSquares) {
    // Palette cells are 13-pixel squares in a 16 × 16 grid. Index i has its corner at (13 * (i %
    // 16), 13 * (i / 16)); for example, index 35 starts at (39, 26).
    const synth::Sample sample = loadSample({.version = 4});
    const QImage& day = u->I_Tag_Palette->canvas();
    const QImage& split = u->I_TagNacht_Palette->canvas();
    // Pixel (0, 0) is on the line between cells, so its colour is the gap colour checked between
    // neighbouring cells.
    const QColor gap = QColor::fromRgb(day.pixel(0, 0));
    // The loop picks the first index used by both the start image and the DSP logo, and the first
    // index used by neither, so both kinds of cell are checked.
    int usedByBoth = -1, unused = -1;
    for (int i = 0; i < 256; ++i) {
        const bool start = ws().startImagePixelCounts()[static_cast<std::size_t>(i)] > 0;
        const bool dsp = ws().dspPixelCounts()[static_cast<std::size_t>(i)] > 0;
        if (start && dsp && usedByBoth < 0) usedByBoth = i;
        if (!start && !dsp && unused < 0) unused = i;
    }
    ASSERT_GE(usedByBoth, 0);
    ASSERT_GE(unused, 0);
    // Each cell is filled from offset 1 to 12, with gap lines at offsets 0 and 13. In the split
    // views the inner square around (6, 7) shows the other palette, while the border shows the
    // view's own palette.
    const auto check = [&](int index) {
        const int x = 13 * (index % 16), y = 13 * (index / 16);
        const Rgb dayColour = ws().dayPalette()[static_cast<std::size_t>(index)];
        const Rgb nightColour = ws().nightPalette()[static_cast<std::size_t>(index)];
        EXPECT_EQ(pixel(day, x + 1, y + 1), dayColour);
        EXPECT_EQ(pixel(day, x + 12, y + 12), dayColour);
        EXPECT_EQ(QColor::fromRgb(day.pixel(x, y + 5)), gap);       // lines between cells stay
        EXPECT_EQ(QColor::fromRgb(day.pixel(x + 13, y + 5)), gap);
        EXPECT_EQ(pixel(split, x + 6, y + 6 + 1), nightColour);      // inner square of the split view
        EXPECT_EQ(pixel(split, x + 3, y + 6), dayColour);
        EXPECT_EQ(pixel(u->I_NachtTag_Palette->canvas(), x + 6, y + 7), dayColour);
        EXPECT_EQ(pixel(u->I_Nacht_Palette->canvas(), x + 6, y + 7), nightColour);
    };
    check(usedByBoth);
    check(unused);
    // Only the cell used by both pictures carries the marks. They are checked at fixed points in
    // both the plain and the split day views, with the same colours in each.
    const int x = 13 * (usedByBoth % 16), y = 13 * (usedByBoth / 16);
    for (const QImage* view : {&day, &split}) {
        EXPECT_EQ(pixel(*view, x + 3, y + 3), (Rgb{0, 0, 0}));
        EXPECT_EQ(pixel(*view, x + 4, y + 4), (Rgb{255, 0, 0}));
        EXPECT_EQ(pixel(*view, x + 9, y + 4), (Rgb{255, 0, 0}));
        EXPECT_EQ(pixel(*view, x + 10, y + 5), (Rgb{0, 0, 0}));
        EXPECT_EQ(pixel(*view, x + 3, y + 8), (Rgb{0, 0, 0}));
        EXPECT_EQ(pixel(*view, x + 4, y + 9), (Rgb{255, 255, 0}));
        EXPECT_EQ(pixel(*view, x + 10, y + 10), (Rgb{0, 0, 0}));
    }
    (void)sample;
}

TEST_F(MainWindowTest, SplitAndViewChooseTheVisiblePaletteView) {
    loadSample({.version = 7});
    // Returns the names of the palette views that would be visible. Exactly one of the four must
    // be shown for each combination of split box and day or night.
    const auto visible = [&] {
        std::vector<std::string> names;
        for (PictureView* v : {u->I_Tag_Palette, u->I_TagNacht_Palette, u->I_Nacht_Palette, u->I_NachtTag_Palette})
            if (shownOnPage(v)) names.push_back(v->objectName().toStdString());
        return names;
    };
    // Day without split shows the plain day view, and the split box switches to the day/night
    // view. Night then picks the night/day view, and unticking split leaves the plain night view.
    EXPECT_EQ(visible(), std::vector<std::string>{"I_Tag_Palette"});
    u->CB_TagNacht->click();
    EXPECT_EQ(visible(), std::vector<std::string>{"I_TagNacht_Palette"});
    u->RB_Nacht->click();
    EXPECT_EQ(visible(), std::vector<std::string>{"I_NachtTag_Palette"});
    u->CB_TagNacht->click();
    EXPECT_EQ(visible(), std::vector<std::string>{"I_Nacht_Palette"});
}

TEST_F(MainWindowTest, MouseMoveShowsTheColourUnderTheMouse) {
    loadSample({.version = 4});
    u->RB_Nacht->click();
    // The index is read from the start image, so the chosen colour is one the start image uses.
    // The mouse point (13 * (i % 16) + 7, 13 * (i / 16) + 12) lies on the cell's last inner row.
    const int index = ws().startImage()[100 * 320 + 100];
    // In the night view, the red, green and blue labels must show the night palette entry of that
    // index.
    main->I_PaletteMouseMove(QPoint(13 * (index % 16) + 7, 13 * (index / 16) + 12));
    const Rgb night = ws().nightPalette()[static_cast<std::size_t>(index)];
    EXPECT_EQ(u->L_Pal_Koord->text().toInt(), index);
    EXPECT_EQ(u->L_Rot->text().toInt(), night.r);
    EXPECT_EQ(u->L_Gruen->text().toInt(), night.g);
    EXPECT_EQ(u->L_Blau->text().toInt(), night.b);
    EXPECT_EQ(u->L_DNL_FarbAnzahl->text().toInt(), ws().startImagePixelCounts()[static_cast<std::size_t>(index)]);
    EXPECT_EQ(u->L_DSP_FarbAnzahl->text().toInt(), ws().dspPixelCounts()[static_cast<std::size_t>(index)]);
    // The last pixel row and column belong to the last cells.
    main->I_PaletteMouseMove(QPoint(208, 208));
    EXPECT_EQ(u->L_Pal_Koord->text(), QStringLiteral("255"));
    main->I_PaletteMouseMove(QPoint(208, 0));
    EXPECT_EQ(u->L_Pal_Koord->text(), QStringLiteral("15"));
}

TEST_F(MainWindowTest, LeftClickShowsOneColourAndAllColoursShowsThemAgain) {
    const synth::Sample sample = loadSample({.version = 6});
    // The index is taken from a start image pixel, so at least one preview pixel matches the
    // selected colour.
    const int index = sample.startImage[117 * 320 + 160];
    const int x = 13 * (index % 16), y = 13 * (index / 16);
    const Rgb colour = ws().dayPalette()[static_cast<std::size_t>(index)];
    // Every pixel of another colour is expected in the contrast colour of the selected one. This
    // makes the selected colour's pixels stand out in the preview.
    const Rgb contrast = KontrastFarbe(colour);
    // The pause count is recorded first, so the check afterwards shows that a selection redraws
    // without animation pauses.
    const int before = main->pauseCount();

    main->I_PaletteMouseDown(QPoint(x + 5, y + 5), Qt::LeftButton);
    EXPECT_EQ(main->selectedColour(), index);
    EXPECT_EQ(main->pauseCount(), before);  // no pauses for a selection
    int wrong = 0;
    for (int py = 0; py < 234; ++py)
        for (int px = 0; px < 320; ++px) {
            const bool same = sample.startImage[static_cast<std::size_t>(py * 320 + px)] == index;
            if (!(pixel(preview(), px, py) == (same ? colour : contrast))) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    // The selected cell gets a black outline at offset 1. Its inner area is filled with the
    // contrast colour and no longer the cell's colour.
    const QImage& view = u->I_Tag_Palette->canvas();
    EXPECT_EQ(pixel(view, x + 1, y + 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(view, x + 2, y + 6), contrast);
    EXPECT_EQ(pixel(view, x + 11, y + 11), contrast);

    // "Alle Farben" clears the selection to -1 and gives back both the plain preview and the
    // cell's own colour.
    u->P_alle_Farben->click();
    EXPECT_EQ(main->selectedColour(), -1);
    expectPlainPreview(sample, ws().dayPalette());
    EXPECT_EQ(pixel(view, x + 1, y + 1), colour);
    EXPECT_EQ(pixel(view, x + 2, y + 6), colour);
}

TEST_F(MainWindowTest, DayNightNoticeAndCorrection) {
    struct Case {
        synth::NightPalette night;
        bool shown, button;
        QString text;
    };
    // The notice and the correction button depend on how the night palette differs. Identical
    // palettes show a notice but no button. Palettes that differ only in unused entries show
    // neither, since nothing drawn changes.
    const Case cases[] = {
        {synth::NightPalette::SameAsDay, true, false, QStringLiteral("Tag- und Nacht-Farbpaletten\n\rsind absolut identisch!")},
        {synth::NightPalette::Darker, true, true, QStringLiteral("Startbilddarstellung variiert\n\rzwischen Tag- und Nachtmodus!")},
        {synth::NightPalette::DiffersUnused, false, false, QString()},
    };
    for (const Case& c : cases) {
        loadSample({.version = 3, .night = c.night});
        EXPECT_EQ(shownOnPage(u->L_TagNachtDifferenz), c.shown);
        EXPECT_EQ(shownOnPage(u->P_FixTagNacht), c.button);
        EXPECT_EQ(u->L_TagNachtDifferenz->text(), c.text);
    }

    // Correct from the night view: the day entries of used colours take the night colours.
    loadSample({.version = 3, .night = synth::NightPalette::Darker});
    // The correction is done from the night view so the test also shows that it writes the day
    // table and leaves the night palette alone.
    u->RB_Nacht->click();
    const Palette nightBefore = ws().nightPalette();
    const Palette dayBefore = ws().dayPalette();
    u->P_FixTagNacht->click();
    // No relevant difference is left (the palettes may even be identical now).
    EXPECT_FALSE(shownOnPage(u->P_FixTagNacht));
    // After the correction the notice is either hidden or reports identical palettes. The palettes
    // become identical when every differing entry was a used one.
    EXPECT_TRUE(!shownOnPage(u->L_TagNachtDifferenz) || u->L_TagNachtDifferenz->text() == cases[0].text);
    EXPECT_EQ(ws().nightPalette(), nightBefore);
    // The day table starts at paletteOffset with three bytes per entry, so entry i is at p + 3 * i
    // to p + 3 * i + 2.
    const std::size_t p = ws().paletteOffset();
    for (std::size_t i = 0; i < 256; ++i) {
        // A colour counts as used if the start image or the DSP logo has any pixel of it. Only
        // those entries take the night colour; the others keep their day bytes.
        const bool used = ws().startImagePixelCounts()[i] > 0 || ws().dspPixelCounts()[i] > 0;
        const Rgb expected = used ? nightBefore[i] : dayBefore[i];
        EXPECT_EQ((Rgb{ws().flash()[p + 3 * i], ws().flash()[p + 3 * i + 1], ws().flash()[p + 3 * i + 2]}), expected) << i;
        EXPECT_EQ(pixel(u->I_Tag_Palette->canvas(), 13 * static_cast<int>(i % 16) + 1, 13 * static_cast<int>(i / 16) + 1),
                  expected);
    }
}

// --- colour editor --------------------------------------------------------------------

TEST_F(MainWindowTest, ColourEditorOkWritesTheShownPaletteAndRedraws) {
    const synth::Sample sample = loadSample({.version = 6});
    u->RB_Nacht->click();
    // The edited index comes from preview pixel (50, 50), so the redraw check below can read that
    // same point.
    const int index = sample.startImage[50 * 320 + 50];
    // The night table follows the 768-byte day table (0x300 = 256 × 3). For example, index 10 is
    // written at paletteOffset + 768 + 30.
    const std::size_t entry = ws().paletteOffset() + 0x300 + 3 * static_cast<std::size_t>(index);
    const Bytes dayBefore = bytesAt(ws().flash(), ws().paletteOffset(), 768);
    // The hook checks that the editor opens on the right-clicked index. It sets the colour to (1,
    // 2, 3) and confirms with the OK button.
    onModal = [&](QDialog& dialog) {
        auto* editor = dynamic_cast<TF2_Farbeditor*>(&dialog);
        EXPECT_NE(editor, nullptr);
        if (!editor) return int(QDialog::Rejected);
        EXPECT_EQ(editor->editedIndex(), index);
        editor->FormShow();
        editor->T_rot->setValue(1);
        editor->T_gruen->setValue(2);
        editor->T_blau->setValue(3);
        editor->BitBtn1Click();
        return editor->result();
    };
    // A right click on a cell opens the colour editor for that index directly.
    main->I_PaletteMouseDown(QPoint(13 * (index % 16) + 6, 13 * (index / 16) + 6), Qt::RightButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(bytesAt(ws().flash(), entry, 3), (Bytes{1, 2, 3}));
    // Editing in the night view writes only the night table; all 768 bytes of the day table stay
    // the same.
    EXPECT_EQ(bytesAt(ws().flash(), ws().paletteOffset(), 768), dayBefore);
    EXPECT_EQ(ws().nightPalette()[static_cast<std::size_t>(index)], (Rgb{1, 2, 3}));
    EXPECT_EQ(pixel(preview(), 50, 50), (Rgb{1, 2, 3}));
    EXPECT_EQ(pixel(u->I_Nacht_Palette->canvas(), 13 * (index % 16) + 6, 13 * (index / 16) + 1), (Rgb{1, 2, 3}));
}

TEST_F(MainWindowTest, ColourEditorCancelChangesNothingAndKeepsTheFrame) {
    loadSample({.version = 4});
    // (44, 31) lies in cell column 44 / 13 = 3 and row 31 / 13 = 2, which is index 2 * 16 + 3 =
    // 35.
    main->I_PaletteMouseDown(QPoint(13 * 3 + 5, 13 * 2 + 5), Qt::LeftButton);  // index 35 selected
    const Bytes flash = ws().flash();
    const QImage before = preview().copy();
    // Rejecting the editor must leave the flash, the preview, and the left-click selection shown
    // by the cell's black outline all unchanged.
    onModal = [](QDialog&) { return int(QDialog::Rejected); };
    main->I_PaletteMouseDown(QPoint(13 * 3 + 5, 13 * 2 + 5), Qt::RightButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(ws().flash(), flash);
    EXPECT_EQ(preview(), before);
    EXPECT_EQ(pixel(u->I_Tag_Palette->canvas(), 13 * 3 + 1, 13 * 2 + 1), (Rgb{0, 0, 0}));
}

// --- grid and DSP overlay -------------------------------------------------------------

TEST_F(MainWindowTest, GridButtonsWriteTheirFormOnlyWhenNewlySelected) {
    const synth::Sample sample = loadSample({.version = 3, .grid = synth::GridData::Foreign});
    // The grid block's offset comes from version 3's firmware table. All grid byte checks read
    // kGridPatchSize bytes there.
    const auto grid = static_cast<std::size_t>(firmwareVersion(3).gridOffset);
    // A form that is neither the active nor the inactive one reads as "off", but loading must keep
    // its bytes untouched.
    const Bytes foreign = bytesAt(sample.flash, grid, kGridPatchSize);
    ASSERT_TRUE(u->RB_Gitter_aus->isChecked());
    EXPECT_EQ(bytesAt(ws().flash(), grid, kGridPatchSize), foreign);

    u->RB_Gitter_aus->click();  // already selected: nothing written
    EXPECT_EQ(bytesAt(ws().flash(), grid, kGridPatchSize), foreign);

    // Switching on writes the whole active form over the block and draws the grid into the
    // preview.
    u->RB_Gitter_an->click();
    EXPECT_EQ(bytesAt(ws().flash(), grid, kGridPatchSize), asBytes(kGridActiveForm));
    EXPECT_TRUE(ws().gridActive());
    EXPECT_EQ(pixel(preview(), 301, 56), kPen);

    // Switching off afterwards writes the inactive form, not the foreign bytes read at load.
    u->RB_Gitter_aus->click();
    EXPECT_EQ(bytesAt(ws().flash(), grid, kGridPatchSize), asBytes(gridInactiveForm()));
    EXPECT_FALSE(ws().gridActive());
    expectPlainPreview(sample, ws().dayPalette());
    // Only the grid block changed.
    Bytes expected = sample.flash;
    // The expected image is the original flash with only the grid block replaced by the inactive
    // form, so any other written byte makes the comparison fail.
    std::copy_n(gridInactiveForm().begin(), kGridPatchSize, expected.begin() + static_cast<std::ptrdiff_t>(grid));
    EXPECT_EQ(ws().flash(), expected);
}

TEST_F(MainWindowTest, ARefusedGridSwitchOrCorrectionShowsWhyAndChangesNothing) {
    // Before any file: the correction has nothing to write into.
    main->P_FixTagNachtClick();
    // The correction called without a file reports that no file is loaded and nothing else.
    EXPECT_EQ(platform.messages, std::vector<std::string>{messageText(FlashMessage::NoFileLoaded)});

    // A version without grid lines refuses the grid switch; the buttons keep showing what is written.
    loadSample({.version = 9});
    ASSERT_FALSE(ws().gridActive());
    const Bytes before = ws().flash();
    platform.messages.clear();
    // Version 9 has no grid patch, so the click is refused with that message. The buttons snap
    // back to "off", and no history step or modified mark is created.
    u->RB_Gitter_an->click();
    EXPECT_EQ(platform.messages, std::vector<std::string>{messageText(GraphicsMessage::NoGridPatch)});
    EXPECT_FALSE(u->RB_Gitter_an->isChecked());
    EXPECT_TRUE(u->RB_Gitter_aus->isChecked());
    EXPECT_EQ(ws().flash(), before);
    EXPECT_FALSE(u->Rueckgaengig1->isEnabled());
    EXPECT_FALSE(main->isWindowModified());
}

TEST_F(MainWindowTest, AnimationPausesOnlyWhenAnimatedAndTheLogoSlidesIn) {
    // Starting with the DSP overlay off and the grid inactive leaves nothing to animate at load,
    // so the pause count starts at 0.
    loadSample({.version = 2, .grid = synth::GridData::Inactive});
    EXPECT_EQ(main->pauseCount(), 0);  // no overlay, nothing to animate
    const QImage logo = u->I_BIN_DSP_Grafik->canvas().copy();

    // The logo slides in over 33 steps, and each gap between two steps is one pause.
    u->RB_DSP_an->click();  // animated: 32 pauses between the 33 steps
    EXPECT_EQ(main->pauseCount(), 32);
    // The two point pairs show where the logo ends up: logo pixel (x, y) lands on preview (x − 15,
    // y + 11). For example, (78, 19) maps to (63, 30).
    EXPECT_EQ(pixel(preview(), 0, 11), pixel(logo, 15, 0));
    EXPECT_EQ(pixel(preview(), 63, 30), pixel(logo, 78, 19));

    u->RB_Nacht->click();  // a view switch redraws at once
    EXPECT_EQ(main->pauseCount(), 32);
    // Switching the grid on animates as well and adds another 32 pauses, for 64 in total.
    u->RB_Gitter_an->click();  // the grid appears step by step
    EXPECT_EQ(main->pauseCount(), 64);
    EXPECT_EQ(pixel(preview(), 301, 56), kPen);

    // Switching the overlay off redraws without pauses.
    u->RB_DSP_aus->click();
    EXPECT_EQ(main->pauseCount(), 64);
    EXPECT_TRUE(u->RB_DSP_aus->isChecked());
}

// --- save, export ---------------------------------------------------------------------

TEST_F(MainWindowTest, SaveDialogWithColourModeRedrawsAndRebuildsTheInformation) {
    const std::string loaded = load(synth::makeSample({.version = 4}).dnl);
    const std::string target = dir.file("saved.DNL");
    // The hook chooses "always day" before saving, so the palettes and the information text change
    // with the save.
    onModal = [&](QDialog& dialog) {
        auto* save = dynamic_cast<TF9_Speichern*>(&dialog);
        EXPECT_NE(save, nullptr);
        if (!save) return int(QDialog::Rejected);
        save->setColourMode(ColourMode::AlwaysDay);
        platform.answerSave(target);
        save->BB_speichereDateiClick();
        return save->result();
    };
    main->DNL_Datei_sichern();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_FALSE(platform.saveRequests.empty());
    // The save dialog's file request starts from the path the document was loaded from.
    EXPECT_EQ(platform.saveRequests.back().initialName, loaded);
    // The "always day" mode writes the day palette into the night entries, so both palettes read
    // the same after the save.
    EXPECT_EQ(ws().nightPalette(), ws().dayPalette());
    const int i = ws().startImage()[0];
    u->RB_Nacht->click();
    // The night view now draws the start image's first colour with its day value.
    EXPECT_EQ(pixel(u->I_Nacht_Palette->canvas(), 13 * (i % 16) + 1, 13 * (i / 16) + 1), ws().dayPalette()[static_cast<std::size_t>(i)]);
    EXPECT_EQ(u->LB_Versionstexte->item(3)->text(), QStringLiteral("Datei wurde modifiziert"));
    // The bytes on disk are exactly the document's DNL bytes after the save.
    EXPECT_EQ(readFile(target), ws().dnl());

    // The saved file loads again as the same version.
    platform.messages.clear();
    // Loading the written file must give no message and version 4, so the save keeps a valid
    // checksum and version.
    load(readFile(target), "again.DNL");
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(ws().versionIndex(), 4);
}

TEST_F(MainWindowTest, TitleAndStatusLineKeepTheDocumentInView) {
    EXPECT_EQ(u->Ende1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    load(synth::makeSample({.version = 3}).dnl, "MEIN.DNL");
    // "[*]" is the window's placeholder for the modified mark: it shows only while
    // isWindowModified() is true.
    EXPECT_EQ(main->windowTitle(), QStringLiteral("MEIN.DNL[*] – Zarvelo"));
    EXPECT_FALSE(main->isWindowModified());
    EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("Geladen: MEIN.DNL"));

    // An edit marks the title and says so below; undoing it all takes the mark away.
    ASSERT_TRUE(ws().BIN_schreibe_Farbe(true, 7, Rgb{1, 2, 3}).ok());
    ASSERT_TRUE(ws().isModified());
    EXPECT_TRUE(main->isWindowModified());
    EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("Datei wurde geändert"));
    // Undoing the only edit returns to the loaded state and clears the mark. The redo brings the
    // edit back so the save below has something to write.
    main->undo();
    EXPECT_FALSE(main->isWindowModified());
    main->redo();

    // A save names the file it wrote; a failed one does not claim it.
    const std::string target = dir.file("NEU.DNL");
    answerSaveDialog(target);
    // With no earlier save for this document, the save command goes through the save dialog
    // scripted above.
    main->DNL_Datei_sichern();
    EXPECT_FALSE(main->isWindowModified());
    EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("Gespeichert: ") + QString::fromStdString(target));
    ASSERT_TRUE(ws().BIN_schreibe_Farbe(true, 7, Rgb{4, 5, 6}).ok());
    // The folder "fehlt" is not created, so this save fails. The status line keeps reporting the
    // unsaved change, and the mark stays.
    answerSaveDialog(dir.file("fehlt/X.DNL"));
    main->DNL_Datei_speichern_unter();
    EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("Datei wurde geändert"));
    EXPECT_TRUE(main->isWindowModified());
}

TEST_F(MainWindowTest, SaveWritesWhereTheLastSaveWroteAndSaveAsAsks) {
    // "Save as" has its own shortcut and is disabled until a file is loaded.
    EXPECT_EQ(main->saveAsAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_FALSE(main->saveAsAction()->isEnabled());
    load(synth::makeSample({.version = 4}).dnl);
    EXPECT_TRUE(main->saveAsAction()->isEnabled());

    // The first save of a document asks for file and colour mode.
    const std::string first = dir.file("ERSTE.DNL");
    answerSaveDialog(first, ColourMode::AlwaysDay);
    // The menu item opens the save dialog once, which is why exactly one dialog is shown.
    u->DNLDateispeichern1->trigger();
    ASSERT_EQ(shown.size(), 1u);
    const Bytes firstBytes = readFile(first);

    // The next one writes there again, in the same colour mode, without a dialog.
    ASSERT_TRUE(ws().BIN_schreibe_Farbe(true, 7, Rgb{1, 2, 3}).ok());
    // The number of file requests is noted so the check below proves that the repeat save asked
    // for no path.
    const std::size_t requests = platform.saveRequests.size();
    // The second save writes to the same file in the same colour mode, with no dialog and no file
    // request.
    u->DNLDateispeichern1->trigger();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(platform.saveRequests.size(), requests);
    EXPECT_FALSE(main->isWindowModified());
    EXPECT_EQ(readFile(first), ws().dnl());
    EXPECT_NE(readFile(first), firstBytes);
    // The remembered "always day" mode copies the day palette over the night one again.
    EXPECT_EQ(ws().nightPalette(), ws().dayPalette());  // "immer Tagmodus" again
    EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("Gespeichert: ") + QString::fromStdString(first));

    // "speichern unter" asks every time, and the next save follows it.
    const std::string second = dir.file("ZWEITE.DNL");
    answerSaveDialog(second);
    // "Save as" always opens the dialog, and its new target becomes the one later plain saves
    // write to.
    main->saveAsAction()->trigger();
    EXPECT_EQ(shown.size(), 2u);
    ASSERT_TRUE(ws().BIN_schreibe_Farbe(true, 8, Rgb{4, 5, 6}).ok());
    // This save shows no new dialog and writes to ZWEITE.DNL.
    u->DNLDateispeichern1->trigger();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(readFile(second), ws().dnl());

    // The open dialog starts where the last save wrote.
    main->DNL_Datei_einlesen();
    ASSERT_FALSE(platform.openRequests.empty());
    // The open dialog starts with the path of the last save, not the loaded file's path.
    EXPECT_EQ(platform.openRequests.back().initialName, second);

    // Another document starts asking again.
    load(synth::makeSample({.version = 2}).dnl, "ANDERE.DNL");
    // Loading another file forgets the remembered target, so the next save opens the dialog again.
    // nullopt cancels its file request.
    answerSaveDialog(std::nullopt);
    u->DNLDateispeichern1->trigger();
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(MainWindowTest, RecentFilesOpenAgainFromTheFileMenu) {
    // Clears the program's stored settings, which main.cpp points at the run's temporary folder.
    // The fresh window therefore starts with an empty list and a disabled menu.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zarvelo"), QStringLiteral("Zarvelo")).clear();
    TF1_Hauptseite fresh(platform);
    EXPECT_FALSE(fresh.recentFilesMenu()->isEnabled());
    // The recent files submenu is an entry of the File menu.
    EXPECT_TRUE(u->Datei1->actions().contains(main->recentFilesMenu()->menuAction()));

    const std::string a = load(synth::makeSample({.version = 2}).dnl, "A.DNL");
    const std::string b = load(synth::makeSample({.version = 4}).dnl, "B.DNL");
    // A file that is refused is not added to the list.
    load(Bytes(10, 0), "kaputt.DNL");  // refused: not remembered
    const std::string saved = dir.file("C.DNL");
    answerSaveDialog(saved);
    main->DNL_Datei_speichern_unter();
    // Newest first: the file just saved, then B, then A. Saving under a new name adds that name as
    // well.
    const QStringList expected = {QString::fromStdString(saved), QString::fromStdString(b), QString::fromStdString(a)};
    EXPECT_EQ(main->recentFiles(), expected);
    const QList<QAction*> entries = main->recentFilesMenu()->actions();
    ASSERT_EQ(entries.size(), 3);
    // Each entry's text is an accelerator number and the file name, and its tooltip is the full
    // path.
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&1 C.DNL"));
    EXPECT_EQ(entries[2]->toolTip(), QString::fromStdString(a));
    // Another window of the program, or the next start, finds them too.
    TF1_Hauptseite later(platform);
    // A window built later reads the same three entries from the settings.
    EXPECT_EQ(later.recentFiles(), expected);
    EXPECT_EQ(later.recentFilesMenu()->actions().size(), 3);

    // Choosing one asks first about unsaved changes, then loads it and moves it to the top.
    ASSERT_TRUE(ws().BIN_schreibe_Farbe(true, 7, Rgb{1, 2, 3}).ok());
    // No save choice is queued, so the question about the unsaved edit is answered with cancel,
    // and the loaded file stays B.
    platform.questions.clear();
    entries[2]->trigger();  // "Abbrechen": nothing happens
    EXPECT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(ws().fileName(), b);
    // With "discard" queued, the same entry loads A and moves it to the top of the list.
    platform.saveChoices = {SaveChoice::Discard};
    entries[2]->trigger();
    EXPECT_EQ(ws().fileName(), a);
    EXPECT_EQ(main->recentFiles().front(), QString::fromStdString(a));

    // At most eight, newest first.
    for (int k = 0; k < 9; ++k) load(synth::makeSample({.version = 2}).dnl, "N" + std::to_string(k) + ".DNL");
    // Nine more loads leave eight entries, and the last one loaded, N8, is first.
    EXPECT_EQ(main->recentFiles().size(), 8);
    EXPECT_EQ(main->recentFiles().front(), QString::fromStdString(dir.file("N8.DNL")));
}

TEST_F(MainWindowTest, FailedSaveIsReportedAndLeavesPalettesAndInformation) {
    const synth::Sample sample = loadSample({.version = 4});
    // A plain file named "plain" is created so that a path below it cannot be created as a folder.
    // That makes the save fail.
    writeFile(dir.file("plain"), Bytes{1});
    const Palette night = ws().nightPalette();
    // The palettes must differ here, or the unchanged night palette below would prove nothing
    // about the "always day" mode.
    ASSERT_NE(night, ws().dayPalette());
    onModal = [&](QDialog& dialog) {
        auto* save = dynamic_cast<TF9_Speichern*>(&dialog);
        if (!save) return int(QDialog::Rejected);
        save->setColourMode(ColourMode::AlwaysDay);
        platform.answerSave(dir.file("plain") + "/saved.DNL");  // below a file: cannot be written
        save->BB_speichereDateiClick();
        return save->result();
    };
    main->DNL_Datei_sichern();
    ASSERT_EQ(platform.messages.size(), 1u);
    // rfind with position 0 checks that the message starts with the fixed text; the path that
    // follows it varies.
    EXPECT_EQ(platform.messages[0].rfind("Die Datei kann nicht geschrieben werden:\n", 0), 0u) << platform.messages[0];
    // A failed save gives back the flash, the DNL bytes, the night palette and the information
    // text exactly as before the colour mode was applied.
    EXPECT_EQ(ws().flash(), sample.flash);
    EXPECT_EQ(ws().dnl(), sample.dnl);
    EXPECT_EQ(ws().nightPalette(), night);
    EXPECT_EQ(u->LB_Versionstexte->item(3)->text(), QStringLiteral("Datei ist Original"));
}

TEST_F(MainWindowTest, BinExportWritesTheFlashImage) {
    const synth::Sample sample = loadSample({.version = 5});
    // No save answer is queued, so the first request is cancelled but still records the BIN filter
    // and extension.
    main->BIN_zu_File();  // cancelled: nothing written
    ASSERT_EQ(platform.saveRequests.size(), 1u);
    EXPECT_EQ(platform.saveRequests[0].filter, "BIN-Dateien (*.BIN)|*.BIN");
    EXPECT_EQ(platform.saveRequests[0].defaultExtension, "BIN");
    const std::string path = dir.file("flash.BIN");
    platform.answerSave(path);
    u->BINDateispeichern1->trigger();
    // The export writes the flash image as read from the file, not the DNL container.
    EXPECT_EQ(readFile(path), sample.flash);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MainWindowTest, BmpExportsWriteTheViewsAsShown) {
    loadSample({.version = 4});
    // The split view is switched on and a colour selected, so each export must match the view as
    // drawn, including marks and contrast colours.
    u->CB_TagNacht->click();
    // (40, 40) selects cell 3 in row 3, index 51.
    main->I_PaletteMouseDown(QPoint(40, 40), Qt::LeftButton);
    struct Case {
        QPushButton* button;
        const QImage* shown;
        QSize size;
    };
    // Each button writes one view, and the file must hold that view's canvas at its full size.
    const Case cases[] = {{u->P_Bild_speichern, &preview(), QSize(320, 234)},
                          {u->P_Palette_speichern, &u->I_TagNacht_Palette->canvas(), QSize(209, 209)},
                          {u->P_speichere_DSP_LOGO, &u->I_BIN_DSP_Grafik->canvas(), QSize(79, 20)}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = dir.file("bild" + std::to_string(n++) + ".BMP");
        platform.answerSave(path);
        c.button->click();
        EXPECT_EQ(platform.saveRequests.back().filter, "Grafik-Dateien (*.BMP)|*.BMP");
        EXPECT_EQ(platform.saveRequests.back().defaultExtension, "BMP");
        const Bytes file = readFile(path);
        // A BMP's file header and info header take 54 bytes, so a valid file with pixels must be
        // longer.
        ASSERT_GT(file.size(), 54u);
        EXPECT_EQ(file[0], 'B');
        // Offset 28 is the bit-count field of the BMP info header, and 24 means three bytes per
        // pixel with no alpha.
        EXPECT_EQ(file[28], 24);  // bits per pixel
        QImage written(QString::fromStdString(path));
        ASSERT_EQ(written.size(), c.size);
        // Both images are converted to RGB888 so that only the colours are compared, not the
        // storage format.
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB888), c.shown->convertToFormat(QImage::Format_RGB888));
    }
    // A file that cannot be written is reported; an existing file is left whole.
    const std::string existing = dir.file("keep.BMP");
    writeFile(existing, Bytes{1, 2, 3});
    // The folder is made read-only, so no file in it can be replaced. The rights are restored
    // right after the click so the temporary folder can still be cleaned up.
    fs::permissions(dir.file(""), fs::perms::owner_read | fs::perms::owner_exec);
    platform.answerSave(existing);
    u->P_Bild_speichern->click();
    fs::permissions(dir.file(""), fs::perms::owner_all);
    // The root user is not held back by these rights, so the failure is checked only for other
    // users.
    if (::geteuid() != 0) {
        EXPECT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(readFile(existing), (Bytes{1, 2, 3}));
    }
    platform.answerSave(dir.file("missing/folder/x.BMP"));
    platform.messages.clear();
    u->P_Bild_speichern->click();
    EXPECT_EQ(platform.messages.size(), 1u);
    // The export reports the missing folder and creates none of its parts.
    EXPECT_FALSE(fs::exists(dir.file("missing")));
}

// --- other commands -------------------------------------------------------------------

TEST_F(MainWindowTest, StartImageEditorSeesAPlainPictureAndFlagsComeBack) {
    const synth::Sample sample = loadSample({.version = 4});
    // Both overlays and a selection are active before the editor opens, so the test can show that
    // the editor sees none of them.
    u->RB_DSP_an->click();
    // (20, 20) selects index 17: column 20 / 13 = 1, row 20 / 13 = 1, giving 1 * 16 + 1.
    main->I_PaletteMouseDown(QPoint(20, 20), Qt::LeftButton);
    bool plainDuringEditor = false;
    // The checks run inside the hook, while the editor is open, because afterwards the overlays
    // are drawn again.
    onModal = [&](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<TF3_Startbild*>(&dialog), nullptr);
        // No overlay and all colours on the page; the document's grid is untouched.
        plainDuringEditor = main->selectedColour() == -1 && ws().gridActive();
        expectPlainPreview(sample, ws().dayPalette());
        return int(QDialog::Rejected);
    };
    u->S_Startbild->click();
    EXPECT_TRUE(plainDuringEditor);
    // After the editor closes, the overlay choice is back and the grid is still written. The
    // colour selection is not restored.
    EXPECT_TRUE(u->RB_DSP_an->isChecked());
    EXPECT_TRUE(ws().gridActive());
    EXPECT_EQ(main->selectedColour(), -1);
    // Both overlays are back: the grid and the slid-in logo.
    EXPECT_EQ(pixel(preview(), 301, 56), kPen);
    const QImage& logo = u->I_BIN_DSP_Grafik->canvas();
    EXPECT_EQ(pixel(preview(), 63, 30), pixel(logo, 78, 19));
}

TEST_F(MainWindowTest, ExpertModeTogglesWithTheMenuItem) {
    // Each trigger flips the workspace mode and the menu item's check mark together.
    u->Expertenmodus1->trigger();
    EXPECT_TRUE(main->expertMode());
    EXPECT_TRUE(u->Expertenmodus1->isChecked());
    u->Expertenmodus1->trigger();
    EXPECT_FALSE(main->expertMode());
    EXPECT_FALSE(u->Expertenmodus1->isChecked());
}

TEST_F(MainWindowTest, StartNoticeIsShownOnceWhenTheMainWindowFirstAppears) {
    // The notice is switched on explicitly because tests run with it off. Showing the window a
    // second time does not show it again.
    main->setStartNoticeEnabled(true);
    main->show();
    QApplication::processEvents();
    main->hide();
    main->show();
    QApplication::processEvents();
    // The notice dialog is the only dialog shown across both appearances.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(dynamic_cast<TF8_StartInfo*>(shown[0]), nullptr);
    main->close();
}

TEST_F(MainWindowTest, HelpAndInformationCommandsOpenTheirWindows) {
    u->S_Hilfe->click();
    u->Info1->trigger();
    u->untersttzteVersionen1->trigger();
    // The texts button is disabled without a file, so clicking it opens nothing.
    u->S_Texte->click();  // disabled without a file
    const SecondaryWindows& w = windows->windows();
    ASSERT_EQ(shown.size(), 3u);
    // The windows must open in the order of the clicks above, and each one must be its own window
    // from the program's set.
    EXPECT_EQ(shown[0], static_cast<QDialog*>(w.hauptHilfe));
    EXPECT_EQ(shown[1], static_cast<QDialog*>(w.versionsInfo));
    EXPECT_EQ(shown[2], static_cast<QDialog*>(w.unterstuetzt));
    EXPECT_TRUE(w.hauptHilfe->RE_Hilfe->toPlainText().contains(QStringLiteral("Einleitung:")));
    // Version 11 enables the texts button, so the texts window opens as the fourth dialog.
    loadSample({.version = 11});
    u->S_Texte->click();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3], static_cast<QDialog*>(w.texte));
}

TEST_F(MainWindowTest, F1OpensTheHelpOfTheWindowItIsPressedIn) {
    loadSample({.version = 11});
    auto pressF1In = [](QWidget* window, QWidget* focus) {
        window->show();
        // The key goes to the focused widget of the active window, so the test waits until the
        // window is really active before pressing F1.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_F1);
        window->hide();
    };
    // The main window's page.
    pressF1In(main, u->S_Startbild);
    // F1 in the main window opens the shared main help window, and it shows the introduction page.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], static_cast<QDialog*>(windows->windows().hauptHilfe));
    EXPECT_TRUE(windows->windows().hauptHilfe->RE_Hilfe->toPlainText().contains(QStringLiteral("Einleitung:")));
    // The editors ask for their own page, from any of their controls.
    int bootHelp = 0;
    int textHelp = 0;
    // The editors are built here with callbacks that count help requests, instead of opening a
    // help window.
    TF3_Startbild boot(ws(), platform, [&] { ++bootHelp; });
    TF4_Texte texts(ws(), platform, [&] { ++textHelp; });
    pressF1In(&boot, boot.BB_Abbruch);
    // The texts editor is filled first, so its list can take the focus.
    ASSERT_TRUE(texts.FormShow());
    pressF1In(&texts, texts.LB_Texte);
    EXPECT_EQ(bootHelp, 1);
    EXPECT_EQ(textHelp, 1);
}

TEST_F(MainWindowTest, EveryCommandButtonAndPaletteSaysWhatItDoes) {
    std::vector<QWidget*> widgets;
    // Every button on the central widget is collected, so a new button without a tooltip fails
    // this test.
    for (QAbstractButton* b : u->centralwidget->findChildren<QAbstractButton*>()) widgets.push_back(b);
    ASSERT_GE(widgets.size(), 11u);
    // The expert palette window's two palette views must have tooltips too.
    const TF10_Farbpalette* expert = windows->windows().farbpalette;
    for (QWidget* v : std::initializer_list<QWidget*>{u->I_Tag_Palette, u->I_TagNacht_Palette, u->I_Nacht_Palette,
                                                      u->I_NachtTag_Palette, expert->I_Tag_Palette_U10,
                                                      expert->I_Nacht_Palette_U10})
        widgets.push_back(v);
    for (QWidget* w : widgets) EXPECT_FALSE(w->toolTip().trimmed().isEmpty()) << w->objectName().toStdString();
}

TEST_F(MainWindowTest, ChangeColourFromTheEditMenuAndThePalettesContextMenu) {
    QAction* change = main->editColourAction();
    ASSERT_TRUE(u->Bearbeiten1->actions().contains(change));
    // Changing a colour needs a document, so the action is disabled before a load and enabled
    // after it.
    EXPECT_FALSE(change->isEnabled());
    loadSample({.version = 4});
    EXPECT_TRUE(change->isEnabled());
    std::vector<int> edited;
    // The hook records every index it is opened with. Only the first editor is confirmed with (1,
    // 2, 3); later ones are rejected.
    onModal = [&](QDialog& dialog) {
        auto* editor = dynamic_cast<TF2_Farbeditor*>(&dialog);
        if (!editor) return int(QDialog::Rejected);
        edited.push_back(editor->editedIndex());
        editor->FormShow();
        if (edited.size() > 1) return int(QDialog::Rejected);
        editor->T_rot->setValue(1);
        editor->T_gruen->setValue(2);
        editor->T_blau->setValue(3);
        editor->BitBtn1Click();
        return editor->result();
    };
    // The colour clicked last, left or right, is the one changed.
    main->I_PaletteMouseDown(QPoint(13 * 3 + 5, 13 * 2 + 5), Qt::LeftButton);  // 35
    // After a left click on index 35, the action edits 35 and the new colour appears in both the
    // palette and the cell.
    change->trigger();
    EXPECT_EQ(ws().dayPalette()[35], (Rgb{1, 2, 3}));
    EXPECT_EQ(pixel(u->I_Tag_Palette->canvas(), 13 * 3 + 6, 13 * 2 + 6), (Rgb{1, 2, 3}));
    // (96, 18) is column 96 / 13 = 7, row 18 / 13 = 1, so index 23. The right click opens the
    // editor at once, and the action then edits 23 again, which gives {35, 23, 23}.
    main->I_PaletteMouseDown(QPoint(13 * 7 + 5, 13 * 1 + 5), Qt::RightButton);  // 23
    change->trigger();
    EXPECT_EQ(edited, (std::vector<int>{35, 23, 23}));

    // The mouse's context menu is the right click itself; the keyboard's shows the entry.
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(5, 5));
    // A context menu event coming from the mouse does not open the menu, since the right click has
    // already opened the editor.
    QApplication::sendEvent(u->I_Tag_Palette, &byMouse);
    EXPECT_FALSE(main->paletteMenu()->isVisible());
    // A context menu event coming from the keyboard opens the palette menu, and that menu holds
    // the same change action.
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(5, 5));
    QApplication::sendEvent(u->I_Tag_Palette, &byKey);
    EXPECT_TRUE(main->paletteMenu()->isVisible());
    EXPECT_TRUE(main->paletteMenu()->actions().contains(change));
    main->paletteMenu()->hide();
    // Neither context menu event opened an editor, so the count stays at three.
    EXPECT_EQ(edited.size(), 3u);
}

TEST_F(MainWindowTest, ColourEditorSlidersTakeTheFocusAndTheArrowKeys) {
    loadSample({.version = 4});
    onModal = [&](QDialog& dialog) {
        auto* e = dynamic_cast<TF2_Farbeditor*>(&dialog);
        if (!e) return int(QDialog::Rejected);
        // The editor is shown and made active because focus and key presses work only in the
        // active window.
        e->show();
        e->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(e));
        e->FormShow();
        // Each slider starts at 100, so the key presses give known results.
        for (QSlider* s : {e->T_rot, e->T_gruen, e->T_blau}) s->setValue(100);
        // From the buttons, Tab goes round to the red slider, then on to green and blue.
        e->BitBtn1->setFocus();
        // Tab from the OK button wraps round to the red slider, the first one in the focus chain.
        QTest::keyClick(e->BitBtn1, Qt::Key_Tab);
        EXPECT_TRUE(e->T_rot->hasFocus());
        // Two right-arrow presses raise red from 100 to 102.
        QTest::keyClick(e->T_rot, Qt::Key_Right);
        QTest::keyClick(e->T_rot, Qt::Key_Right);
        QTest::keyClick(e->T_rot, Qt::Key_Tab);
        EXPECT_TRUE(e->T_gruen->hasFocus());
        // One left-arrow press lowers green from 100 to 99.
        QTest::keyClick(e->T_gruen, Qt::Key_Left);
        QTest::keyClick(e->T_gruen, Qt::Key_Tab);
        EXPECT_TRUE(e->T_blau->hasFocus());
        // End moves blue to the slider's maximum, 255.
        QTest::keyClick(e->T_blau, Qt::Key_End);
        EXPECT_EQ(e->editedColour(), (Rgb{102, 99, 255}));
        // The value label follows the slider as it moves.
        EXPECT_EQ(e->L_rot->text(), QStringLiteral("102"));
        e->BitBtn1->click();
        e->hide();
        return e->result();
    };
    main->I_PaletteMouseDown(QPoint(13 * 3 + 5, 13 * 2 + 5), Qt::RightButton);
    ASSERT_EQ(shown.size(), 1u);
    // Confirming writes the edited colour into day entry 35, since the view is still day.
    EXPECT_EQ(ws().dayPalette()[35], (Rgb{102, 99, 255}));
}

// --- history ----------------------------------------------------------------------------

namespace {

// What the main page shows of the document.
struct Page {
    // Pixel copies of the preview, the logo and both palette views. QImage equality compares them
    // pixel by pixel.
    QImage preview, logo, day, night;
    // The texts of the software information list, the colour count and the day/night notice.
    QStringList info;
    QString colours, notice;
    bool noticeShown, gridOn, gridOff, saveEnabled;
    // The defaulted comparison compares every field, so one differing pixel or flag makes two
    // pages unequal.
    bool operator==(const Page&) const = default;
};

}  // namespace

TEST_F(MainWindowTest, UndoAndRedoOfEachAcceptedChangeShowWhatTheImageShows) {
    const std::string picture = dir.file("bild.BMP");
    // The BMP picture is written once and used by the start image editor case.
    writeFile(picture, encodeBmp24(synth::photoPicture(5, 30)));
    auto page = [&] {
        QStringList info;
        for (int i = 0; i < u->LB_Versionstexte->count(); ++i) info << u->LB_Versionstexte->item(i)->text();
        // Captures the page as shown after each step, including the grid buttons and whether
        // saving is enabled.
        return Page{preview().copy(), u->I_BIN_DSP_Grafik->canvas().copy(), u->I_Tag_Palette->canvas().copy(),
                    u->I_Nacht_Palette->canvas().copy(), info, u->L_AnzCol->text(), u->L_TagNachtDifferenz->text(),
                    shownOnPage(u->L_TagNachtDifferenz), u->RB_Gitter_an->isChecked(), u->RB_Gitter_aus->isChecked(),
                    u->S_speichere_DNL_file->isEnabled()};
    };
    // `label` is the step's name that must appear after "Rückgängig" and "Wiederherstellen" in the
    // history menu.
    struct Case {
        const char* name;
        synth::Options options;
        std::function<void()> act;
        const char* label;
    };
    // Each case loads its own sample with the options it needs, so every action really changes the
    // flash.
    const Case cases[] = {
        {"grid on", {.version = 2, .grid = synth::GridData::Inactive}, [&] { u->RB_Gitter_an->click(); }, "Gitter einschalten"},
        {"grid off", {.version = 4}, [&] { u->RB_Gitter_aus->click(); }, "Gitter ausschalten"},
        {"Korrigieren?", {.version = 3, .night = synth::NightPalette::Darker}, [&] { u->P_FixTagNacht->click(); },
         "Tag und Nacht angleichen"},
        {"colour editor", {.version = 6}, [&] {
             onModal = [&](QDialog& dialog) {
                 auto* editor = dynamic_cast<TF2_Farbeditor*>(&dialog);
                 if (!editor) return int(QDialog::Rejected);
                 editor->FormShow();
                 editor->T_rot->setValue(3);
                 editor->BitBtn1Click();
                 return editor->result();
             };
             const int index = ws().startImage()[40 * 320 + 40];
             main->I_PaletteMouseDown(QPoint(13 * (index % 16) + 6, 13 * (index / 16) + 6), Qt::RightButton);
         }, "Farbe ändern"},
        {"start image editor", {.version = 2}, [&] { acceptPictureInEditor(picture); }, "Startbild übernehmen"},
        {"colour mode of a save", {.version = 5}, [&] {
             answerSaveDialog(dir.file("gesichert.DNL"), ColourMode::AlwaysNight);
             u->S_speichere_DNL_file->click();
         }, "Farbmodus speichern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A modified document from the case before would raise the unsaved-changes question.
        // Queuing "discard" lets the next load go ahead.
        if (ws().isModified()) platform.saveChoices.push_back(SaveChoice::Discard);
        const synth::Sample sample = loadSample(c.options);
        // A fresh load starts with an empty history, so neither history command is enabled yet.
        ASSERT_FALSE(u->Rueckgaengig1->isEnabled());
        ASSERT_FALSE(u->Wiederherstellen1->isEnabled());
        const Page atLoad = page();
        c.act();
        // The hook is cleared so a later dialog, such as the one behind the load question, is not
        // answered by this case's script.
        onModal = nullptr;
        ASSERT_NE(ws().flash(), sample.flash);
        EXPECT_TRUE(u->Rueckgaengig1->isEnabled());
        EXPECT_EQ(u->Rueckgaengig1->text(), QStringLiteral("&Rückgängig: ") + QString::fromUtf8(c.label));
        const Bytes changedFlash = ws().flash();
        // Moving the mouse over cell 0 sets the palette views' mouse state the same way before
        // both the changed and the redone page are captured.
        main->I_PaletteMouseMove(QPoint(0, 0));
        const Page changed = page();
        // The count is taken after the action, so the redo check below shows that redoing adds no
        // pauses.
        const int pauses = main->pauseCount();

        u->Rueckgaengig1->trigger();
        // Undo gives back the file's bytes and redraws a page equal to the one at load.
        EXPECT_EQ(ws().flash(), sample.flash);
        Page undone = page();
        if (std::string(c.name) == "colour mode of a save") undone.info[3] = atLoad.info[3];  // the file on disk stays saved
        EXPECT_TRUE(undone == atLoad);
        EXPECT_FALSE(u->Rueckgaengig1->isEnabled());
        EXPECT_EQ(u->Wiederherstellen1->text(), QStringLiteral("&Wiederherstellen: ") + QString::fromUtf8(c.label));

        // Redo restores the changed bytes, draws the same page as after the action, and leaves
        // nothing more to redo.
        u->Wiederherstellen1->trigger();
        EXPECT_EQ(ws().flash(), changedFlash);
        EXPECT_TRUE(page() == changed);
        EXPECT_EQ(main->pauseCount(), pauses);  // no globe animation
        EXPECT_FALSE(u->Wiederherstellen1->isEnabled());
    }
}

TEST_F(MainWindowTest, TheExpertChoiceOfEntriesIsPartOfTheEditorsStep) {
    // The editor rewrites palette and pictures for the new choice, so the step is the start
    // image's; undoing it gives back the entries as well as the bytes. (A choice that writes
    // no byte is a step a save does not write; the document's tests show that case.)
    const synth::Sample sample = loadSample({.version = 9});
    // Expert mode makes the start image editor offer a choice of palette entries.
    u->Expertenmodus1->trigger();
    TF3_Startbild* editor = windows->windows().startbild;
    int added = -1;
    // The editor opens its own modal dialogs through this runner, so the selection window is
    // scripted separately from `onModal`.
    editor->setModalRunner([&](QDialog& dialog) {
        auto* selection = dynamic_cast<TF10_Farbpalette*>(&dialog);
        if (!selection) return int(QDialog::Rejected);
        // Searches from 255 down for the first entry not yet chosen. `added` stays -1 if every
        // entry is chosen, and the ASSERT after the click catches that.
        for (int e = 255; e >= 0 && added < 0; --e)
            if (!selection->selection().flags[static_cast<std::size_t>(e)]) added = e;
        // The click point is the middle of that entry's cell in the 13-pixel grid.
        selection->I_Palette_U10MouseDown(QPoint(13 * (added % 16) + 6, 13 * (added / 16) + 6), Qt::LeftButton,
                                          Qt::LeftButton, Qt::NoModifier);
        selection->BB_schreibe_NEU_in_BIN->click();
        return selection->result();
    });
    // The choice of entries and its count are kept so undo can be checked against them as well as
    // against the bytes.
    const auto entries = ws().availableEntries();
    const int count = ws().availableCount();
    onModal = [&](QDialog& dialog) {
        auto* tf3 = dynamic_cast<TF3_Startbild*>(&dialog);
        if (!tf3) return int(QDialog::Rejected);
        tf3->FormShow();
        // The editor's button opens the selection window answered above. The editor's accept
        // button then writes the result as one step.
        tf3->P_Palette_auswaehlen->click();
        tf3->BB_schreibe_NEU_in_BIN->click();
        return tf3->result();
    };
    u->S_Startbild->click();
    ASSERT_GE(added, 0);
    const Bytes changed = ws().flash();
    // The new entry is chosen, and the count has grown by exactly one.
    EXPECT_TRUE(ws().availableEntries()[static_cast<std::size_t>(added)]);
    EXPECT_EQ(ws().availableCount(), count + 1);
    EXPECT_EQ(u->Rueckgaengig1->text(), QStringLiteral("&Rückgängig: Startbild übernehmen"));
    u->Rueckgaengig1->trigger();
    EXPECT_EQ(ws().flash(), sample.flash);
    EXPECT_EQ(ws().availableEntries(), entries);
    EXPECT_EQ(ws().availableCount(), count);
    // Undoing the only step returns to the loaded state, so the window is no longer marked
    // modified.
    EXPECT_FALSE(main->isWindowModified());
    u->Wiederherstellen1->trigger();
    EXPECT_EQ(ws().flash(), changed);
    EXPECT_EQ(ws().availableCount(), count + 1);
}

TEST_F(MainWindowTest, HistoryCommandsHaveTheirKeysAndALoadStartsANewHistory) {
    // Redo has two shortcuts, and both are checked as a list in this order.
    EXPECT_EQ(u->Rueckgaengig1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(u->Wiederherstellen1->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    EXPECT_EQ(u->DNLDateilesen1->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(u->DNLDateispeichern1->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(u->Rueckgaengig1->text(), QStringLiteral("&Rückgängig"));
    EXPECT_FALSE(u->Rueckgaengig1->isEnabled());

    const synth::Sample sample = loadSample({.version = 4});
    EXPECT_FALSE(main->isWindowModified());
    // Two steps are made, and the undo text names the later one.
    u->RB_Gitter_aus->click();
    u->P_FixTagNacht->click();
    EXPECT_TRUE(main->isWindowModified());
    EXPECT_EQ(u->Rueckgaengig1->text(), QStringLiteral("&Rückgängig: Tag und Nacht angleichen"));
    // Two undos return to the loaded bytes, so the mark goes away. One redo brings it back and
    // leaves the second step ready to redo.
    u->Rueckgaengig1->trigger();
    u->Rueckgaengig1->trigger();
    EXPECT_FALSE(main->isWindowModified());
    u->Wiederherstellen1->trigger();
    EXPECT_TRUE(main->isWindowModified());
    EXPECT_TRUE(u->Wiederherstellen1->isEnabled());

    // "Discard" answers the question raised by the unsaved step, so the load goes ahead and starts
    // an empty history.
    platform.saveChoices.push_back(SaveChoice::Discard);
    load(sample.dnl, "NEU.DNL");
    EXPECT_FALSE(u->Rueckgaengig1->isEnabled());
    EXPECT_FALSE(u->Wiederherstellen1->isEnabled());
    EXPECT_FALSE(main->isWindowModified());
}

TEST_F(MainWindowTest, AfterUndoAndRedoTheSavedFileHoldsTheRemainingEditsAsTheCommandLineToolWritesThem) {
    // A user's session on a sample: correct day and night, a new start image, a text; the
    // last two undone, the picture redone; saved.
    const std::string sample = std::string(ZARVELO_SAMPLES_DIR) + "/Beispiel_04_VW_2002_03_DX.DNL";
    const std::string picture = dir.file("bild.BMP");
    writeFile(picture, encodeBmp24(synth::photoPicture(9, 50)));
    // The window is shown so the ENDE checks at the end can watch its visibility.
    main->show();
    platform.answerOpen(sample);
    u->DNLDateilesen1->trigger();
    ASSERT_TRUE(ws().fileLoaded());
    ASSERT_TRUE(shownOnPage(u->P_FixTagNacht));
    // The sample file has a relevant day/night difference, as the ASSERT above requires. The
    // correction is the first step.
    u->P_FixTagNacht->click();
    acceptPictureInEditor(picture);
    // The texts are changed through the workspace functions, not the texts window. The undo text
    // shows that this also becomes a history step.
    Result<TextList> texts = ws().BIN_zu_TexteArray();
    ASSERT_TRUE(texts.ok()) << texts.message();
    ASSERT_TRUE(Edit_zu_TexteArray(texts.value(), 2, "X", OverlongMode::Sperren).ok());
    ASSERT_TRUE(ws().TexteArray_zu_BIN(texts.value()).ok());
    EXPECT_EQ(u->Rueckgaengig1->text(), QStringLiteral("&Rückgängig: Texte übernehmen"));
    // The two undos take back the texts and the picture; the redo brings back only the picture.
    // The saved file should hold the correction and the picture.
    u->Rueckgaengig1->trigger();
    u->Rueckgaengig1->trigger();
    u->Wiederherstellen1->trigger();
    EXPECT_EQ(u->Rueckgaengig1->text(), QStringLiteral("&Rückgängig: Startbild übernehmen"));
    const std::string saved = dir.file("gesichert.DNL");
    answerSaveDialog(saved);
    // This is the document's first save, so the dialog scripted above asks for the path.
    u->DNLDateispeichern1->trigger();
    EXPECT_FALSE(main->isWindowModified());

    const std::string corrected = dir.file("korrigiert.DNL");
    const std::string byTool = dir.file("werkzeug.DNL");
    // The command line tool repeats the same edits in two runs: first the correction, then the
    // picture import. Each run must exit with 0.
    ASSERT_EQ(test::runCli({"save", QString::fromStdString(sample), QString::fromStdString(corrected), "--fix-day-night"}).exitCode, 0);
    ASSERT_EQ(test::runCli({"import-image", QString::fromStdString(corrected), QString::fromStdString(byTool), "--image",
                            QString::fromStdString(picture)})
                  .exitCode,
              0);
    // The file saved by the window must equal the tool's output byte for byte.
    EXPECT_TRUE(readFile(saved) == readFile(byTool));

    // "ENDE" with unsaved changes asks; "Abbrechen" keeps everything.
    u->RB_Gitter_aus->click();
    // The bytes after the grid change are kept to show that cancelling ENDE leaves them as they
    // are.
    const Bytes flash = ws().flash();
    u->S_Ende->click();
    // No save choice is queued, so the question ends in cancel and the window stays open.
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(ws().flash(), flash);
    EXPECT_TRUE(main->isWindowModified());
    EXPECT_EQ(u->Rueckgaengig1->text(), QStringLiteral("&Rückgängig: Gitter ausschalten"));
    // With "discard" queued, the second ENDE closes the window.
    platform.saveChoices.push_back(SaveChoice::Discard);
    u->S_Ende->click();
    EXPECT_FALSE(main->isVisible());
}

// --- unsaved work -----------------------------------------------------------------------

TEST_F(MainWindowTest, UnsavedChangesAreLostOnlyAfterTheQuestion) {
    // Each way of leaving the document is tried with each answer to the question, 5 × 5 = 25 runs.
    enum class Road { Ende, CloseWindow, LoadButton, LoadMenu, Drop };
    enum class Answer { Cancel, Discard, Save, SaveCancelled, SaveFails };
    const std::string other = dir.file("ANDERE.DNL");
    const synth::Sample second = synth::makeSample({.version = 6});
    writeFile(other, second.dnl);
    writeFile(dir.file("plain"), Bytes{1});
    // Each run loads the sample again and makes one grid change, so every run starts with exactly
    // one unsaved step.
    for (const Road road : {Road::Ende, Road::CloseWindow, Road::LoadButton, Road::LoadMenu, Road::Drop}) {
        for (const Answer answer : {Answer::Cancel, Answer::Discard, Answer::Save, Answer::SaveCancelled, Answer::SaveFails}) {
            SCOPED_TRACE(testing::Message() << "road " << int(road) << " answer " << int(answer));
            main->show();
            const synth::Sample sample = loadSample({.version = 4, .grid = synth::GridData::Inactive});
            u->RB_Gitter_an->click();
            ASSERT_TRUE(ws().isModified());
            ASSERT_TRUE(main->isWindowModified());
            const Bytes changed = ws().flash();
            // Records from the run before are cleared, so each check counts only this run's
            // question, message and open request.
            platform.questions.clear();
            platform.messages.clear();
            platform.openRequests.clear();
            const std::string target = dir.file("gesichert.DNL");
            // The target is removed so the existence check proves that this run's save wrote it.
            fs::remove(target);
            // A cancelled save has no path, and a failing save points below the plain file. Both
            // must keep the document just like a cancel does.
            answerSaveDialog(answer == Answer::SaveCancelled ? std::nullopt
                             : answer == Answer::SaveFails   ? std::optional(dir.file("plain") + "/x.DNL")
                                                             : std::optional(target));
            // The three save answers all choose "save" in the question. Only the save dialog that
            // follows decides whether the save succeeds.
            platform.saveChoices.push_back(answer == Answer::Cancel    ? SaveChoice::Cancel
                                           : answer == Answer::Discard ? SaveChoice::Discard
                                                                       : SaveChoice::Save);
            // The open dialog's answer is queued for the two load roads. A drop names the file
            // itself.
            platform.answerOpen(other);
            switch (road) {
            case Road::Ende: u->S_Ende->click(); break;
            case Road::CloseWindow: main->close(); break;
            case Road::LoadButton: u->S_oeffne_DNL_file->click(); break;
            case Road::LoadMenu: u->DNLDateilesen1->trigger(); break;
            case Road::Drop: {
                QMimeData data;
                data.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
                // A drag enter comes first, as it does on screen, so that the window accepts the
                // drop that follows.
                QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(main, &enter);
                QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(main, &drop);
                EXPECT_TRUE(drop.isAccepted());
                // Events are processed a few times so any work posted by the drop runs before the
                // checks.
                for (int i = 0; i < 3; ++i) QApplication::processEvents();
                break;
            }
            }
            ASSERT_EQ(platform.questions.size(), 1u);
            // The question names the loaded file, which is the default name used by load.
            EXPECT_EQ(platform.questions[0], "Die Änderungen an V2DG2322.DNL wurden nicht gespeichert.");
            // Only "discard" and a save that succeeds go on. A cancelled or failing save stops the
            // action just as "cancel" does.
            const bool goesOn = answer == Answer::Discard || answer == Answer::Save;
            const bool closing = road == Road::Ende || road == Road::CloseWindow;
            if (answer == Answer::Save) { EXPECT_TRUE(fs::exists(target)); }
            // When closing, the saved file must hold the document's bytes, including the unsaved
            // grid change.
            if (answer == Answer::Save && closing) { EXPECT_EQ(readFile(target), ws().dnl()); }
            if (answer == Answer::SaveFails) { EXPECT_EQ(platform.messages.size(), 1u); }
            if (closing) {
                EXPECT_EQ(main->isVisible(), !goesOn);
            } else if (road != Road::Drop) {
                // A load road asks for a file only after the question allows it to go on. A drop
                // needs no file request.
                EXPECT_EQ(platform.openRequests.size(), goesOn ? 1u : 0u);
            }
            if (goesOn && !closing) {
                EXPECT_EQ(ws().flash(), second.flash);
                EXPECT_EQ(ws().fileName(), other);
            } else if (!goesOn) {
                // Everything as it was: the change, its step and the unsaved state.
                EXPECT_EQ(ws().flash(), changed);
                // The file name is still the loaded one, not the save target or the other file.
                EXPECT_EQ(ws().fileName(), dir.file("V2DG2322.DNL"));
                EXPECT_TRUE(ws().isModified());
                EXPECT_TRUE(u->Rueckgaengig1->isEnabled());
            }
            // Answers left unused in this run are dropped, so they cannot answer a dialog in the
            // next one.
            platform.openAnswers.clear();
            platform.saveAnswers.clear();
            // A document that is still modified would raise the question at the next load, so
            // "discard" is queued for it.
            if (ws().isModified()) platform.saveChoices.push_back(SaveChoice::Discard);  // for the next load
            (void)sample;
        }
    }
}

TEST_F(MainWindowTest, NothingUnsavedClosesAndLoadsWithoutAQuestion) {
    main->show();
    const synth::Sample sample = loadSample({.version = 4, .grid = synth::GridData::Inactive});
    u->RB_Gitter_an->click();
    // Undoing the only step counts as nothing unsaved, even though a change was made.
    u->Rueckgaengig1->trigger();  // back to the loaded state: nothing unsaved
    EXPECT_FALSE(main->isWindowModified());
    // No save choice is queued here; the new file name shows that the load went ahead without the
    // question.
    load(sample.dnl, "ZWEITE.DNL");
    EXPECT_EQ(ws().fileName(), dir.file("ZWEITE.DNL"));
    // The second file also gets a change, which the save below writes.
    u->RB_Gitter_an->click();
    answerSaveDialog(dir.file("gesichert.DNL"));
    main->DNL_Datei_sichern();  // saved: nothing unsaved either
    EXPECT_FALSE(main->isWindowModified());
    platform.messages.clear();
    // After the save nothing is unsaved, so the menu's quit command closes the window with no
    // question and no message.
    u->Ende1->trigger();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_TRUE(platform.messages.empty());
}
