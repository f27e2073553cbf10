// The photo road from a file's bytes to decoded pixels, around a scripted decoder: which
// checks run before the decoder is asked, the JPEG completeness walk, the limits, the
// transparency found in the pixels, and the German refusals that name the file.

#include "workspace/photo_file.hpp"
#include "workspace/messages.hpp"
#include "message_text.hpp"
#include "graphics/photo_road.hpp"
#include "bmp_files.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace zarvelo;

namespace {

// Answers as scripted and counts the decodes, so a test sees what was refused before decoding.
class ScriptedDecoder final : public PhotoDecoder {
public:
    // What format() reports; Other by default, with which arbitrary bytes reach the decoder in the
    // tests below.
    PhotoFormat kind = PhotoFormat::Other;
    // The size headerSize() reports; empty by default, and with no size the header checks refuse
    // nothing and decoding goes ahead.
    std::optional<PhotoSize> header;
    // Default answer: a 4 by 2 picture filled with colour 1, 2, 3 and no alpha, which the
    // successful file load compares against.
    std::variant<Photo, PhotoDecodeFailure> result = Photo{RgbImage(4, 2, Rgb{1, 2, 3}), {}};
    // mutable because decode() is const; lets a test assert zero decodes when a check refuses
    // first, or exactly one.
    mutable int decodes = 0;

