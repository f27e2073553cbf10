/*
 * Checks how Workspace loads DNL bytes and files, rebuilds and saves them, and refuses bad input.
 * A refused load or a failed or unverified save must leave both the document and any target file
 * as they were. Saves go through a temporary file. The afterDnlWritten hook can change that file
 * before it is verified, and each failure must name the check that refused it. A front end without
 * files uses the same path as a disk save: dnlForSave produces the bytes, and acceptSavedDnl only
 * takes the bytes of the current state and mode. Helpers parse the record stream and snapshot the
 * state a save may change.
 */
#include "workspace/file_io.hpp"
#include "message_text.hpp"
#include "workspace/messages.hpp"
#include "workspace/workspace.hpp"
#include "flash/dnl_file.hpp"
#include "flash/firmware_versions.hpp"
#include "flash/flash_image.hpp"
#include "flash/messages.hpp"
#include "synthetic_firmware.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <vector>

using namespace zarvelo;
using test::TempDir;
using test::readFile;
using test::writeFile;
namespace fs = std::filesystem;

namespace {

// Highest flash address written by any record of a DNL body.
std::size_t lastRecordEnd(ByteView dnl) {
    // Each record is a 3-byte big-endian address, one length byte, then that many data bytes. For
    // example, 00 60 00 38 writes 0x38 bytes from 0x6000, ending at 0x6038, and the next record
    // starts 60 bytes later. dnl must be at least kDnlTrailerSize long.
    std::size_t end = 0;
    for (std::size_t p = kDnlHeaderSize; p + 4 <= dnl.size() - kDnlTrailerSize;) {
        const std::size_t a = dnl[p] << 16 | dnl[p + 1] << 8 | dnl[p + 2];
        end = std::max(end, a + dnl[p + 3]);
        p += 4 + dnl[p + 3];
    }
    return end;
}

}  // namespace

TEST(WorkspaceLoad, FreshSampleOfEveryVersion) {
    for (int v = 1; v <= kVersionCount; ++v) {
        const auto sample = synth::makeSample({.version = v});
        Workspace ws;
        const Status outcome = ws.loadBytes(sample.dnl, "/x/sample.DNL");
        ASSERT_TRUE(outcome.ok()) << v << ": " << outcome.message();
        // An unchanged sample needs no marker correction, and its fourth info line reports the
        // file as original.
        EXPECT_FALSE(ws.markerCorrected());
        EXPECT_EQ(ws.versionIndex(), v);
        EXPECT_EQ(ws.dspLogoSupported(), firmwareVersion(v).dspLogoSupported());
        EXPECT_EQ(ws.vwOverlays(), firmwareVersion(v).vwOverlays());
        EXPECT_EQ(ws.flash(), sample.flash) << v;
        EXPECT_EQ(ws.infoLines(), sample.infoLines) << v;
        EXPECT_EQ(ws.infoLines()[3], "Datei ist Original");
        // The file name is kept exactly as passed, directory included.
        EXPECT_EQ(ws.fileName(), "/x/sample.DNL");
    }
}

