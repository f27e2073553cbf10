/*
 * These tests check the flash-file layer against small hand-made inputs and synthetic firmware. A
 * DNL file has a 32-byte header and a body of records. The tests cover the header checksum, the
 * firmware version read from header bytes 6 to 9, and the version texts found through flash
 * pointers. They also cover unpacking records into a flash image, the flash checksum, the day and
 * night palette modes, and rebuilding records from an image. The helpers build either a bare
 * 32-byte header with a body or a full synthetic DNL file with a trailer.
 */
#include "flash/dnl_file.hpp"
#include "message_text.hpp"
#include "flash/firmware_versions.hpp"
#include "flash/flash_image.hpp"
#include "flash/messages.hpp"
#include "flash/rebuild.hpp"
#include "synthetic_firmware.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace zarvelo;
using synth::Record;

namespace {

// The 32 header bytes are zeros. The checksum and the body length only concern the bytes from
// offset 32 on.
Bytes headerWithBody(const Bytes& body) {
    Bytes dnl;
    dnl.reserve(32 + body.size());
    dnl.resize(32, 0);
    dnl.insert(dnl.end(), body.begin(), body.end());
    return dnl;
}

// Builds a version 1 file from the given records and the standard trailer, whose marker can be
// damaged on request.
Bytes dnlOf(const std::vector<Record>& records, bool damagedMarker = false) {
    return synth::assembleDnl(1, records, synth::standardTrailer(damagedMarker));
}

}  // namespace

// The body words are 0x0201 and 0x0403, which sum to 0x0604. The checksum is 0x10000 - 0x0604 =
// 0xF9FC, stored low byte first at bytes 30 and 31.
TEST(DnlChecksum, WorkedExampleAndEmptyBody) {
    Bytes dnl = headerWithBody({0x01, 0x02, 0x03, 0x04});
    EXPECT_EQ(DNL_rechne_Pruefsumme(dnl), 0xF9FC);
    DNL_schreibe_Pruefsumme(dnl, DNL_rechne_Pruefsumme(dnl));
    EXPECT_EQ(dnl[30], 0xFC);
    EXPECT_EQ(dnl[31], 0xF9);
    EXPECT_EQ(DNL_lese_Pruefsumme(dnl), 0xF9FC);
    // Writing the checksum also stored the body length, 4, as a little-endian 32-bit value in
    // bytes 2 to 5.
    EXPECT_EQ((Bytes{dnl[2], dnl[3], dnl[4], dnl[5]}), (Bytes{4, 0, 0, 0}));

    // An empty body sums to 0, and the 16-bit result wraps 0x10000 back to 0.
    EXPECT_EQ(DNL_rechne_Pruefsumme(Bytes(32, 0x77)), 0);
}

TEST(DnlChecksum, OddBodyCountsLastByteAsLowAndHigh) {
    // Words 0x0201 and 0x0303.
    EXPECT_EQ(DNL_rechne_Pruefsumme(headerWithBody({0x01, 0x02, 0x03})), static_cast<std::uint16_t>(0x10000 - 0x0504));
}

TEST(DnlChecksum, CoversBodyButNotHeader) {
    const Bytes original = synth::makeSample({.version = 3}).dnl;
    ASSERT_EQ(DNL_lese_Pruefsumme(original), DNL_rechne_Pruefsumme(original));
    // Header bytes up to 29 are flipped; bytes 30 and 31 hold the stored checksum itself.
    for (std::size_t pos : {std::size_t{0}, std::size_t{1}, std::size_t{10}, std::size_t{20}, std::size_t{29}}) {
        Bytes dnl = original;
        dnl[pos] ^= 0x5A;
        EXPECT_EQ(DNL_rechne_Pruefsumme(dnl), DNL_lese_Pruefsumme(dnl)) << "header byte " << pos;
    }
    for (std::size_t pos : {std::size_t{32}, std::size_t{33}, original.size() / 2, original.size() - 1}) {
        Bytes dnl = original;
        dnl[pos] ^= 0x01;
        EXPECT_NE(DNL_rechne_Pruefsumme(dnl), DNL_lese_Pruefsumme(dnl)) << "body byte " << pos;
    }
}

