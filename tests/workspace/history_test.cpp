// The document's history: steps of flash-image runs, undo and redo back to the exact bytes
// and decoded state, the bound, the modified state and the notifications.

#include "workspace/history.hpp"
#include "message_text.hpp"
#include "workspace/start_image_handover.hpp"
#include "workspace/workspace.hpp"
#include "flash/dnl_file.hpp"
#include "flash/flash_image.hpp"
#include "flash/rebuild.hpp"
#include "graphics/messages.hpp"
#include "editor_result.hpp"
#include "synthetic_firmware.hpp"
#include "test_files.hpp"
#include "test_pictures.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace zarvelo;
using test::TempDir;

namespace {

// Everything a load decodes from the flash image, and the available entries.
struct Derived {
    // The whole flash image, compared byte for byte, so an undo that leaves one stray byte behind
    // fails here even when every decoded field agrees.
    Bytes flash;
    Palette day, night;
    std::vector<std::uint8_t> startImage;
    std::vector<std::uint16_t> dspLogo;
    // Pixel counts per palette entry for the start image and for the DSP logo, 256 slots each
    // because a start image pixel is a one-byte entry index.
    std::array<std::int32_t, 256> counts, dspCounts;
    int colourCount;
    std::vector<std::uint8_t> dspList;
    std::uint32_t imageDataSize;
    bool gridActive;
    // The four information lines; the fourth one is patched by the tests where a save with a
    // colour mode changes it for good.
    std::array<std::string, 4> info;
    // Which palette entries a new start image may use; a fresh load takes the used entries, so the
    // reload comparison copies this and the count from the changed snapshot.
    std::array<bool, 256> available;
    int availableCount;
    // The defaulted equality compares every member, so one mismatch anywhere fails the comparison
    // without naming the field, since EXPECT_TRUE prints no detail.
    bool operator==(const Derived&) const = default;
};

// Reads every decoded accessor in the member order of Derived, so snapshots taken before an edit,
// after it and after undo or redo can be compared whole.
Derived derived(const Workspace& ws) {
    return {ws.flash(),         ws.dayPalette(), ws.nightPalette(),     ws.startImage(),         ws.dspLogo(),
            ws.startImagePixelCounts(), ws.dspPixelCounts(), ws.startImageColourCount(), ws.dspIndexList(),
            ws.imageDataSize(), ws.gridActive(), ws.infoLines(),        ws.availableEntries(),   ws.availableCount()};
}

// A failed load is reported through a non-fatal EXPECT with its message and the workspace is still
// returned, so the failure shows up in the assertions that follow.
Workspace loaded(const synth::Options& options) {
    Workspace ws;
    const Status outcome = ws.loadBytes(synth::makeSample(options).dnl, "V2DG2322.DNL");
    EXPECT_TRUE(outcome.ok()) << outcome.message();
    return ws;
}

// Reads the palette index of the pixel at row 50, column 50 of a 320-pixel-wide picture, offset
// 16050; a pixel holds that entry, so recolouring it changes both the flash and the decoded state.
std::uint8_t usedEntry(const Workspace& ws) { return ws.startImage()[50 * 320 + 50]; }

}  // namespace

