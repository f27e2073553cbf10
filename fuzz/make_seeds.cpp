// Seeds for the fuzz targets: small synthetic DNL files of every version and small BMP
// files, prefixed with the fuzz target's option byte.

#include "synthetic_firmware.hpp"

#include "flash/firmware_versions.hpp"

#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace zarvelo;


namespace {

// Appends the low `n` bytes of `v`, least significant first; for example v = 0x1234 with n = 2
// appends 0x34 then 0x12. Callers here pass n of 2 or 4.
void putLE(Bytes& out, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A BMP file: file header, a 40-byte (or OS/2 12-byte) information header, optional masks
// and colour table, then `pixels` as given.
Bytes bmpFile(int width, int height, int bits, std::uint32_t compression, const Bytes& table, const Bytes& pixels,
              bool os2 = false, const std::vector<std::uint32_t>& masks = {}) {
    // The information header is built first because its size, plus the colour table, fixes where
    // the pixels start in the file header below.
    Bytes info;
    // The 12-byte OS/2 header has only 16-bit width and height, planes and bit depth, so
    // `compression` and `masks` are ignored on this path.
    if (os2) {
        putLE(info, 12, 4);
        putLE(info, static_cast<std::uint32_t>(width), 2);
        putLE(info, static_cast<std::uint32_t>(height), 2);
        putLE(info, 1, 2);
        putLE(info, static_cast<std::uint32_t>(bits), 2);
    } else {
        // The 40-byte header: size, 32-bit width and height, one plane, bit depth, compression,
        // the pixel byte count taken from `pixels`, two resolution fields and zero for the two
        // colour-count fields.
        putLE(info, 40, 4);
        putLE(info, static_cast<std::uint32_t>(width), 4);
        putLE(info, static_cast<std::uint32_t>(height), 4);
        putLE(info, 1, 2);
        putLE(info, static_cast<std::uint32_t>(bits), 2);
        putLE(info, compression, 4);
        putLE(info, static_cast<std::uint32_t>(pixels.size()), 4);
        putLE(info, 2835, 4);
        putLE(info, 2835, 4);
        putLE(info, 0, 4);
        putLE(info, 0, 4);
        // Masks go straight after the 40 bytes, ahead of any colour table, which is where the
        // compression 3 seed below needs its three 16-bit masks.
        for (std::uint32_t m : masks) putLE(info, m, 4);
    }
    // Pixel offset = 14-byte file header + information header + table; a 24-bit image with no
    // table gives 14 + 40 = 54.
    const std::size_t offset = 14 + info.size() + table.size();
    Bytes file = {'B', 'M'};
    // File size field = pixel offset + pixel bytes, followed by four reserved zero bytes and the
    // pixel offset itself.
    putLE(file, static_cast<std::uint32_t>(offset + pixels.size()), 4);
    putLE(file, 0, 4);
    putLE(file, static_cast<std::uint32_t>(offset), 4);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), table.begin(), table.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// Rows of `width` pixels padded to four bytes, `value(x, y)` giving each pixel's bytes.
template <class F>
Bytes rows(int width, int height, int bitsPerPixel, F value) {
    Bytes out;
    // Each row is rounded up to a multiple of four bytes; for 79 pixels at 24 bits, (1896 + 31) /
    // 32 * 4 = 240 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
    for (int y = 0; y < height; ++y) {
        Bytes row;
        // The callback gets only the row number and fills the whole row itself; resize then
        // zero-pads a short row, or cuts a long one, to the stride.
        value(y, row);
        row.resize(stride, 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Builds `n` colour-table entries whose first byte ramps from 0 to 255, whose second is its
// complement and whose third is i * 7; four-byte entries end in a zero byte, three-byte ones are
// for the OS/2 header.
Bytes greyTable(int n, std::size_t entrySize = 4) {
    Bytes t;
    for (int i = 0; i < n; ++i) {
        // The max keeps n = 1 from dividing by zero; with n = 16, entry 15 gets 15 * 255 / 15 =
        // 255.
        const auto v = static_cast<std::uint8_t>(i * 255 / std::max(n - 1, 1));
        t.insert(t.end(), {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(i * 7)});
        if (entrySize == 4) t.push_back(0);
    }
    return t;
}

}  // namespace

// Every seed file starts with the option byte the fuzz target reads first, followed by the body
// unchanged.
static void write(const std::filesystem::path& path, std::uint8_t option, ByteView bytes) {
    std::ofstream out(path, std::ios::binary);
    out.put(static_cast<char>(option));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Needs exactly a target name and an output directory; the directory is created even when the name
// matches none of the targets below, and then no seed is written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TARGET DIR\n", argv[0]);
        return 2;
    }
    const std::string target = argv[1];
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    if (target == "fuzz_load") {
        // One small DNL per firmware version, with the option byte alternating 1, 0, 1, … by v % 2
        // and the trailer flag set on every third version.
        for (int v = 1; v <= kVersionCount; ++v) {
            // Small files: a flash routine record, a few data records, the trailer.
            const Bytes dnl = synth::assembleDnl(
                v, {{0x6000, {0xFE, 0xDC, 0x01, 0x23, 0x00, 0x00, 0x70, 0x00}}, {0x7000, Bytes(40, std::uint8_t(v))},
                    {0x7FFF0, Bytes(16, 0x11)}},
                synth::standardTrailer(v % 3 == 0));
            write(dir / ("small_" + std::to_string(v)), static_cast<std::uint8_t>(v % 2), dnl);
        }
        // Small files with an image header and the first rows of a start image behind it
        // (whole samples would slow every execution down).
        for (int v : {2, 9}) {
            // The image bytes are 4 header bytes plus 40 rows of 6 bytes, 244 in all.
            Bytes image = {0x01, 0x40, 0x00, 0xEA};
            for (int row = 0; row < 40; ++row)
                image.insert(image.end(), {std::uint8_t(row), 200, std::uint8_t(row + 1), 100, 7, 20});
            std::vector<synth::Record> records = {{0x6000, {0xFE, 0xDC, 0x01, 0x23, 0x00, 0x00, 0x70, 0x00}}};
            // Splits the image into records of at most 200 bytes at consecutive addresses from
            // 0x7A000, so 244 bytes become records of 200 and 44.
            for (std::size_t at = 0; at < image.size(); at += 200)
                records.push_back({static_cast<std::uint32_t>(0x7A000 + at),
                                   Bytes(image.begin() + static_cast<std::ptrdiff_t>(at),
                                         image.begin() + static_cast<std::ptrdiff_t>(std::min(image.size(), at + 200)))});
            write(dir / ("image_" + std::to_string(v)), 1, synth::assembleDnl(v, records, synth::standardTrailer()));
        }
    }
    if (target == "fuzz_editor") {
        // Option byte: the target's flags; then image data size, available entries, colour
        // counts, slider positions and pixel material.
        const std::uint8_t flags[] = {1, 0, 5, 2, 9, 17, 5, 1};
        // Eight editor seeds, each with two leading bytes, 32 entry bytes, six more bytes and 160
        // pixel bytes.
        for (int i = 0; i < 8; ++i) {
            Bytes body = {static_cast<std::uint8_t>(i * 53), static_cast<std::uint8_t>(i * 29)};
            // Seed 0 has all 32 entry bytes 0xFF and seed 1 only entry 5 set; the rest cycle 0x11
            // shifted by (k + i) % 4, that is 0x11, 0x22, 0x44 or 0x88, since % binds tighter than
            // <<.
            for (int k = 0; k < 32; ++k)
                body.push_back(i == 0 ? 0xFF : i == 1 ? (k == 5 ? 0x01 : 0x00) : static_cast<std::uint8_t>(0x11 << (k + i) % 4));
            body.insert(body.end(), {static_cast<std::uint8_t>(i * 37 + 3), static_cast<std::uint8_t>(i * 71), 200,
                                     static_cast<std::uint8_t>(i * 9), 1, 255});
            for (int k = 0; k < 160; ++k) body.push_back(static_cast<std::uint8_t>((k * (i + 3)) ^ (k >> 2)));
            write(dir / ("editor_" + std::to_string(i)), flags[i], body);
        }
    }
    if (target == "fuzz_texts") {
        // Option byte: table offset 0..3; then table length, table and a few stores.
        auto seed = [&](const std::string& name, std::uint8_t offset, const Bytes& table, const Bytes& stores) {
            // The table length goes in two bytes, low byte first, which is how fuzz_texts reads it
            // back; the option byte carries the table offset, of which that target keeps only the
            // low two bits.
            Bytes body = {static_cast<std::uint8_t>(table.size()), static_cast<std::uint8_t>(table.size() >> 8)};
            body.insert(body.end(), table.begin(), table.end());
            body.insert(body.end(), stores.begin(), stores.end());
            write(dir / name, offset, body);
        };
        // Stores: position (2 bytes), mode bit and length, text.
        const Bytes stores = {0x00, 0x00, 0x06, 'X', 'Y', 'Z', 0x01, 0x00, 0x09, 'W', 'X', 'Y', 'Z',
                              0x01, 0x00, 0x08, 'W', 'X', 'Y', 'Z', 0x02, 0x00, 0x00, 0x00, 0x00, 0x03, 0xE4};
        const Bytes marker = {0x01, 0x01, 0x06, 0x01, 0x01, 0x06, 0x06, 0x06};
        // Each table ends with the three bytes 0x12, 0x34, 0x00 and then the marker bytes.
        auto withTail = [&](Bytes texts) {
            texts.insert(texts.end(), {0x12, 0x34, 0x00});
            texts.insert(texts.end(), marker.begin(), marker.end());
            return texts;
        };
        // Texts in this table end in a zero byte and are padded with 0xFF bytes.
        seed("examples", 0,
             withTail({0x41, 0x42, 0x00, 0xFF, 0x41, 0x42, 0x01, 0x43, 0x44, 0x00, 0xFF, 0xFF, 0x41, 0x00, 0x00, 0xFF,
                       0xFF, 0x41, 0x42, 0x43, 0x44, 0x45, 0x00, 0xFF, 0xFF}),
             stores);
        seed("empty_first", 1, withTail({0x00, 0xFF, 0xFF, 0xFF, 0x44, 0x45, 0x00, 0x46, 0x00}), stores);
        // A table without the marker, and with no stores, so the target's read can fail early.
        seed("no_marker", 2, {0x41, 0x00, 0x42, 0x00, 0xFF}, {});
        for (int v = 1; v <= kVersionCount; ++v) {
            // The sample's text table up to just past its end marker.
            const auto sample = synth::makeSample({.version = v});
            const auto from = sample.flash.begin() + firmwareVersion(v).textTableOffset;
            // Takes the sample's bytes from its text table offset up to two bytes past the 8-byte
            // marker.
            const auto end = std::search(from, sample.flash.end(), marker.begin(), marker.end()) + 8 + 2;
            // v % 4 cycles the table offset through 0 to 3 across the versions.
            seed("sample_" + std::to_string(v), static_cast<std::uint8_t>(v % 4), Bytes(from, end), stores);
        }
    }
    if (target == "fuzz_text_import") {
        // Option byte: bit 0 overlong allowed, bits 1..2 the table (1, 3, 6 or 1 texts); then
        // the file in each encoding, line end and form the reader knows, and a few it refuses.
        const std::size_t counts[] = {1, 3, 6, 1};
        const char* texts[] = {"Haus", "A\x01" "B", "Stra\xDF" "e", "Gr\xC3\xBC\xC3\x9F", "\xE4\x80\xFF", "sehr langer Text"};
        for (std::uint8_t table = 0; table < 4; ++table) {
            // `counts` gives 1, 3, 6 or 1 texts per table.
            const std::size_t n = counts[table];
            // The tab-separated form starts with a four-column heading line, and each data row
            // holds the text number counted from 1, then 4, 7 and the text.
            std::string lf, crlf, tsv = "Nr.\tZeichen ohne \xC3\x9C" "berl\xC3\xA4nge\tZeichen mit \xC3\x9C" "berl\xC3\xA4nge\tText\r\n";
            // Each file picks its texts from the six by rotating the start index with the table
            // number: the LF file from table, the CRLF file from table + 1 and the tab-separated
            // file from table + 2.
            for (std::size_t k = 0; k < n; ++k) {
                lf += std::string(texts[(k + table) % 6]) + "\n";
                crlf += std::string(texts[(k + table + 1) % 6]) + "\r\n";
                tsv += std::to_string(k + 1) + "\t4\t7\t" + texts[(k + table + 2) % 6] + "\r\n";
            }
            const std::string name = "table" + std::to_string(table);
            for (std::uint8_t mode = 0; mode < 2; ++mode) {
                // Table in bits 1..2 and mode in bit 0; table 2 with mode 1 gives option 5.
                const auto option = static_cast<std::uint8_t>(table << 1 | mode);
                const auto seed = [&](const std::string& suffix, const std::string& file) {
                    write(dir / (name + "_" + std::to_string(mode) + suffix), option, Bytes(file.begin(), file.end()));
                };
                seed("_lf", lf);
                seed("_crlf", crlf);
                // The three bytes EF BB BF are the UTF-8 byte order mark, placed ahead of the CRLF
                // file.
                seed("_bom", "\xEF\xBB\xBF" + crlf);
                seed("_tsv", tsv);
                // The same LF file with one more, empty, line at the end.
                seed("_extra_line", lf + "\n");
            }
        }
        // An empty file and a file holding a zero byte, both with option 0.
        write(dir / "empty", 0, Bytes{});
        write(dir / "nul", 0, Bytes{'A', 0x00, '\n'});
    }
    if (target == "fuzz_picture_import") {
        // Option byte: 1 = DSP logo support; then a small BMP file of each kind the loader reads.
        const Bytes logo24 = rows(79, 20, 24, [](int y, Bytes& r) {
            for (int x = 0; x < 79; ++x) r.insert(r.end(), {static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 12), 90});
        });
        write(dir / "logo_24", 1, bmpFile(79, 20, 24, 0, {}, logo24));
        const Bytes logo8 = rows(79, 20, 8, [](int y, Bytes& r) {
            for (int x = 0; x < 79; ++x) r.push_back(static_cast<std::uint8_t>((x / 8 + y) % 16));
        });
        write(dir / "logo_8", 0, bmpFile(79, 20, 8, 0, greyTable(16), logo8));
        const Bytes logo4 = rows(79, 20, 4, [](int y, Bytes& r) {
            // Two 4-bit pixels per byte, so x steps by 2, and 40 bytes cover the 79 pixels.
            for (int x = 0; x < 79; x += 2) r.push_back(static_cast<std::uint8_t>(((x + y) % 16) << 4 | (y % 16)));
        });
        write(dir / "logo_4", 1, bmpFile(79, 20, 4, 0, greyTable(16), logo4));
        const Bytes logo565 = rows(79, 20, 16, [](int y, Bytes& r) {
            // 16-bit pixels with 5 bits of x % 32 at the top, then y * 3 (at most 57, within 6
            // bits), then 31 in the low 5 bits.
            for (int x = 0; x < 79; ++x) putLE(r, static_cast<std::uint32_t>((x % 32) << 11 | (y * 3) << 5 | 31), 2);
        });
        // Compression 3 with the three masks 0xF800, 0x07E0 and 0x001F.
        write(dir / "logo_565", 1, bmpFile(79, 20, 16, 3, {}, logo565, false, {0xF800, 0x07E0, 0x001F}));
        const Bytes logo32 = rows(79, 20, 32, [](int y, Bytes& r) {
            for (int x = 0; x < 79; ++x) putLE(r, static_cast<std::uint32_t>(x << 16 | y << 8 | 7), 4);
        });
        write(dir / "logo_32", 1, bmpFile(79, 20, 32, 0, {}, logo32));
        // Sixteen 1-bit pixels take two bytes per row, padded to four by `rows`; the OS/2 header
        // here uses a two-entry table of three-byte entries.
        const Bytes mono = rows(16, 4, 1, [](int y, Bytes& r) { r.insert(r.end(), {static_cast<std::uint8_t>(0xA5 ^ y), 0x0F}); });
        write(dir / "os2_1", 0, bmpFile(16, 4, 1, 0, greyTable(2, 3), mono, true));
        // Run-length coded start images: a few runs per row, an absolute run, a delta, the end.
        Bytes rle8, rle4;
        // Per 8-bit row: 200 pixels of y % 8, 100 of y % 5 + 8, an absolute run (0, 4) of four
        // literal pixels, 20 of 9, then end of line (0, 0).
        for (int y = 0; y < 234; ++y) {
            rle8.insert(rle8.end(), {200, static_cast<std::uint8_t>(y % 8), 100, static_cast<std::uint8_t>(y % 5 + 8), 0, 4, 1, 2, 3, 4,
                                     20, 9, 0, 0});
            // Per 4-bit row: 255 pixels whose two nibbles are equal, 45 of 0x12, an absolute run
            // of 3 nibbles padded to two bytes, 20 of 0x77, then end of line.
            rle4.insert(rle4.end(), {255, static_cast<std::uint8_t>(y % 16 * 17), 45, 0x12, 0, 3, 0x34, 0x50, 20, 0x77, 0, 0});
        }
        // A delta (0, 2) moving 5 right and 1 down, then end of bitmap (0, 1); the 4-bit image
        // gets only the end of bitmap.
        rle8.insert(rle8.end(), {0, 2, 5, 1, 0, 1});
        rle4.insert(rle4.end(), {0, 1});
        // Compression 1 is 8-bit run-length coding and 2 is 4-bit, each with a 16-entry table.
        write(dir / "start_rle8", 1, bmpFile(320, 234, 8, 1, greyTable(16), rle8));
        write(dir / "start_rle4", 0, bmpFile(320, 234, 4, 2, greyTable(16), rle4));
    }
    if (target == "fuzz_photo") {
        // Script byte (format, header known, answer), header width and height, then the file:
        // the marker structure of JPEGs whole, cut and progressive, one with a camera's EXIF
        // Adobe RGB marking, GIFs whole and cut, a BMP.
        const auto seed = [&](const std::string& name, std::uint8_t script, std::uint16_t w, std::uint16_t h, const Bytes& file) {
            // Width and height precede the file as two bytes each, high byte first, behind the
            // script byte.
            Bytes body = {static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(h >> 8),
                          static_cast<std::uint8_t>(h)};
            body.insert(body.end(), file.begin(), file.end());
            write(dir / name, script, body);
        };
        const auto jpeg = [](std::uint8_t frame, std::uint16_t w, std::uint16_t h, std::size_t coded, int scans, bool end) {
            // Start of image, then a frame marker (0xC0 or 0xC2 as passed) with segment length 17,
            // 8-bit precision, big-endian height and width and three components.
            Bytes b = {0xFF, 0xD8, 0xFF, frame, 0x00, 17, 8, static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h),
                       static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w), 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
            for (int s = 0; s < scans; ++s) {
                // Each scan is a start-of-scan segment of length 8 for one component, then `coded`
                // entropy bytes.
                b.insert(b.end(), {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 0, 63, 0});
                for (std::size_t i = 0; i < coded; ++i) {
                    if (i % 97 == 5) b.insert(b.end(), {0xFF, 0x00});  // a stuffed FF
                    else b.push_back(0x5A);
                }
                // Every scan ends with a restart marker and one more byte; the end-of-image marker
                // is added only when `end` is set.
                b.insert(b.end(), {0xFF, 0xD3, 0x11});
            }
            if (end) b.insert(b.end(), {0xFF, 0xD9});
            return b;
        };
        seed("jpeg_whole", 0x08 | 2, 64, 64, jpeg(0xC0, 64, 64, 40, 1, true));
        seed("jpeg_cut", 0x08 | 2, 64, 64, jpeg(0xC0, 64, 64, 40, 1, false));
        // Header and frame both claim 6000 × 4000 while carrying only 300 coded bytes.
        seed("jpeg_claiming", 0x08 | 2, 6000, 4000, jpeg(0xC0, 6000, 4000, 300, 1, true));
        seed("jpeg_progressive", 0x08 | 2, 32, 32, jpeg(0xC2, 32, 32, 12, 12, true));
        // 120 scans of two coded bytes each, and without the 0x08 bit that the other JPEG seeds
        // set.
        seed("jpeg_scans", 2, 16, 16, jpeg(0xC2, 16, 16, 2, 120, true));
        seed("jpeg_over_limit", 0x08 | 2, 10000, 5001, jpeg(0xC0, 10000, 5001, 40, 1, true));
        const Bytes tiff = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x87, 0x69, 0, 4, 0, 0, 0, 1, 0, 0, 0, 26, 0, 0, 0, 0,
                            0, 2, 0xA0, 0x01, 0, 3, 0, 0, 0, 1, 0xFF, 0xFF, 0, 0, 0xA0, 0x05, 0, 4, 0, 0, 0, 1, 0, 0, 0, 56,
                            0, 0, 0, 0, 0, 1, 0, 1, 0, 2, 0, 0, 0, 4, 'R', '0', '3', 0, 0, 0, 0, 0};
        // The APP1 length counts its own two bytes and the six bytes of "Exif" and its two zeros,
        // hence tiff.size() + 8.
        Bytes exif = {0xFF, 0xD8, 0xFF, 0xE1, 0, static_cast<std::uint8_t>(tiff.size() + 8), 'E', 'x', 'i', 'f', 0, 0};
        exif.insert(exif.end(), tiff.begin(), tiff.end());
        const Bytes rest = jpeg(0xC0, 16, 16, 20, 1, true);
        // Skips the second JPEG's first two bytes, its start-of-image marker, so the file has only
        // one.
        exif.insert(exif.end(), rest.begin() + 2, rest.end());
        seed("jpeg_exif_adobe", 0x08 | 0x30 | 2, 16, 16, exif);
        const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                           0x21, 0xF9, 4, 0, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0x81, 1, 2, 3, 4, 5, 6,
                           2, 3, 0x84, 0x8F, 0x09, 0x00, 0x3B};
        seed("gif_whole", 0x08 | 3, 2, 2, gif);
        // Drops the last four bytes, including the final 0x3B trailer.
        seed("gif_cut", 0x08 | 3, 2, 2, Bytes(gif.begin(), gif.end() - 4));
        // Both of these seeds carry a four-byte body that is no image at all, with different
        // script bits.
        seed("damaged_other", 0x08 | 0x10 | 4, 33, 7, {1, 2, 3, 4});
        seed("short_pixels", 0x20 | 4, 33, 7, {1, 2, 3, 4});
        // A 2 × 2, 24-bit image: 6 bytes per row, padded to 8.
        const Bytes bmpRow = rows(2, 2, 24, [](int y, Bytes& r) { r.insert(r.end(), {10, 20, static_cast<std::uint8_t>(y), 40, 50, 60}); });
        seed("bmp", 1, 2, 2, bmpFile(2, 2, 24, 0, {}, bmpRow));
        // A BMP is read from its own header, whatever the scripted decoder would claim.
        seed("bmp_header_claims_more", 0x08 | 1, 10000, 5001, bmpFile(2, 2, 24, 0, {}, bmpRow));
    }
    if (target == "fuzz_fit") {
        // Image data size (3 bytes), entries - 8, flags, then pixel bytes.
        struct Seed {
            const char* name;
            std::uint32_t size;
            int entries;
            std::uint8_t flags;
            Bytes pixels;
        };
        Bytes stripes, ramp;
        // 960 bytes switching between 30 and 220 every 48 bytes; `ramp` is another 960 bytes that
        // rises with i plus a per-byte step of 0, 40 or 80.
        for (int i = 0; i < 960; ++i) stripes.push_back(static_cast<std::uint8_t>(i / 48 % 2 ? 220 : 30));
        for (int i = 0; i < 3 * 320; ++i) ramp.push_back(static_cast<std::uint8_t>(i * 7 / 10 + (i % 3) * 40));
        const Seed seeds[] = {
            {"flat_smallest", 936, 1, 0, {40, 90, 200}},
            {"stripes_sample", 10286, 48, 2, stripes},
            {"ramp_fixed", 7714, 29, 4, ramp},
            {"ramp_tight", 3456, 6, 2, ramp},
            {"ramp_widest", 149760, 256, 8 | 2, ramp},
            {"stripes_kept", 10286, 48, 16, stripes},  // 48 % 40 = 8 colours kept among 40 entries
            {"ramp_kept_crowded", 7714, 16, 16 | 4, ramp},
            {"too_small", 934, 29, 0, stripes},
            {"odd", 7715, 29, 0, ramp},
            {"no_entries", 10000, 0, 2, ramp},
            {"wrong_size", 10000, 29, 1 | 2, ramp},
        };
        for (const Seed& seed : seeds) {
            // The body holds bits 8..15 of the size, then bits 16..17, then the low byte of
            // entries + 8, then the flags; for 10286 = 0x282E that is 0x28 and 0x00, with 0x2E
            // going to the option byte.
            Bytes body = {static_cast<std::uint8_t>(seed.size >> 8), static_cast<std::uint8_t>((seed.size >> 16) & 3),
                          static_cast<std::uint8_t>((seed.entries + 8) & 0xFF), seed.flags};
            body.insert(body.end(), seed.pixels.begin(), seed.pixels.end());
            write(dir / seed.name, static_cast<std::uint8_t>(seed.size), body);
        }
    }
    return 0;
}