TEST(FirmwareVersions, RecognitionAndFlags) {
    struct Case {
        std::array<std::uint8_t, 4> id;
        int index;
        bool dsp, vw;
    };
    // The last id differs from the row 13 id only in its fourth byte and is not recognised, so all
    // four id bytes take part in the match.
    const Case cases[] = {
        {{0x02, 0x16, 0x03, 0x02}, 4, true, true},   {{0x02, 0x17, 0x09, 0x62}, 1, false, true},
        {{0x02, 0x08, 0x04, 0x63}, 2, true, true},   {{0x02, 0x08, 0x0C, 0x62}, 6, false, false},
        {{0x02, 0x05, 0x06, 0x02}, 13, false, false}, {{0x02, 0x05, 0x06, 0x03}, -1, false, false},
    };
    for (const auto& c : cases) {
        Bytes dnl(32, 0);
        std::copy(c.id.begin(), c.id.end(), dnl.begin() + 6);
        const VersionFlags v = DNL_lese_Version(dnl);
        EXPECT_EQ(v.index, c.index);
        EXPECT_EQ(v.dspLogoSupported, c.dsp);
        EXPECT_EQ(v.vwOverlays, c.vw);
    }
    EXPECT_EQ(firmwareVersion(4).name, "VW 2002.03 DX");
    // Rows 2..5 have both flags, row 1 only the overlays, rows 6..13 neither.
    for (int row = 1; row <= kVersionCount; ++row) {
        EXPECT_EQ(firmwareVersion(row).dspLogoSupported(), row >= 2 && row <= 5) << row;
        EXPECT_EQ(firmwareVersion(row).vwOverlays(), row <= 5) << row;
    }
    // A header of 8 bytes ends before byte 9, so no id can be read.
    EXPECT_EQ(DNL_lese_Version(Bytes(8, 0)).index, -1);  // header cut off before the id
}