// Flips chosen bytes of a 4096-byte image and checks the runs differingRuns reports, then applies
// them forwards and backwards to get each image back.
TEST(HistoryRuns, OnlyTheDifferingBytesAreKept) {
    struct Case {
        const char* name;
        std::vector<std::size_t> changed;
        std::vector<std::pair<std::size_t, std::size_t>> runs;  // offset, length
    };
    // Bytes 200 and 210 have nine equal bytes between them and come back as one run of 11, while
    // 200 and 300 stay apart; the eight bytes from 60 to 67 cross offset 64, a multiple of eight,
    // and still form a single run of 8.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one byte", {100}, {{100, 1}}},
        {"first and last byte", {0, 4095}, {{0, 1}, {4095, 1}}},
        {"close bytes join", {200, 210}, {{200, 11}}},
        {"distant bytes stay apart", {200, 300}, {{200, 1}, {300, 1}}},
        {"a block across the fast compare", {60, 61, 62, 63, 64, 65, 66, 67}, {{60, 8}}},
    };
    for (const Case& c : cases) {
        Bytes before(4096);
        // Multiplying by 7 and truncating to a byte gives varied content, so equal neighbours
        // cannot hide a boundary between runs.
        for (std::size_t i = 0; i < before.size(); ++i) before[i] = static_cast<std::uint8_t>(i * 7);
        Bytes after = before;
        // XOR with the nonzero 0x5A always changes the byte, so every listed offset really
        // differs.
        for (const std::size_t i : c.changed) after[i] ^= 0x5A;
        const std::vector<FlashRun> runs = differingRuns(before, after);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            EXPECT_EQ(runs[r].offset, c.runs[r].first) << c.name;
            EXPECT_EQ(runs[r].before.size(), c.runs[r].second) << c.name;
            EXPECT_EQ(runs[r].after.size(), c.runs[r].second) << c.name;
        }
        // Applying the runs either way gives the images back.
        HistoryStep step;
        step.runs = runs;
        EntryTable entries{};
        Bytes image = before;
        // true writes each run's after bytes and false its before bytes, on the same image in
        // turn, so the second call must undo the first exactly.
        step.apply(image, entries, true);
        EXPECT_EQ(image, after) << c.name;
        step.apply(image, entries, false);
        EXPECT_EQ(image, before) << c.name;
    }
}