    // All three answers ignore the bytes, so what a test passes matters only to the checks
    // decodePhoto runs itself.
    PhotoFormat format(ByteView) const override { return kind; }
    std::optional<PhotoSize> headerSize(ByteView) const override { return header; }
    std::variant<Photo, PhotoDecodeFailure> decode(ByteView) const override {
        ++decodes;
        return result;
    }
};

// A JPEG's marker structure without real image data: SOI, a segment, one scan with
// stuffed bytes and a restart, then what `tail` adds.
Bytes jpegFrame(const Bytes& tail) {
    Bytes b = {0xFF, 0xD8,                               // SOI
               0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F',  // APP0, length 6
               0xFF, 0xDA, 0x00, 0x04, 0x01, 0x02,       // SOS, length 4
               0x11, 0xFF, 0x00, 0x22, 0xFF, 0xD3, 0x33};  // data, FF 00 stuffing, RST3
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// Forty bytes of 0x5A whose meaning comes only from the format the scripted decoder reports.
const Bytes kSomeBytes(40, 0x5A);

// A complete JPEG of `scans` scans, as a progressive one has.
Bytes jpegScans(int scans) {
    // Each extra scan adds an SOS with a two-byte length, one data byte and a stuffed FF 00, so
    // the file holds jpegFrame's scan plus scans - 1 more, then the end marker.
    Bytes tail;
    for (int i = 1; i < scans; ++i) tail.insert(tail.end(), {0xFF, 0xDA, 0x00, 0x02, 0x44, 0xFF, 0x00});
    tail.insert(tail.end(), {0xFF, 0xD9});
    return jpegFrame(tail);
}

// A JPEG whose frame (`marker`: C0 sequential, C2 progressive, C9 arithmetic) claims
// `width` x `height` in colour 4:2:0 and whose one scan holds `coded` bytes of data.
Bytes jpegClaiming(std::uint8_t marker, std::uint16_t width, std::uint16_t height, std::size_t coded) {
    // Only the frame's dimensions and the run of coded 0x5A bytes vary; height and width are
    // stored high byte first.
    Bytes b = {0xFF, 0xD8, 0xFF, marker, 0x00, 17, 8,
               static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
               static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 3,
               1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1,
               0xFF, 0xDA, 0x00, 0x0C, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
    b.insert(b.end(), coded, 0x5A);
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// A GIF of 2 x 2 pixels with a global table of two colours, a graphic control extension and
// one picture; `tail` follows the picture's data (a trailer, a second frame, nothing).
Bytes gif(const Bytes& tail = {0x3B}, std::uint8_t pictureFlags = 0) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0,  // screen, global table of 2
               0, 0, 0, 255, 255, 255,                                 // the table
               0x21, 0xF9, 4, 0, 0, 0, 0, 0,                           // graphic control extension
               0x2C, 0, 0, 0, 0, 2, 0, 2, 0, pictureFlags};            // picture descriptor
    // Bit 0x80 of the picture flags announces a local table, so its six bytes follow only then.
    if (pictureFlags & 0x80) b.insert(b.end(), {1, 2, 3, 4, 5, 6});    // local table of 2
    b.insert(b.end(), {2, 3, 0x84, 0x8F, 0x09, 0x00});                 // code size, one data block, end
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// A picture that claims a size its pixel bytes do not have (no memory spent on a large one).
RgbImage claiming(int width, int height, std::size_t bytes) {
    // Sets the size fields directly and sizes the pixel buffer apart from them, so the size checks
    // can be reached with a small or mismatched buffer.
    RgbImage picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(bytes);
    return picture;
}

}  // namespace

// jpegComplete accepts bytes only when a walk from the start marker through segments and scans
// reaches an end marker; fill FF bytes before it and anything after it are allowed, while a cut
// anywhere, a segment running past the end or shorter than its own two-byte length, or a missing
// marker fails.
TEST(JpegComplete, WalksMarkersAndScans) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool complete;
    };
    const Case cases[] = {
        {"end marker after the scan", jpegFrame({0xFF, 0xD9}), true},
        {"fill bytes before the end marker", jpegFrame({0xFF, 0xFF, 0xFF, 0xD9}), true},
        {"data after the end marker (an appended video)", jpegFrame({0xFF, 0xD9, 0x00, 0x01, 0x02}), true},
        {"a second scan, then the end", jpegFrame({0xFF, 0xDA, 0x00, 0x02, 0x44, 0xFF, 0xD9}), true},
        {"cut inside the scan", jpegFrame({}), false},
        {"cut after the end marker's FF", jpegFrame({0xFF}), false},
        {"cut inside a segment's length", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}, false},
        {"segment running past the end", {0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 0x01, 0x02}, false},
        {"segment length below two", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xD9}, false},
        {"no marker where one belongs", {0xFF, 0xD8, 0x12, 0x34, 0xFF, 0xD9}, false},
        {"start marker only", {0xFF, 0xD8}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jpegComplete(c.bytes), c.complete);
    }
    // jpegScanCount reports the true count even far above kMaxJpegScans, 5000 here, leaving the
    // limit to decodePhoto.
    EXPECT_EQ(jpegScanCount(jpegScans(1)), 1);
    EXPECT_EQ(jpegScanCount(jpegScans(kMaxJpegScans)), kMaxJpegScans);
    EXPECT_EQ(jpegScanCount(jpegScans(5000)), 5000);
}