TEST(WorkspaceSave, RoundTripKeepsVersionAndImageForEveryVersion) {
    TempDir dir;
    for (int v = 1; v <= kVersionCount; ++v) {
        for (bool large : {false, true}) {
            // Large images are built only for versions 4 and 9, so the other versions run once.
            if (large && v != 4 && v != 9) continue;
            const auto sample = synth::makeSample({.version = v, .largeImage = large});
            Workspace ws;
            ASSERT_TRUE(ws.loadBytes(sample.dnl, "in.DNL").ok());
            const std::string out = dir.file("out.DNL");
            ASSERT_TRUE(ws.saveDnl(out, ColourMode::Normal).ok());

            const Bytes saved = readFile(out);
            EXPECT_EQ(saved, ws.dnl());
            // Every record a save writes is 60 bytes: 4 bytes of address and length plus 0x38 data
            // bytes. The body beyond the minimum size is therefore a multiple of 60.
            EXPECT_EQ((saved.size() - kDnlMinimumSize) % 60, 0u);
            // Bytes 2 to 5 hold the file size minus 32, little-endian. For example, a 1000-byte
            // file stores 968.
            EXPECT_EQ(saved[2] | saved[3] << 8 | saved[4] << 16 | saved[5] << 24, static_cast<int>(saved.size() - 32));
            for (std::size_t p = kDnlHeaderSize; p < saved.size() - kDnlTrailerSize; p += 60) ASSERT_EQ(saved[p + 3], 0x38);
            // The first 2 bytes and the last 68 bytes are taken over from the loaded file
            // unchanged.
            EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 2, sample.dnl.begin()));
            EXPECT_TRUE(std::equal(saved.end() - 68, saved.end(), sample.dnl.end() - 68));

            Workspace again;
            const Status outcome = again.loadFile(out);
            ASSERT_TRUE(outcome.ok()) << outcome.message();
            EXPECT_FALSE(again.markerCorrected());
            EXPECT_EQ(again.versionIndex(), v);
            EXPECT_EQ(again.flash().size(), sample.flash.size());
            const std::size_t end = lastRecordEnd(saved);
            // Compares every address the saved records reach from 0x6000 upward. The 8 bytes at
            // kFlashChecksumOffset are allowed to differ.
            for (std::size_t a = 0x6000; a < end; ++a) {
                if (a >= kFlashChecksumOffset && a < kFlashChecksumOffset + 8) continue;
                ASSERT_EQ(again.flash()[a], sample.flash[a]) << "version " << v << " at 0x" << std::hex << a;
            }
            // The original/modified line follows DNL_CheckOriginal on the saved bytes, so a save
            // may turn an original file into a modified one.
            EXPECT_EQ(again.infoLines()[3], DNL_CheckOriginal(saved, v) ? "Datei ist Original" : "Datei wurde modifiziert");
        }
    }
}

TEST(WorkspaceSave, RebuiltFileCarriesTheColourModeAndLeavesTheDocument) {
    const auto sample = synth::makeSample({.version = 7});
    Workspace ws;
    ASSERT_TRUE(ws.loadBytes(sample.dnl, "in.DNL").ok());
    const std::size_t p = ws.paletteOffset();
    const Bytes day(ws.flash().begin() + p, ws.flash().begin() + p + 768);
    const Bytes flash = ws.flash(), dnl = ws.dnl();
    // rebuilt returns a separate flash and DNL. The asserts after it check that the workspace's
    // own flash and DNL are unchanged.
    const Workspace::RebuiltFile file = ws.rebuilt(ColourMode::AlwaysDay);
    // In AlwaysDay mode the night half at p + 0x300 carries the day palette, and a reload of the
    // DNL shows it survived packing.
    EXPECT_TRUE(std::equal(day.begin(), day.end(), file.flash.begin() + p + 0x300));
    EXPECT_EQ(ws.flash(), flash);
    EXPECT_EQ(ws.dnl(), dnl);
    Workspace reloaded;
    ASSERT_TRUE(reloaded.loadBytes(file.dnl, "x").ok());
    EXPECT_TRUE(std::equal(day.begin(), day.end(), reloaded.flash().begin() + p + 0x300));
}

TEST(WorkspaceLoad, DamagedSecondMarkerIsCorrectedAndSaved) {
    const auto sample = synth::makeSample({.version = 2, .damagedSecondMarker = true});
    Workspace ws;
    const Status outcome = ws.loadBytes(sample.dnl, "in.DNL");
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(ws.markerCorrected());
    const Bytes rebuilt = ws.rebuilt(ColourMode::Normal).dnl;
    const std::size_t t = rebuilt.size() - kDnlTrailerSize;
    // The corrected marker is written into the rebuilt trailer at bytes 4 to 7.
    EXPECT_EQ(Bytes(rebuilt.begin() + t + 4, rebuilt.begin() + t + 8), (Bytes{0xFE, 0xDC, 0x01, 0x23}));
}