// Loads a synthetic file for each kind of edit, applies it once and checks that exactly one step
// with the expected kind and label is recorded, that undo gives back the loaded snapshot and redo
// the changed one, and that a fresh load of the changed image decodes the same state.
TEST(History, UndoAndRedoOfEveryKindGiveBackTheImageAndWhatALoadDecodes) {
    TempDir dir;
    struct Case {
        const char* name;
        synth::Options options;
        std::function<void(Workspace&)> apply;
        ChangeKind kind;
        WorkspaceMessage label;
    };
    // Each case picks a sample version and options under which the edit really changes bytes: the
    // grid-on case starts from an inactive grid and the day-night case from a darker night
    // palette.
    const Case cases[] = {
        {"colour editor", {.version = 6}, [](Workspace& ws) { ASSERT_TRUE(ws.BIN_schreibe_Farbe(true, usedEntry(ws), {1, 2, 3}).ok()); },
         ChangeKind::Palettes, steplabel::kColour},
        {"night colour", {.version = 2}, [](Workspace& ws) { ASSERT_TRUE(ws.BIN_schreibe_Farbe(false, usedEntry(ws), {9, 8, 7}).ok()); }, ChangeKind::Palettes, steplabel::kColour},
        {"day and night corrected", {.version = 3, .night = synth::NightPalette::Darker},
         [](Workspace& ws) { ASSERT_TRUE(ws.P_FixTagNachtClick(true).ok()); }, ChangeKind::Palettes, steplabel::kDayNight},
        {"grid off", {.version = 4}, [](Workspace& ws) { ASSERT_TRUE(ws.BIN_Gitter(false).ok()); }, ChangeKind::Grid, steplabel::kGridOff},
        {"grid on", {.version = 1, .grid = synth::GridData::Inactive}, [](Workspace& ws) { ASSERT_TRUE(ws.BIN_Gitter(true).ok()); },
         ChangeKind::Grid, steplabel::kGridOn},
        {"texts", {.version = 11}, [](Workspace& ws) {
             Result<TextList> read = ws.BIN_zu_TexteArray();
             ASSERT_TRUE(read.ok()) << read.message();
             ASSERT_TRUE(Edit_zu_TexteArray(read.value(), 0, "Q", OverlongMode::Sperren).ok());
             ASSERT_TRUE(ws.TexteArray_zu_BIN(read.value()).ok());
         }, ChangeKind::Texts, steplabel::kTexts},
        {"start image and logo", {.version = 2}, [](Workspace& ws) {
             StartImageEditor editor;
             editor.Zeige_vorhandene_Bilder_an(editorInputs(ws));
             ASSERT_EQ(synth::importedAs(editor.importPicture(synth::photoPicture(3, 40))), ImportKind::StartImage);
             ASSERT_TRUE(BB_schreibe_NEU_in_BINClick(ws, editor).ok());
         }, ChangeKind::StartImage, steplabel::kStartImage},
        {"colour mode of a save", {.version = 4}, [&](Workspace& ws) {
             ASSERT_TRUE(ws.saveDnl(dir.file("saved.DNL"), ColourMode::Swap).ok());
         }, ChangeKind::ColourMode, steplabel::kColourMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws = loaded(c.options);
        const Derived atLoad = derived(ws);
        c.apply(ws);
        const Derived changed = derived(ws);
        // Guards the case itself: an edit that changes no byte records no step, as the no-change
        // test shows, and the remaining checks would mean nothing.
        ASSERT_NE(changed.flash, atLoad.flash);
        ASSERT_EQ(ws.history().size(), 1u);
        EXPECT_EQ(ws.history().nextUndo()->kind, c.kind);
        EXPECT_EQ(ws.history().nextUndo()->label, c.label);
        // A step keeps what it touched, far less than the image.
        EXPECT_LT(ws.history().memorySize(), ws.flash().size() / 4);

        ASSERT_TRUE(ws.undo());
        Derived expectedAtLoad = atLoad;
        // The saved file is no original any more, whatever is undone in memory.
        if (c.kind == ChangeKind::ColourMode) expectedAtLoad.info[3] = ws.infoLines()[3];
        EXPECT_TRUE(derived(ws) == expectedAtLoad);
        // With a single step, a second undo has nothing left and returns false; the same holds for
        // a second redo.
        EXPECT_FALSE(ws.undo());
        ASSERT_TRUE(ws.redo());
        EXPECT_TRUE(derived(ws) == changed);
        EXPECT_FALSE(ws.redo());

        // What a load of the changed image decodes (information lines aside: a rebuilt file
        // is no original; available entries aside: a load takes the used ones).
        Workspace reference;
        // withFlash puts the current flash into the workspace's DNL data, so the reference decodes
        // the edited image through the ordinary load path.
        ASSERT_TRUE(reference.loadBytes(synth::withFlash(ws.dnl(), ws.flash()), "X.DNL").ok());
        Derived expected = derived(reference);
        // The rebuilt file carries a fresh flash checksum; the rest is the image itself.
        Bytes withChecksum = ws.flash();
        // The reference's flash carries a recomputed checksum, so the edited flash is compared
        // only after the same checksum is written into a copy of it.
        BIN_schreibe_Pruefsumme(withChecksum);
        EXPECT_EQ(expected.flash, withChecksum);
        // The fields a load cannot reproduce are taken from the changed snapshot, leaving every
        // other decoded field to be compared with the reference.
        expected.flash = changed.flash;
        expected.info = changed.info;
        expected.available = changed.available;
        expected.availableCount = changed.availableCount;
        EXPECT_TRUE(derived(ws) == expected);
    }
}

// Records a grid step and a colour step, undoes the colour step, then applies a day-night
// correction: the undone step is dropped, so redo fails and the history holds two steps, the
// newest one labelled day and night.
TEST(History, ANewStepDropsWhatCouldBeRedone) {
    Workspace ws = loaded({.version = 4});
    ASSERT_TRUE(ws.BIN_Gitter(false).ok());
    ASSERT_TRUE(ws.BIN_schreibe_Farbe(true, usedEntry(ws), {1, 1, 1}).ok());
    ASSERT_TRUE(ws.undo());
    ASSERT_TRUE(ws.history().canRedo());
    ASSERT_TRUE(ws.P_FixTagNachtClick(true).ok());
    EXPECT_FALSE(ws.history().canRedo());
    EXPECT_FALSE(ws.redo());
    EXPECT_EQ(ws.history().size(), 2u);
    EXPECT_EQ(ws.history().nextUndo()->label, steplabel::kDayNight);
}

// On version 4 switching an active grid on passes and notifies once but records no step; on
// version 9 switching the grid off is refused with NoGridPatch, records nothing, notifies no one
// and leaves the file unmodified.
TEST(History, NothingChangedRecordsNothingAndARefusedChangeTellsNoOne) {
    Workspace ws = loaded({.version = 4});
    std::vector<DocumentChange> heard;
    ws.addListener([&](const DocumentChange& c) { heard.push_back(c); });
    ASSERT_TRUE(ws.BIN_Gitter(true).ok());  // already on: applied, but nothing differs
    EXPECT_EQ(ws.history().size(), 0u);
    // A notification arrives although the history stays empty.
    EXPECT_EQ(heard.size(), 1u);
    Workspace noGrid = loaded({.version = 9});
    // Both workspaces feed the same vector, so its size staying at one shows that the refused call
    // sent nothing.
    noGrid.addListener([&](const DocumentChange& c) { heard.push_back(c); });
    EXPECT_EQ(noGrid.BIN_Gitter(false).message(), messageText(GraphicsMessage::NoGridPatch));
    EXPECT_EQ(noGrid.history().size(), 0u);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(noGrid.isModified());
}

TEST(History, TheBoundDropsTheOldestSteps) {
    Workspace ws = loaded({.version = 4});
    // Fifty more steps than the bound allows, so the oldest 50 are dropped.
    const std::size_t total = History::kMaxSteps + 50;
    // k = 0 switches the active grid off, k = 1 on again and so on, so every call changes bytes
    // and records a step.
    for (std::size_t k = 0; k < total; ++k) ASSERT_TRUE(ws.BIN_Gitter(k % 2 == 1).ok());  // off, on, off, ...
    EXPECT_EQ(ws.history().size(), History::kMaxSteps);
    std::size_t undone = 0;
    while (ws.undo()) ++undone;
    EXPECT_EQ(undone, History::kMaxSteps);
    // Back to the state after the first 50 steps; the loaded state is out of reach.
    EXPECT_EQ(ws.gridActive(), (50 - 1) % 2 == 1);
    // The loaded state fell out of the history, so the document stays modified even with nothing
    // left to undo.
    EXPECT_TRUE(ws.isModified());
}

// Follows isModified through edits, undo and redo, saves with two colour modes, a failed save, a
// branch past the saved position and a reload.
TEST(History, ModifiedFollowsChangeSaveUndoAndLoad) {
    TempDir dir;
    Workspace ws = loaded({.version = 4});
    const Bytes atLoad = ws.flash();
    EXPECT_FALSE(ws.isModified());
    ASSERT_TRUE(ws.BIN_Gitter(false).ok());
    EXPECT_TRUE(ws.isModified());
    ws.undo();
    EXPECT_FALSE(ws.isModified());  // back at the loaded state
    ws.redo();
    EXPECT_TRUE(ws.isModified());
    // A successful save marks the current history position as the saved one.
    ASSERT_TRUE(ws.saveDnl(dir.file("a.DNL"), ColourMode::Normal).ok());
    EXPECT_FALSE(ws.isModified());
    // The normal colour mode writes nothing of its own; the fresh flash checksum belongs to
    // the step before, and undoing that step takes it back too.
    EXPECT_EQ(ws.history().size(), 1u);
    ws.undo();
    EXPECT_TRUE(ws.isModified());  // the file holds the grid off
    EXPECT_EQ(ws.flash(), atLoad);   // checksum included
    ws.redo();
    EXPECT_FALSE(ws.isModified());

    // A colour mode is a step before the saved position: undoing it leaves unsaved changes.
    ASSERT_TRUE(ws.saveDnl(dir.file("b.DNL"), ColourMode::AlwaysNight).ok());
    EXPECT_FALSE(ws.isModified());
    EXPECT_EQ(ws.history().nextUndo()->kind, ChangeKind::ColourMode);
    ws.undo();
    EXPECT_TRUE(ws.isModified());

    // A failed save marks nothing.
    ASSERT_FALSE(ws.saveDnl(dir.file("missing/c.DNL"), ColourMode::Normal).ok());
    EXPECT_TRUE(ws.isModified());

    // A new branch after the saved state cannot reach it again.
    ASSERT_TRUE(ws.BIN_schreibe_Farbe(true, usedEntry(ws), {5, 5, 5}).ok());
    EXPECT_TRUE(ws.isModified());
    ws.undo();
    EXPECT_TRUE(ws.isModified());

    // Reloading the first saved file empties the history and counts as unmodified.
    ASSERT_TRUE(ws.loadFile(dir.file("a.DNL")).ok());
    EXPECT_FALSE(ws.isModified());
    EXPECT_EQ(ws.history().size(), 0u);
}

// Makes one more palette entry available through takeStartImage while the writer changes no byte;
// this records an Entries step that leaves the file unmodified, and undo and redo switch the entry
// choice back and forth.
TEST(History, TheEntryChoiceAloneIsAStepASaveDoesNotWrite) {
    Workspace ws = loaded({.version = 4});
    int unused = 0;
    while (ws.availableEntries()[static_cast<std::size_t>(unused)]) ++unused;
    const auto before = ws.availableEntries();
    const int countBefore = ws.availableCount();
    EntryTable entries = before;
    entries[static_cast<std::size_t>(unused)] = true;
    // The lambda leaves the flash bytes untouched and returns a success Status, so the entry table
    // is the only thing that changes.
    ASSERT_TRUE(ws.takeStartImage([](Bytes&) { return Status(); }, entries).ok());
    ASSERT_EQ(ws.history().size(), 1u);
    EXPECT_EQ(ws.history().nextUndo()->kind, ChangeKind::Entries);
    EXPECT_EQ(ws.history().nextUndo()->label, steplabel::kEntries);
    // Nothing about the entry choice is written to the file, so the new step does not make the
    // document modified.
    EXPECT_FALSE(ws.isModified());
    // The count follows the table: one more entry marked true raises it by one.
    EXPECT_EQ(ws.availableCount(), countBefore + 1);
    ws.undo();
    EXPECT_EQ(ws.availableEntries(), before);
    EXPECT_EQ(ws.availableCount(), countBefore);
    ws.redo();
    EXPECT_TRUE(ws.availableEntries()[static_cast<std::size_t>(unused)]);
}

// Collects the kind and cause of each notification from the load onwards and expects exactly six,
// in order; between them the two saves produce one ColourMode change and one Saved change, both
// with cause Save.
TEST(History, ListenersHearEveryChangeWithItsKindAndCause) {
    TempDir dir;
    Workspace ws;
    std::vector<std::pair<ChangeKind, ChangeCause>> heard;
    ws.addListener([&](const DocumentChange& c) { heard.push_back({c.kind, c.cause}); });
    ASSERT_TRUE(ws.loadBytes(synth::makeSample({.version = 4}).dnl, "A.DNL").ok());
    ASSERT_TRUE(ws.BIN_Gitter(false).ok());
    ws.undo();
    ws.redo();
    ASSERT_TRUE(ws.saveDnl(dir.file("a.DNL"), ColourMode::AlwaysDay).ok());
    ASSERT_TRUE(ws.saveDnl(dir.file("b.DNL"), ColourMode::Normal).ok());
    const std::vector<std::pair<ChangeKind, ChangeCause>> expected = {
        {ChangeKind::File, ChangeCause::Load},         {ChangeKind::Grid, ChangeCause::Apply},
        {ChangeKind::Grid, ChangeCause::Undo},         {ChangeKind::Grid, ChangeCause::Redo},
        {ChangeKind::ColourMode, ChangeCause::Save},   {ChangeKind::Saved, ChangeCause::Save},
    };
    EXPECT_EQ(heard, expected);
}