TEST(JpegDataHoldsFrame, TwoBitsABlockSequentialOneProgressive) {
    // 64 x 64 in 4:2:0: 64 luma and 2 x 16 chroma blocks, 96 in all.
    struct Case {
        const char* name;
        Bytes bytes;
        bool holds;
    };
    // Sequential data needs two bits a block: 96 blocks give 192 bits, 24 bytes, so 23 fails;
    // progressive needs one bit, 12 bytes, so 11 fails. 6000 x 4000 needs far more than 3000
    // bytes, and a width of 65 rounds up to one more column of blocks than 24 bytes cover.
    // Arithmetic coding, a zero height and a file without a frame are given no floor and pass.
    const Case cases[] = {
        {"sequential, two bits a block", jpegClaiming(0xC0, 64, 64, 24), true},
        {"sequential, a byte short", jpegClaiming(0xC0, 64, 64, 23), false},
        {"progressive, one bit a block", jpegClaiming(0xC2, 64, 64, 12), true},
        {"progressive, a byte short", jpegClaiming(0xC2, 64, 64, 11), false},
        {"a phone photo's size over a thumbnail's data", jpegClaiming(0xC0, 6000, 4000, 3000), false},
        {"edge blocks counted whole", jpegClaiming(0xC0, 65, 64, 24), false},
        {"arithmetic coding has no floor", jpegClaiming(0xC9, 6000, 4000, 10), true},
        {"height given later", jpegClaiming(0xC0, 6000, 0, 10), true},
        {"no frame at all", jpegFrame({0xFF, 0xD9}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jpegDataHoldsFrame(c.bytes), c.holds);
    }
}

// gifComplete needs only the first picture to end: a missing trailer or a cut second frame still
// passes, while a cut before the data's end block, or a trailer or unknown block before any
// picture, fails.
TEST(GifComplete, WalksToTheEndOfTheFirstPicture) {
    const Bytes whole = gif();
    struct Case {
        const char* name;
        Bytes bytes;
        bool complete;
    };
    const Case cases[] = {
        {"one picture and the trailer", whole, true},
        {"with a local colour table", gif({0x3B}, 0x80), true},
        {"without the trailer", gif({}), true},
        {"an animation cut after its first frame", gif({0x21, 0xF9, 4, 0, 0}), true},
        {"cut in the picture's data", Bytes(whole.begin(), whole.end() - 3), false},
        {"cut before the data's end block", Bytes(whole.begin(), whole.end() - 2), false},
        {"cut in the descriptor", Bytes(whole.begin(), whole.begin() + 30), false},
        {"cut in the global table", Bytes(whole.begin(), whole.begin() + 15), false},
        {"cut in the extension", Bytes(whole.begin(), whole.begin() + 22), false},
        {"trailer before any picture", Bytes{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, 0x3B}, false},
        {"unknown block", Bytes{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, 0x77}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gifComplete(c.bytes), c.complete);
    }
}

// Every refusal here comes before decoding, whether from the format, completeness, scan count,
// data floor or size checks; decodes stays zero in every case.
TEST(DecodePhoto, RefusesWhatNeedsNoDecoderBeforeDecoding) {
    struct Case {
        const char* name;
        PhotoFormat format;
        Bytes bytes;
        std::optional<PhotoSize> header;
        std::string message;
    };
    const Bytes wholeGif = gif();
    // The limit is 50 megapixels: 10000 x 5001 is 50,010,000 pixels, just over it. The JPEG of
    // that size is also too short for its frame, yet the size message wins, so the size check runs
    // first; 100000 x 100000 would overflow a 32-bit int product and is still refused with the
    // right numbers.
    const Case cases[] = {
        {"unknown format", PhotoFormat::Unknown, kSomeBytes, PhotoSize{4, 2},
         "Das Dateiformat ist unbekannt; gelesen werden PNG, JPEG, BMP, GIF, WebP, TIFF, HEIC, AVIF und JPEG XL."},
        {"cut JPEG", PhotoFormat::Jpeg, jpegFrame({}), PhotoSize{4, 2}, "Die Bilddaten sind beschädigt oder unvollständig."},
        {"progressive JPEG with a scan too many", PhotoFormat::Jpeg, jpegScans(kMaxJpegScans + 1), PhotoSize{4, 2},
         messageText(WorkspaceMessage::PhotoTooManyScans, kMaxJpegScans)},
        {"JPEG claiming more pixels than its data hold", PhotoFormat::Jpeg, jpegClaiming(0xC0, 6000, 4000, 3000), PhotoSize{6000, 4000},
         messageText(WorkspaceMessage::PhotoDamaged)},
        {"JPEG over the limit says so before it says damaged", PhotoFormat::Jpeg, jpegClaiming(0xC0, 10000, 5001, 30),
         PhotoSize{10000, 5001}, "Das Bild ist mit 10000 x 5001 Pixeln zu groß (höchstens 50 Megapixel)."},
        {"GIF cut in its data", PhotoFormat::Gif, Bytes(wholeGif.begin(), wholeGif.end() - 3), PhotoSize{2, 2},
         messageText(WorkspaceMessage::PhotoDamaged)},
        {"header without pixels", PhotoFormat::Other, kSomeBytes, PhotoSize{0, 10}, "Das Bild hat keine Pixel."},
        {"header just above the pixel limit", PhotoFormat::Other, kSomeBytes, PhotoSize{10000, 5001},
         "Das Bild ist mit 10000 x 5001 Pixeln zu groß (höchstens 50 Megapixel)."},
        {"header too large to multiply in int", PhotoFormat::Other, kSomeBytes, PhotoSize{100000, 100000},
         "Das Bild ist mit 100000 x 100000 Pixeln zu groß (höchstens 50 Megapixel)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDecoder decoder;
        decoder.kind = c.format;
        decoder.header = c.header;
        const Result<Photo> decoded = decodePhoto(c.bytes, decoder);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.message(), c.message);
        EXPECT_EQ(decoder.decodes, 0);
    }
}

// With no header size and the default Other format the decoder runs once; its three failure kinds
// map to German messages, and its picture faces the same empty and size checks plus a check that
// pixel bytes and alpha cover width times height.
TEST(DecodePhoto, ChecksWhatTheDecoderGives) {
    struct Case {
        const char* name;
        std::variant<Photo, PhotoDecodeFailure> result;
        std::string message;
    };
    const Case cases[] = {
        {"reader knows no such format", PhotoDecodeFailure::UnknownFormat, "Das Dateiformat ist unbekannt"},
        {"damaged data", PhotoDecodeFailure::Damaged, "Die Bilddaten sind beschädigt oder unvollständig."},
        {"unsupported kind", PhotoDecodeFailure::Unsupported, "Diese Art von Grafik wird nicht unterstützt."},
        // The header may not tell the size; the decoded picture is held to the same limits.
        {"decoded without pixels", Photo{RgbImage(0, 7), {}}, "Das Bild hat keine Pixel."},
        {"decoded above the limit", Photo{claiming(10000, 5001, 0), {}}, "Das Bild ist mit 10000 x 5001 Pixeln zu groß"},
        {"pixels short of the size", Photo{claiming(3, 3, 20), {}}, "Die Bilddaten sind beschädigt"},
        {"alpha short of the size", Photo{RgbImage(3, 3), Bytes(8, 255)}, "Die Bilddaten sind beschädigt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDecoder decoder;
        decoder.result = c.result;
        const Result<Photo> decoded = decodePhoto(kSomeBytes, decoder);
        ASSERT_FALSE(decoded.ok());
        // A position of zero checks only that the message starts with the expected text, since
        // some messages carry more after it.
        EXPECT_EQ(decoded.message().find(c.message), 0u) << decoded.message();
        EXPECT_EQ(decoder.decodes, 1);
    }
}

// An alpha channel with transparent values such as 0 and 102 is kept as given, one value per
// pixel; one where every value is 255 is dropped.
TEST(DecodePhoto, KeepsTransparencyOnlyWhereThereIsSome) {
    ScriptedDecoder decoder;
    decoder.kind = PhotoFormat::Jpeg;  // complete, so the decoder is asked
    decoder.result = Photo{RgbImage(3, 1, Rgb{200, 100, 0}), {0, 255, 102}};
    // The frame with an end marker passes the completeness walk and has no frame header, so no
    // data floor applies and the scripted picture comes through.
    const Result<Photo> clear = decodePhoto(jpegFrame({0xFF, 0xD9}), decoder);
    ASSERT_TRUE(clear.ok()) << clear.message();
    EXPECT_EQ(clear->alpha, (Bytes{0, 255, 102}));
    EXPECT_EQ(clear->picture, RgbImage(3, 1, Rgb{200, 100, 0}));

    // An alpha channel without a transparent pixel is no transparency.
    decoder.result = Photo{RgbImage(3, 1, Rgb{200, 100, 0}), {255, 255, 255}};
    const Result<Photo> solid = decodePhoto(jpegFrame({0xFF, 0xD9}), decoder);
    ASSERT_TRUE(solid.ok()) << solid.message();
    EXPECT_FALSE(solid->hasAlpha());
}

// A BMP is decoded by the program's own code: the scripted decoder is never called, and a
// five-byte BMP is refused with a message naming BMP.
TEST(DecodePhoto, BmpFilesTakeTheProgramsOwnDecoder) {
    ScriptedDecoder decoder;
    decoder.kind = PhotoFormat::Bmp;
    // 16 bits 565: 0xF800 is exactly red 255, 0, 0.
    const Result<Photo> bmp = decodePhoto(
        test::bmpFile({.width = 1, .height = 1, .bits = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}}, {0x00, 0xF8, 0, 0}),
        decoder);
    ASSERT_TRUE(bmp.ok()) << bmp.message();
    EXPECT_EQ(bmp->picture, RgbImage(1, 1, Rgb{255, 0, 0}));
    EXPECT_FALSE(bmp->hasAlpha());
    const Result<Photo> cut = decodePhoto(Bytes{'B', 'M', 1, 2, 3}, decoder);
    EXPECT_FALSE(cut.ok());
    EXPECT_NE(cut.message().find("BMP"), std::string::npos) << cut.message();
    EXPECT_EQ(decoder.decodes, 0);
}

// loadPhotoFile refuses a missing, empty, oversized or unknown file before decoding and wraps the
// reason in a sentence naming the path; the same unknown-content file then loads when the decoder
// reports Other.
TEST(LoadPhotoFile, RefusalsNameTheFile) {
    test::TempDir dir;
    const std::string empty = dir.file("empty.png");
    test::writeFile(empty, Bytes{});
    // Sparse: the size is refused before a byte is read.
    const std::string huge = dir.file("huge.jpg");
    test::writeFile(huge, Bytes{0xFF, 0xD8});
    // One byte over kMaxPhotoFileSize is the smallest size that is refused.
    std::filesystem::resize_file(huge, kMaxPhotoFileSize + 1);
    const std::string unknown = dir.file("notes.jpg");
    test::writeFile(unknown, kSomeBytes);
    struct Case {
        std::string path;
        PhotoFormat format;
        std::string reason;
    };
    const Case cases[] = {
        {dir.file("nowhere.jpg"), PhotoFormat::Other, "Die Datei gibt es nicht."},
        {empty, PhotoFormat::Other, "Die Datei ist leer."},
        {huge, PhotoFormat::Other, "Die Datei ist zu groß."},
        {unknown, PhotoFormat::Unknown, "Das Dateiformat ist unbekannt; gelesen werden PNG, JPEG, BMP, GIF, WebP, TIFF, HEIC, AVIF und JPEG XL."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ScriptedDecoder decoder;
        decoder.kind = c.format;
        const Result<Photo> loaded = loadPhotoFile(c.path, decoder);
        ASSERT_FALSE(loaded.ok());
        // The whole message is compared, so the German frame around the path and the reason must
        // match exactly.
        EXPECT_EQ(loaded.message(), "Die Grafik-Datei " + c.path + " kann nicht gelesen werden: " + c.reason);
        EXPECT_EQ(decoder.decodes, 0);
    }

    // A fresh decoder keeps the default Other kind and empty header, so the file refused above as
    // Unknown goes through to the scripted picture.
    ScriptedDecoder decoder;
    const Result<Photo> loaded = loadPhotoFile(unknown, decoder);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    EXPECT_EQ(loaded->picture, RgbImage(4, 2, Rgb{1, 2, 3}));
}