TEST(WorkspaceLoad, NonOriginalChecksumSaysModified) {
    Workspace ws;
    ASSERT_TRUE(ws.loadBytes(synth::makeSample({.version = 5, .originalChecksum = false}).dnl, "x").ok());
    EXPECT_EQ(ws.infoLines()[3], "Datei wurde modifiziert");
}

// "Prüfsummenfehler!" and, below it, which check failed and what to try.
std::string checksumRefused(const Message& hint) {
    // Nests the ChecksumError message and the hint inside ChecksumRefused, to compare with the
    // whole message text.
    return messageText(FlashMessage::ChecksumRefused, Message(FlashMessage::ChecksumError), hint);
}

TEST(WorkspaceLoad, RejectedFilesLeaveTheWorkspaceWhole) {
    const auto good = synth::makeSample({.version = 3});
    // Recomputes and stores the checksum, so a broken file gets past the checksum check and fails
    // at a later one.
    auto fixed = [](Bytes dnl) {
        DNL_schreibe_Pruefsumme(dnl, DNL_rechne_Pruefsumme(dnl));
        return dnl;
    };
    Bytes unknown = good.dnl;
    unknown[9] = 0x77;
    Bytes badSum = good.dnl;
    badSum[40] ^= 1;
    Bytes tinyKnown(40, 0);
    // Copies header bytes 6 to 9 of a good file into 40 zero bytes, so the version is known but
    // header and trailer do not fit.
    std::copy(good.dnl.begin() + 6, good.dnl.begin() + 10, tinyKnown.begin() + 6);
    Bytes cut = good.dnl;
    cut.resize(cut.size() - 69);  // ends inside a record
    // Assembles a version 3 file whose trailer argument holds another 0x6000 record, only 2 bytes
    // long.
    Bytes shortMarker = synth::assembleDnl(3, {{0x6000, {0xFE, 0xDC, 0x01, 0x23}}, {0x7000, Bytes(60, 1)}},
                                           Bytes{0x00, 0x60, 0x00, 0x02, 0xFE, 0xDC});
    shortMarker = fixed(shortMarker);

    struct Case {
        const char* name;
        Bytes dnl;
        std::string message;
    };
    const Case cases[] = {
        {"empty file", {}, checksumRefused(Message(FlashMessage::ChecksumNoHeader, 0))},
        {"31 bytes", Bytes(31, 0), checksumRefused(Message(FlashMessage::ChecksumNoHeader, 31))},
        {"checksum error", badSum, checksumRefused(Message(FlashMessage::ChecksumMismatch))},
        {"copy cut off", cut,
         checksumRefused(Message(FlashMessage::ChecksumLengthDiffers, cut.size(), good.dnl.size()))},
        {"unknown version", unknown, messageText(FlashMessage::UnknownVersion)},
        {"32-byte header of an unknown version", Bytes(32, 0), messageText(FlashMessage::UnknownVersion)},
        {"shorter than header and trailer", fixed(tinyKnown), messageText(FlashMessage::FileTooShort)},
        {"record cut off", fixed(cut), messageText(FlashMessage::RecordCutOff)},
        {"second 0x6000 record too short", shortMarker, messageText(FlashMessage::ShortMarkerRecord)},
    };
    // Each case starts from a workspace holding the good file. After the refusal, its bytes,
    // version, name and info lines must still be the good file's.
    for (const auto& c : cases) {
        Workspace ws;
        ASSERT_TRUE(ws.loadBytes(good.dnl, "good.DNL").ok());
        const Bytes dnl = ws.dnl(), flash = ws.flash();
        const auto lines = ws.infoLines();
        const Status outcome = ws.loadBytes(c.dnl, "bad.DNL");
        EXPECT_FALSE(outcome.ok()) << c.name;
        EXPECT_EQ(outcome.message(), c.message) << c.name;
        EXPECT_EQ(ws.dnl(), dnl) << c.name;
        EXPECT_EQ(ws.flash(), flash) << c.name;
        EXPECT_EQ(ws.versionIndex(), 3) << c.name;
        EXPECT_EQ(ws.fileName(), "good.DNL") << c.name;
        EXPECT_EQ(ws.infoLines(), lines) << c.name;
    }
}