TEST(FirmwareVersions, IndexOutsideTheTableGivesARowWithoutResources) {
    // Zero, negative, past-the-end and extreme indexes all return the same kUnknownFirmware
    // object. That row has negative resource offsets and neither flag.
    for (const int index : {0, -1, kVersionCount + 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        const FirmwareVersion& v = firmwareVersion(index);
        EXPECT_EQ(&v, &kUnknownFirmware) << index;
        EXPECT_LT(v.paletteOffset, 0);
        EXPECT_LT(v.textTableOffset, 0);
        EXPECT_LT(v.gridOffset, 0);
        EXPECT_FALSE(v.vwOverlays());
        EXPECT_FALSE(v.dspLogoSupported());
    }
}

TEST(FirmwareVersions, OriginalTestComparesStoredChecksumOnly) {
    // Only bytes 30 and 31 are set, and the body is empty. These bytes match the value held for
    // row 1 and for no other row.
    Bytes dnl(32, 0);
    dnl[30] = 0x08;
    dnl[31] = 0xD7;
    EXPECT_TRUE(DNL_CheckOriginal(dnl, 1));
    EXPECT_FALSE(DNL_CheckOriginal(dnl, 2));
    EXPECT_FALSE(DNL_CheckOriginal(dnl, -1));
}

TEST(VersionTexts, LinesPointersAndBounds) {
    Bytes flash(kSmallFlashSize, 0xFF);
    // A pointer is four bytes. The first byte is skipped, and the other three form a big-endian
    // 24-bit flash address.
    auto pointer = [&](std::size_t at, std::uint32_t target) {
        flash[at] = 0x12;  // the top byte of a pointer is ignored
        flash[at + 1] = static_cast<std::uint8_t>(target >> 16);
        flash[at + 2] = static_cast<std::uint8_t>(target >> 8);
        flash[at + 3] = static_cast<std::uint8_t>(target);
    };
    auto str = [&](std::size_t at, const std::string& s) {
        std::copy(s.begin(), s.end(), flash.begin() + static_cast<std::ptrdiff_t>(at));
        flash[at + s.size()] = 0;
    };
    pointer(0x6010, 0x7000); str(0x7000, "EINS");
    pointer(0x6014, 0x7010); str(0x7010, "ZWEI");
    pointer(0x6018, 0x7020); str(0x7020, "DREI");
    pointer(0x6044, 0xFFFFFF);                       // beyond the image: empty string
    pointer(0x6048, kSmallFlashSize - 3);            // no zero byte before the end
    // These three bytes are the last ones of the image and are never followed by a zero
    // terminator.
    flash[kSmallFlashSize - 3] = 'X'; flash[kSmallFlashSize - 2] = 'Y'; flash[kSmallFlashSize - 1] = 'Z';

    const auto lines = BIN_zu_Versionstexte(flash, true);
    EXPECT_EQ(lines[0], "EINS");
    EXPECT_EQ(lines[1], "ZWEI DREI ");
    EXPECT_EQ(lines[2], " XYZ ");
    // The fourth line comes from the boolean argument, not from the flash.
    EXPECT_EQ(lines[3], "Datei ist Original");
    EXPECT_EQ(BIN_zu_Versionstexte(flash, false)[3], "Datei wurde modifiziert");

    // A string is cut at 255 characters.
    std::fill_n(flash.begin() + 0x7000, 400, 'A');
    // The 400 'A' bytes overwrite the terminator at 0x7004 and the strings after it, so only the
    // length limit ends the first line.
    EXPECT_EQ(BIN_zu_Versionstexte(flash, true)[0], std::string(255, 'A'));
}

TEST(Unpack, ImageSizeFollowsHighestEnd) {
    struct Case {
        std::uint32_t address;
        std::size_t length;
        std::size_t size;
    };
    // 0x7FFF0 + 16 ends exactly at 0x80000, the small size, while 17 bytes end one byte past it
    // and need the large image.
    const Case cases[] = {{0x7FFF0, 16, kSmallFlashSize}, {0x7FFF0, 17, kLargeFlashSize}, {0xFFFF0, 100, kLargeFlashSize}};
    for (const auto& c : cases) {
        // Each file also carries the 0x6000 record starting with FE DC 01 23.
        Bytes dnl = dnlOf({{0x6000, {0xFE, 0xDC, 0x01, 0x23}}, {c.address, Bytes(c.length, 0x11)}});
        const Result<UnpackedDnl> r = DNL_zu_BIN(dnl);
        ASSERT_TRUE(r.ok()) << r.message();
        EXPECT_EQ(r->flash.size(), c.size);
        EXPECT_EQ(r->flash[c.address], 0x11);
    }
}

TEST(Unpack, AddressOrderRules) {
    Bytes dnl = dnlOf({
        {0x0000, {0xAA}},              // not above the initial previous address 0: dropped
        {0x6000, {0xFE, 0xDC, 0x01, 0x23, 0x42}},
        {0x6100, {0x01, 0x02}},
        {0x6100, {0x03, 0x04}},        // same address again: dropped
        {0x8000, {0x05}},
        {0x6000, {0xFE, 0xDC, 0x01, 0x23, 0x99}},  // lower: dropped
        {0x7000, {0x06}},              // above the dropped 0x6000: copied again
    });
    // A record is dropped unless its address is above the previous record's address. This holds
    // whether or not that previous record was copied.
    const Result<UnpackedDnl> r = DNL_zu_BIN(dnl);
    ASSERT_TRUE(r.ok());
    const Bytes& f = r->flash;
    EXPECT_FALSE(r->markerCorrected);
    // Dropped records and gaps leave the 0xFF of an erased image.
    EXPECT_EQ(f[0], 0xFF);
    EXPECT_EQ(f[0x6004], 0x42);
    EXPECT_EQ(f[0x6100], 0x01);
    EXPECT_EQ(f[0x6101], 0x02);
    EXPECT_EQ(f[0x8000], 0x05);
    EXPECT_EQ(f[0x7000], 0x06);
    EXPECT_EQ(f[0x6005], 0xFF);  // gap
    EXPECT_EQ(f[0x7001], 0xFF);
}

TEST(Unpack, SecondMarkerIsCheckedAndCorrectedInTheDnlCopy) {
    const Bytes good = dnlOf({{0x6000, {0xFE, 0xDC, 0x01, 0x23}}, {0x7000, {1, 2, 3}}});
    Bytes copy = good;
    const Result<UnpackedDnl> clean = DNL_zu_BIN(copy);
    // A file with an intact marker comes back byte-for-byte unchanged, and no correction is
    // reported.
    ASSERT_TRUE(clean.ok());
    EXPECT_FALSE(clean->markerCorrected);
    EXPECT_EQ(copy, good);

    Bytes damaged = dnlOf({{0x6000, {0x00, 0x00, 0x00, 0x00}}, {0x7000, {1, 2, 3}}}, /*damagedMarker=*/true);
    const Bytes before = damaged;
    const Result<UnpackedDnl> r = DNL_zu_BIN(damaged);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->markerCorrected);  // the first record for 0x6000 is never checked
    // The trailer's marker bytes sit four bytes into the trailer. Only those bytes are rewritten,
    // and everything in front of them stays as it was.
    const std::size_t trailer = damaged.size() - kDnlTrailerSize;
    EXPECT_EQ(Bytes(damaged.begin() + trailer + 4, damaged.begin() + trailer + 8), (Bytes{0xFE, 0xDC, 0x01, 0x23}));
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + trailer + 4, damaged.begin()));
    EXPECT_EQ(r->flash[0x6000], 0x00);  // the dropped trailer record never reaches the image
}