TEST(WorkspaceLoad, OddBodyIsAcceptedUnderTheChecksumRule) {
    // An odd record length makes the body odd; the last byte counts twice in the checksum.
    Bytes dnl = synth::assembleDnl(6, {{0x6000, {0xFE, 0xDC, 0x01, 0x23, 0x05}}, {0x9000, Bytes(34, 0x11)}},
                                   synth::standardTrailer());
    // The body after the 32-byte header has an odd length, which only the checksum rule described
    // above accepts.
    ASSERT_EQ((dnl.size() - 32) % 2, 1u);
    Workspace ws;
    const Status outcome = ws.loadBytes(dnl, "odd.DNL");
    ASSERT_TRUE(outcome.ok()) << outcome.message();
    // 0x9020 lies 32 bytes into the 34-byte record at 0x9000.
    EXPECT_EQ(ws.flash()[0x9020], 0x11);
    // The test expects the rebuilt file to have an even length.
    EXPECT_EQ(ws.rebuilt(ColourMode::Normal).dnl.size() % 2, 0u);
}

TEST(WorkspaceFiles, LoadFromDiskAndMissingFile) {
    TempDir dir;
    const auto sample = synth::makeSample({.version = 10});
    writeFile(dir.file("a.DNL"), sample.dnl);
    Workspace ws;
    EXPECT_TRUE(ws.loadFile(dir.file("a.DNL")).ok());
    const Status missing = ws.loadFile(dir.file("fehlt.DNL"));
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.message().find("fehlt.DNL"), std::string::npos);
    // dir.file("") names the folder itself, so this load must fail, and the name of the last good
    // load stays.
    EXPECT_FALSE(ws.loadFile(dir.file("")).ok());  // a directory
    EXPECT_EQ(ws.fileName(), dir.file("a.DNL"));

    // A long path is kept whole: it is what the save dialog proposes later.
    const std::string deep = dir.file(std::string(120, 'd')) + "/" + std::string(120, 'e') + "/" + std::string(40, 'f') + ".DNL";
    fs::create_directories(fs::path(deep).parent_path());
    writeFile(deep, sample.dnl);
    ASSERT_TRUE(ws.loadFile(deep).ok());
    EXPECT_EQ(ws.fileName(), deep);
}

TEST(WorkspaceFiles, FailedWritesLeaveFilesAsTheyWere) {
    TempDir dir;
    const auto sample = synth::makeSample({.version = 1});
    Workspace ws;
    ASSERT_TRUE(ws.loadBytes(sample.dnl, "x").ok());

    writeFile(dir.file("plain"), Bytes{1, 2, 3});
    // The parent path is a plain file, so the save cannot create out.DNL, and the plain file keeps
    // its 3 bytes.
    const Status intoFile = ws.saveDnl(dir.file("plain") + "/out.DNL", ColourMode::Normal);
    EXPECT_FALSE(intoFile.ok());
    EXPECT_FALSE(intoFile.message().empty());
    EXPECT_EQ(readFile(dir.file("plain")), (Bytes{1, 2, 3}));

    fs::create_directories(dir.file("adir"));
    // Saving onto a directory fails and leaves the directory in place.
    EXPECT_FALSE(ws.saveBin(dir.file("adir")).ok());
    EXPECT_TRUE(fs::is_directory(dir.file("adir")));

    // A successful write replaces an existing file completely and leaves no temporary behind.
    writeFile(dir.file("old.BIN"), Bytes(3 << 20, 0x55));
    ASSERT_TRUE(ws.saveBin(dir.file("old.BIN")).ok());
    EXPECT_EQ(readFile(dir.file("old.BIN")), ws.flash());
    // Exactly plain, adir and old.BIN remain, with no temporary file next to them.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("")), fs::directory_iterator()), 3);
}

namespace {

// Everything a save may change in the workspace.
struct SavedState {
    // Compared with defaulted ==, so one snapshot covers every member a save might change.
    Bytes dnl, flash;
    Palette day, night;
    bool operator==(const SavedState&) const = default;
};
SavedState savedState(const Workspace& ws) { return {ws.dnl(), ws.flash(), ws.dayPalette(), ws.nightPalette()}; }

std::size_t filesIn(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

TEST(WorkspaceSave, WrittenFileThatDoesNotVerifyLeavesTargetAndWorkspace) {
    // What the disk might hand back instead of what was written.
    auto fixChecksum = [](Bytes& b) { DNL_schreibe_Pruefsumme(b, DNL_rechne_Pruefsumme(b)); };
    struct Case {
        const char* name;
        std::function<void(Bytes&)> corrupt;
        WorkspaceMessage reason;  // why the check refused it
    };
    const std::vector<Case> cases = {
        {"flipped record byte", [](Bytes& b) { b[kDnlHeaderSize + 4 + 17] ^= 0x40; }, WorkspaceMessage::VerifyChecksum},
        {"flipped record byte, checksum fixed up",
         [&](Bytes& b) {
             // First data byte of the fourth record: it still unpacks but gives different flash.
             b[kDnlHeaderSize + 60 * 3 + 4] ^= 0x01;
             fixChecksum(b);
         },
         WorkspaceMessage::VerifyFlashDiffers},
        {"record address moved, checksum fixed up",
         [&](Bytes& b) {
             // Raises the lowest address byte of the sixth record by 2, so its data lands two
             // addresses higher.
             b[kDnlHeaderSize + 60 * 5 + 2] += 2;
             fixChecksum(b);
         },
         WorkspaceMessage::VerifyFlashDiffers},
        {"trailer byte changed, checksum fixed up",
         [&](Bytes& b) {
             // The last trailer byte changes: the flash is the same, but the bytes are not.
             b[b.size() - 1] ^= 0x10;
             fixChecksum(b);
         },
         WorkspaceMessage::VerifyBytesDiffer},
        {"cut inside a record, checksum fixed up",
         [&](Bytes& b) {
             // Cuts 30 bytes before the trailer would begin, so a record ends early and unpacking
             // fails.
             b.resize(b.size() - kDnlTrailerSize - 30);
             fixChecksum(b);
         },
         WorkspaceMessage::VerifyUnpack},
        {"cut off", [](Bytes& b) { b.resize(b.size() - 100); }, WorkspaceMessage::VerifyChecksum},
        {"last block lost", [](Bytes& b) { std::fill(b.end() - 4096, b.end(), 0); }, WorkspaceMessage::VerifyChecksum},
        {"empty", [](Bytes& b) { b.clear(); }, WorkspaceMessage::VerifyChecksum},
    };
    const auto sample = synth::makeSample({.version = 9});
    for (const Case& c : cases) {
        for (bool targetExists : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (targetExists ? ", over an old file" : ", new file"));
            TempDir dir;
            const std::string target = dir.file("out.DNL");
            if (targetExists) writeFile(target, Bytes{9, 8, 7});
            Workspace ws;
            ASSERT_TRUE(ws.loadBytes(sample.dnl, "in.DNL").ok());
            const SavedState before = savedState(ws);
            // Runs after the temporary file is written and before it is verified. It rewrites that
            // file as a damaged disk might return it.
            ws.afterDnlWritten = [&](const std::string& temp) {
                Bytes b = readFile(temp);
                c.corrupt(b);
                writeFile(temp, b);
            };
            const Status outcome = ws.saveDnl(target, ColourMode::Swap);
            EXPECT_FALSE(outcome.ok());
            ASSERT_TRUE(outcome.is(WorkspaceMessage::NotVerified) || outcome.is(WorkspaceMessage::NotVerifiedDetail))
                << outcome.message();
            // Either message form carries, as its first argument, the nested message of the check
            // that refused the file.
            EXPECT_TRUE(outcome.what()->args().at(0).nested().is(c.reason)) << outcome.message();
            EXPECT_EQ(fs::exists(target), targetExists);
            if (targetExists) {
                EXPECT_EQ(readFile(target), (Bytes{9, 8, 7}));
            }
            // The folder must hold only the old target, if there was one, so the temporary was
            // removed.
            EXPECT_EQ(filesIn(dir.file("")), targetExists ? 1u : 0u) << "temporary file left behind";
            // The Swap mode of the refused save must not reach the palettes.
            EXPECT_TRUE(savedState(ws) == before);
        }
    }

    // The unchanged disk: the same save goes through and is what was read back.
    TempDir dir;
    Workspace ws;
    ASSERT_TRUE(ws.loadBytes(sample.dnl, "in.DNL").ok());
    bool checked = false;
    // The hook runs even when it leaves the file alone, and the save then succeeds with exactly
    // the workspace's DNL on disk.
    ws.afterDnlWritten = [&](const std::string&) { checked = true; };
    ASSERT_TRUE(ws.saveDnl(dir.file("out.DNL"), ColourMode::Swap).ok());
    EXPECT_TRUE(checked);
    EXPECT_EQ(readFile(dir.file("out.DNL")), ws.dnl());
}

TEST(WorkspaceSave, FailedSaveKeepsColourModeOutAndTheRetryWritesTheSame) {
    TempDir dir;
    const std::string readOnly = test::unwritableFolder(dir);
    // Some systems give no folder that refuses a new file, so the test cannot run there.
    if (readOnly.empty()) GTEST_SKIP() << "this system has no folder that refuses a new file";
    fs::create_directories(dir.file("open"));

    const auto sample = synth::makeSample({.version = 4});
    for (ColourMode mode : {ColourMode::AlwaysDay, ColourMode::Swap, ColourMode::AlwaysNight}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // A workspace that saves once successfully, as the reference for the retry.
        Workspace first;  // saves once, successfully
        ASSERT_TRUE(first.loadBytes(sample.dnl, "in.DNL").ok());
        ASSERT_TRUE(first.saveDnl(dir.file("open/first.DNL"), mode).ok());

        Workspace ws;
        ASSERT_TRUE(ws.loadBytes(sample.dnl, "in.DNL").ok());
        const SavedState before = savedState(ws);
        // The palettes must differ, or a colour mode applied by the failed save would go unseen.
        ASSERT_NE(ws.dayPalette(), ws.nightPalette());
        const Status failed = ws.saveDnl(readOnly + "/out.DNL", mode);
        EXPECT_FALSE(failed.ok());
        EXPECT_FALSE(failed.message().empty());
        EXPECT_TRUE(savedState(ws) == before) << "a failed save changed the workspace";

        ASSERT_TRUE(ws.saveDnl(dir.file("open/retry.DNL"), mode).ok());
        // After the failed attempt, the retry writes the same bytes and reaches the same state as
        // a single successful save.
        EXPECT_EQ(readFile(dir.file("open/retry.DNL")), readFile(dir.file("open/first.DNL")));
        EXPECT_TRUE(savedState(ws) == savedState(first));
    }
    fs::permissions(dir.file("locked"), fs::perms::owner_all);
}

// A front end without files: the verified bytes of a save, then the document takes them as
// saved, exactly as after writing them.
TEST(WorkspaceSave, BytesOfASaveAndTheirAcceptanceEqualASaveToDisk) {
    const auto sample = synth::makeSample({.version = 4});
    for (ColourMode mode : {ColourMode::Normal, ColourMode::Swap, ColourMode::AlwaysNight}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TempDir dir;
        Workspace onDisk, inMemory;
        for (Workspace* ws : {&onDisk, &inMemory}) {
            ASSERT_TRUE(ws->loadBytes(sample.dnl, "in.DNL").ok());
            // A colour edit first, so the document is modified and the save has something to
            // clear.
            ASSERT_TRUE(ws->BIN_schreibe_Farbe(true, 3, {1, 2, 3}).ok());
        }
        ASSERT_TRUE(onDisk.saveDnl(dir.file("out.DNL"), mode).ok());

        const SavedState before = savedState(inMemory);
        // Produces the verified bytes of a save without changing the document or its modified
        // state.
        const Result<Bytes> bytes = inMemory.dnlForSave(mode);
        ASSERT_TRUE(bytes.ok()) << bytes.message();
        EXPECT_EQ(bytes.value(), readFile(dir.file("out.DNL")));
        EXPECT_TRUE(savedState(inMemory) == before) << "the bytes alone changed the document";
        EXPECT_TRUE(inMemory.isModified());

        // Bytes of another mode, or of an older state, are not what a save gives now.
        const ColourMode other = mode == ColourMode::Swap ? ColourMode::Normal : ColourMode::Swap;
        // Bytes of another mode, or the sample's original bytes, are refused with
        // SavedBytesOutdated and change nothing.
        EXPECT_EQ(inMemory.acceptSavedDnl(inMemory.dnlForSave(other).value(), mode).message(), messageText(WorkspaceMessage::SavedBytesOutdated));
        EXPECT_EQ(inMemory.acceptSavedDnl(sample.dnl, mode).message(), messageText(WorkspaceMessage::SavedBytesOutdated));
        EXPECT_TRUE(savedState(inMemory) == before);
        EXPECT_TRUE(inMemory.isModified());

        // Accepting the matching bytes leaves the same state, modified flag and history as the
        // disk save.
        ASSERT_TRUE(inMemory.acceptSavedDnl(bytes.value(), mode).ok());
        EXPECT_TRUE(savedState(inMemory) == savedState(onDisk));
        EXPECT_FALSE(inMemory.isModified());
        EXPECT_EQ(inMemory.history().size(), onDisk.history().size());
        EXPECT_EQ(inMemory.history().position(), onDisk.history().position());
        // The colour mode is a step of its own in both.
        ASSERT_TRUE(inMemory.undo());
        ASSERT_TRUE(onDisk.undo());
        EXPECT_TRUE(savedState(inMemory) == savedState(onDisk));
        EXPECT_EQ(inMemory.isModified(), onDisk.isModified());
    }
    Workspace empty;
    EXPECT_EQ(empty.dnlForSave(ColourMode::Normal).message(), messageText(FlashMessage::NoFileLoaded));
    EXPECT_EQ(empty.acceptSavedDnl(sample.dnl, ColourMode::Normal).message(), messageText(FlashMessage::NoFileLoaded));
}

// A file in a folder and under a name beyond ASCII, as a user in Germany has them: it loads,
// saves over itself and saves anew, with the bytes a save anywhere else writes.
TEST(WorkspaceFiles, NamesBeyondAsciiLoadAndSave) {
    TempDir dir;
    const std::string folder = dir.file("Jürgen");
    // Builds a UTF-8 path from the narrow path's bytes, so std::filesystem creates the folder
    // under the UTF-8 name.
    const std::u8string folderUtf8(folder.begin(), folder.end());
    fs::create_directory(fs::path(folderUtf8));
    const std::string path = folder + "/Größe.DNL", other = folder + "/Größe neu.DNL";
    const auto sample = synth::makeSample({.version = 7});
    ASSERT_TRUE(writeFileAtomically(path, sample.dnl).ok());

    Workspace reference;
    ASSERT_TRUE(reference.loadBytes(sample.dnl, "Größe.DNL").ok());
    // The bytes a save in memory gives, to compare with what lands on disk.
    const Result<Bytes> expected = reference.dnlForSave(ColourMode::Normal);
    ASSERT_TRUE(expected.ok()) << expected.message();

    Workspace ws;
    const Status loaded = ws.loadFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    EXPECT_EQ(ws.fileName(), path);
    // Saves over the file it was loaded from, then under a new name beside it.
    for (const std::string& target : {path, other}) {
        SCOPED_TRACE(target);
        const Status saved = ws.saveDnl(target, ColourMode::Normal);
        ASSERT_TRUE(saved.ok()) << saved.message();
        const Result<Bytes> back = readWholeFile(target, kMaxDnlFileSize, Message(FlashMessage::FileTooLarge));
        ASSERT_TRUE(back.ok()) << back.message();
        EXPECT_EQ(back.value(), expected.value());
    }
    Workspace again;
    EXPECT_TRUE(again.loadFile(other).ok());
    // The folder ends with exactly the two DNL files, so no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(folderUtf8)), fs::directory_iterator()), 2);
}