TEST(Unpack, MalformedBodiesAreRejectedWithoutTouchingTheFile) {
    struct Case {
        const char* name;
        Bytes dnl;
        std::string message;
    };
    Bytes cutRecord = dnlOf({{0x6000, {0xFE, 0xDC, 0x01, 0x23}}});
    cutRecord.resize(cutRecord.size() - 1);
    Bytes cutHeader = Bytes(32, 0);
    cutHeader.insert(cutHeader.end(), {0x00, 0x60});
    const Bytes shortMarker = synth::assembleDnl(1, {{0x6000, {0xFE, 0xDC, 0x01, 0x23}}, {0x7000, {1}}},
                                                 Bytes{0x00, 0x60, 0x00, 0x02, 0xFE, 0xDC});
    // A body that ends inside a record or a record header, and a body of zero bytes, all give
    // RecordCutOff. A second 0x6000 record with only 2 data bytes gives ShortMarkerRecord.
    const Case cases[] = {
        {"record cut off by the end", cutRecord, messageText(FlashMessage::RecordCutOff)},
        {"record header cut off", cutHeader, messageText(FlashMessage::RecordCutOff)},
        {"empty body", Bytes(32, 0), messageText(FlashMessage::RecordCutOff)},
        {"second 0x6000 record with 2 data bytes", shortMarker, messageText(FlashMessage::ShortMarkerRecord)},
    };
    for (const auto& c : cases) {
        Bytes dnl = c.dnl;
        const Result<UnpackedDnl> r = DNL_zu_BIN(dnl);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.message(), c.message) << c.name;
        // A refusal must leave the caller's file bytes as they were.
        EXPECT_EQ(dnl, c.dnl) << c.name;
    }
}

TEST(FlashChecksum, WorkedExamples) {
    Bytes small(kSmallFlashSize, 0xFF);
    // For the small erased image: 63240 + 0x7FF00 x 0xFF = 0x07F7F808. That sum is stored
    // big-endian at 0x7FF00, and its bitwise complement F8 08 07 F7 follows it.
    BIN_schreibe_Pruefsumme(small);
    EXPECT_EQ(Bytes(small.begin() + 0x7FF00, small.begin() + 0x7FF08),
              (Bytes{0x07, 0xF7, 0xF8, 0x08, 0xF8, 0x08, 0x07, 0xF7}));
    Bytes large(kLargeFlashSize, 0xFF);
    BIN_schreibe_Pruefsumme(large);
    EXPECT_EQ(Bytes(large.begin() + 0x7FF00, large.begin() + 0x7FF08),
              (Bytes{0x0F, 0xEF, 0xF8, 0x08, 0xF0, 0x10, 0x07, 0xF7}));
    // The checksum area itself is not summed, and 0x7FF08.. is left alone.
    large[0x7FF10] = 0x00;
    BIN_schreibe_Pruefsumme(large);
    // Byte 0x7FF10 lies in the area the sum skips, so zeroing it leaves the checksum bytes
    // unchanged and is not overwritten.
    EXPECT_EQ(large[0x7FF03], 0x08);
    EXPECT_EQ(large[0x7FF10], 0x00);
}

TEST(ColourModes, CopySwapAndNothing) {
    const std::size_t p = 0x1000;
    // The day palette is 768 bytes at p, and the night palette starts 0x300 bytes later.
    Bytes base(0x80000, 0);
    for (std::size_t i = 0; i < 768; ++i) {
        base[p + i] = static_cast<std::uint8_t>(i);
        base[p + 0x300 + i] = static_cast<std::uint8_t>(255 - i % 256);
    }
    const Bytes day(base.begin() + p, base.begin() + p + 768), night(base.begin() + p + 0x300, base.begin() + p + 0x600);
    auto dayOf = [&](const Bytes& f) { return Bytes(f.begin() + p, f.begin() + p + 768); };
    auto nightOf = [&](const Bytes& f) { return Bytes(f.begin() + p + 0x300, f.begin() + p + 0x600); };

    Bytes f = base;
    BIN_TagNacht(f, p, ColourMode::Normal);
    EXPECT_EQ(f, base);
    // AlwaysDay copies the day palette over the night palette, and AlwaysNight copies the night
    // palette over the day palette. Swap exchanges the two, so applying it twice restores the
    // image.
    BIN_TagNacht(f, p, ColourMode::AlwaysDay);
    EXPECT_EQ(nightOf(f), day);
    EXPECT_EQ(dayOf(f), day);
    f = base;
    BIN_TagNacht(f, p, ColourMode::AlwaysNight);
    EXPECT_EQ(dayOf(f), night);
    f = base;
    BIN_TagNacht(f, p, ColourMode::Swap);
    EXPECT_EQ(dayOf(f), night);
    EXPECT_EQ(nightOf(f), day);
    BIN_TagNacht(f, p, ColourMode::Swap);
    EXPECT_EQ(f, base);
}

TEST(Rebuild, RecordLoopOnMostlyErasedImage) {
    Bytes flash(kSmallFlashSize, 0xFF);
    for (std::size_t i = 0; i < 56; ++i) flash[0x6000 + i] = static_cast<std::uint8_t>(i);
    Bytes records;
    appendRebuiltRecords(flash, records);
    // Each record is a 4-byte header plus 56 data bytes. The 56 bytes at 0x6000 make one record,
    // and the erased rest gives none.
    EXPECT_EQ(records.size(), 60u);  // 32 + 60 + 68 = 160 bytes as a file

    // A full rebuild writes the flash checksum first, which adds its record.
    Bytes dnl = dnlOf({{0x6000, {0xFE, 0xDC, 0x01, 0x23}}});
    BIN_zu_DNL_neu(dnl, flash);
    // The full rebuild gives 32 + 60 + 60 for the checksum record + 68 = 220 bytes. Bytes 2 and 3
    // hold the body length, 220 - 32 = 188.
    EXPECT_EQ(dnl.size(), 220u);
    EXPECT_EQ(DNL_lese_Pruefsumme(dnl), DNL_rechne_Pruefsumme(dnl));
    EXPECT_EQ(dnl[2] | dnl[3] << 8, 188);
}

TEST(Rebuild, FullImageEndsShortOfTheTop) {
    Bytes flash(kSmallFlashSize, 0x00);
    Bytes records;
    appendRebuiltRecords(flash, records);
    ASSERT_EQ(records.size() % 60, 0u);
    const std::size_t last = records.size() - 60;
    // The record address is three big-endian bytes. The last record starts at 0x7FFB0, and 0x7FFB0
    // + 56 = 0x7FFE8 stays short of 0x80000.
    EXPECT_EQ(records[last] << 16 | records[last + 1] << 8 | records[last + 2], 0x7FFB0);
    // Byte 3 of every record holds its data length, 0x38 = 56.
    for (std::size_t r = 0; r < records.size(); r += 60) EXPECT_EQ(records[r + 3], 0x38);
}

TEST(Rebuild, ErasedRunsEvenAreLeftOutOddKeepOneByte) {
    // Record at 0x6000 (56 bytes), then 4 erased bytes, data, 3 erased bytes, data.
    Bytes flash(kSmallFlashSize, 0xFF);
    std::fill_n(flash.begin() + 0x6000, 56, 0x01);
    std::fill_n(flash.begin() + 0x6000 + 56 + 4, 56, 0x02);
    std::fill_n(flash.begin() + 0x6000 + 56 + 4 + 56 + 3, 56, 0x03);
    Bytes records;
    appendRebuiltRecords(flash, records);
    ASSERT_GE(records.size(), 180u);
    auto address = [&](std::size_t r) { return records[r * 60] << 16 | records[r * 60 + 1] << 8 | records[r * 60 + 2]; };
    EXPECT_EQ(address(0), 0x6000);
    // The 4 erased bytes form an even run and are skipped whole. Of the 3-byte odd run, two bytes
    // are skipped and one 0xFF becomes the next record's first data byte.
    EXPECT_EQ(address(1), 0x6000 + 56 + 4);
    EXPECT_EQ(address(2), 0x6000 + 56 + 4 + 56 + 2);  // one 0xFF byte kept in front
    EXPECT_EQ(records[2 * 60 + 4], 0xFF);
    EXPECT_EQ(records[2 * 60 + 5], 0x03);
}

TEST(FlashChecksum, MatchesAPlainByteSumOnVariedContent) {
    for (std::size_t size : {kSmallFlashSize, kLargeFlashSize}) {
        Bytes flash(size);
        // A linear congruential sequence fills the image. The expected sum starts at 63240 and
        // adds every byte outside 0x7FF00 to 0x7FFFF, wrapping at 32 bits.
        std::uint32_t x = 12345, plain = 63240;
        for (std::size_t i = 0; i < size; ++i) {
            x = x * 1103515245u + 12345u;
            flash[i] = static_cast<std::uint8_t>(x >> 24);
            if (i < 0x7FF00 || i >= 0x80000) plain += flash[i];
        }
        EXPECT_EQ(BIN_rechne_Pruefsumme(flash), plain);
    }
}
