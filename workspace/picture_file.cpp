/*
 * Turns BMP bytes into an RgbImage with rows top-down, and writes a picture back out as a 24-bit
 * bottom-up BMP. decodeBmp checks the "BM" signature, readHeader parses the file and information
 * header into a Header, and a Decoder built on that Header checks the sizes and formats, reads the
 * palette, and fills an RgbImage from plain or run-length coded rows. bmpSize needs only
 * readHeader, and loadPictureFile adds the file read and the file name to each refusal.
 * encodeBmp24 writes the 54-byte header and padded rows that decodeBmp reads back.
 */
#include "workspace/picture_file.hpp"

#include "workspace/file_io.hpp"
#include "workspace/messages.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

namespace zarvelo {

namespace {

constexpr WorkspaceMessage kBmpDamagedHeader = WorkspaceMessage::BmpDamagedHeader,
                           kBmpTruncated = WorkspaceMessage::BmpTruncated,
                           kBmpUnsupported = WorkspaceMessage::BmpUnsupported;

// The BMP compression codes that the Decoder accepts; any other code is refused as unsupported.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

Failure refused(WorkspaceMessage message) { return Status::failure(message); }

// One colour field of a 16- or 32-bit pixel, widened to 8 bits by repeating its bits.
struct Field {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // Finds the field's position and width from its mask. For 0xF800, shift is 11 and bits is 5,
    // and 0xF800 >> 11 = 0x1F equals (1 << 5) - 1, so it is accepted. For 0x0F0F, shift is 0 and
    // bits is 8, but 0x0F0F is not 0xFF, so it gives nullopt. A zero mask gives a field that
    // always reads 0.
    static std::optional<Field> of(std::uint32_t mask) {
        Field f;
        f.mask = mask;
        if (mask == 0) return f;
        f.shift = std::countr_zero(mask);
        f.bits = std::popcount(mask);
        if ((mask >> f.shift) != (f.bits == 32 ? 0xFFFFFFFFu : (1u << f.bits) - 1)) return std::nullopt;  // not contiguous
        return f;
    }
    // Fields wider than 8 bits keep their top 8 bits. Narrower ones repeat their bits until 8 are
    // filled. A 5-bit value 0x10 becomes 0x210 after two rounds (10 bits), and 0x210 >> 2 = 0x84.
    // A full 0x1F gives 0xFF.
    std::uint8_t operator()(std::uint32_t pixel) const {
        if (bits == 0) return 0;
        const std::uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
        std::uint32_t out = 0;
        int filled = 0;
        while (filled < 8) {
            out = (out << bits) | v;
            filled += bits;
        }
        return static_cast<std::uint8_t>(out >> (filled - 8));
    }
};

// The parsed file and information header. paletteOffset and paletteEntrySize say where the colour
// table starts and how wide each entry is (3 bytes for OS/2, 4 otherwise).
struct Header {
    std::uint32_t dataOffset = 0;
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: rows top-down
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t masks[3] = {0, 0, 0};
    bool hasMasks = false;
    std::size_t paletteOffset = 0;
    std::size_t paletteEntrySize = 4;
};

// Reinterprets the 32 bits as signed, so a stored height like 0xFFFFFF00 reads as -256, which
// means a top-down picture.
std::optional<std::int32_t> signed32(std::optional<std::uint32_t> v) {
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

// Reads file and information header.
Result<Header> readHeader(ByteReader& r) {
    const Failure damaged = refused(kBmpDamagedHeader);
    Header h;
    // Skips the signature, file size and reserved fields to reach the data offset at byte 10.
    if (!r.skip(10)) return damaged;
    const auto offset = r.le(4), size = r.le(4);
    if (!offset || !size) return damaged;
    h.dataOffset = *offset;
    h.headerSize = *size;
    if (h.headerSize == 12) {  // OS/2 core header
        const auto w = r.le(2), hh = r.le(2), planes = r.le(2), bits = r.le(2);
        if (!w || !hh || !planes || !bits) return damaged;
        h.width = *w;
        // The OS/2 height is signed 16-bit, so it can also be negative; the width stays unsigned.
        h.height = static_cast<std::int16_t>(*hh);
        h.bitCount = *bits;
        h.paletteEntrySize = 3;
    } else if (h.headerSize >= 40 && h.headerSize <= 124 && h.headerSize != 64) {
        const auto w = signed32(r.le(4)), hh = signed32(r.le(4));
        const auto planes = r.le(2), bits = r.le(2), compression = r.le(4), imageSize = r.le(4);
        if (!w || !hh || !planes || !bits || !compression || !imageSize || !r.skip(8)) return damaged;
        const auto used = r.le(4);
        if (!used || !r.skip(4)) return damaged;
        h.width = *w;
        h.height = *hh;
        h.bitCount = *bits;
        h.compression = *compression;
        h.imageSize = *imageSize;
        h.coloursUsed = *used;
        if (h.compression == kBitfields) {
            // The masks are part of the larger headers, and follow the 40-byte one.
            if (h.headerSize < 52 && !r.seek(14 + 40)) return damaged;
            for (auto& m : h.masks) {
                const auto v = r.le(4);
                if (!v) return damaged;
                m = *v;
            }
            h.hasMasks = true;
        }
    } else {
        return refused(kBmpUnsupported);
    }
    // With masks after a 40-byte header, the palette starts at 14 + 40 + 12 = 66; with an OS/2
    // header it starts at 26.
    h.paletteOffset = 14 + h.headerSize + (h.hasMasks && h.headerSize < 52 ? 12 : 0);
    return h;
}

// Checks the Header against the bytes and decodes the pixels in run(). h_ refers to the caller's
// Header, so the Header must outlive the Decoder; decodeBmp keeps it alive for the whole run()
// call.
class Decoder {
public:
    Decoder(ByteView bytes, const Header& h) : bytes_(bytes), h_(h) {}

    Result<RgbImage> run() {
        const std::uint32_t bits = h_.bitCount;
        const bool indexed = bits == 1 || bits == 4 || bits == 8;
        const bool rle = h_.compression == kRle8 || h_.compression == kRle4;
        // Width and height come first, because every later step divides by them or loops over
        // them.
        if (h_.width <= 0 || h_.height == 0) return refused(kBmpDamagedHeader);
        if (!(indexed || bits == 16 || bits == 24 || bits == 32)) return refused(kBmpUnsupported);
        switch (h_.compression) {
            case kRgb: break;
            case kRle8: if (bits != 8) return refused(kBmpUnsupported); break;
            case kRle4: if (bits != 4) return refused(kBmpUnsupported); break;
            case kBitfields: if (bits != 16 && bits != 32) return refused(kBmpUnsupported); break;
            default: return refused(kBmpUnsupported);
        }
        const bool topDown = h_.height < 0;
        // A negative height with RLE is refused rather than decoded.
        if (rle && topDown) return refused(kBmpUnsupported);
        width_ = static_cast<std::size_t>(h_.width);
        height_ = static_cast<std::size_t>(topDown ? -h_.height : h_.height);
        // Each side is checked alone before the product, so the product is only formed from
        // bounded sides.
        if (width_ > kMaxPicturePixels || height_ > kMaxPicturePixels || width_ * height_ > kMaxPicturePixels)
            return refused(WorkspaceMessage::PictureTooLarge);
        if (indexed && !readPalette()) return refused(kBmpTruncated);
        // Guarantees that bytes_.size() - dataOffset below cannot wrap around.
        if (h_.dataOffset > bytes_.size()) return refused(kBmpTruncated);
        // Only RLE data is held to the header's image size; plain rows are checked by their stride
        // in decodePlain.
        if (h_.imageSize > 0 && rle && h_.imageSize > bytes_.size() - h_.dataOffset) return refused(kBmpTruncated);

        // Every pixel starts as palette entry 0 (black without a palette). Pixels that RLE skips
        // or never reaches keep this colour.
        out_ = RgbImage(static_cast<int>(width_), static_cast<int>(height_), colour(0));
        Status decoded = rle ? decodeRle(h_.compression == kRle4) : decodePlain(topDown);
        if (!decoded.ok()) return decoded.error();
        return std::move(out_);
    }

private:
    ByteView bytes_;
    const Header& h_;
    std::size_t width_ = 0, height_ = 0;
    std::vector<Rgb> palette_;
    RgbImage out_;

    // Indices beyond the colour table show black.
    Rgb colour(std::size_t index) const { return index < palette_.size() ? palette_[index] : Rgb{0, 0, 0}; }

    bool readPalette() {
        // n starts at 2, 16 or 256 entries and shrinks to a smaller non-zero colour count. It then
        // shrinks to what fits before the pixel data: with an offset of 118, a palette at 54 and
        // 4-byte entries, at most 16 entries are read.
        std::size_t n = std::size_t{1} << h_.bitCount;
        if (h_.coloursUsed > 0 && h_.coloursUsed < n) n = h_.coloursUsed;
        // Writers that leave the count at 0 often store only the colours they use: the
        // table then ends where the pixel data begins.
        if (h_.dataOffset >= h_.paletteOffset) n = std::min(n, (h_.dataOffset - h_.paletteOffset) / h_.paletteEntrySize);
        ByteReader r(bytes_);
        if (!r.seek(h_.paletteOffset)) return false;
        for (std::size_t i = 0; i < n; ++i) {
            const auto entry = r.take(h_.paletteEntrySize);
            if (!entry) return false;
            palette_.push_back({(*entry)[2], (*entry)[1], (*entry)[0]});
        }
        return true;
    }

    // y counted from the top of the picture.
    void put(std::size_t x, std::size_t y, Rgb c) { out_.set(static_cast<int>(x), static_cast<int>(y), c); }

    Status decodePlain(bool topDown) {
        const std::size_t bits = h_.bitCount;
        // Rows are padded to 4 bytes. Width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes;
        // width 5 at 1 bit gives 4 bytes.
        const std::size_t stride = (width_ * bits + 31) / 32 * 4;
        // Refuses a file whose data cannot hold height_ full rows. height_ is at least 1 here, so
        // the division is defined.
        if (stride > (bytes_.size() - h_.dataOffset) / height_) return refused(kBmpTruncated);

        std::optional<Field> red, green, blue;
        if (bits == 16 || bits == 32) {
            // Without masks, 16 bits means 5-5-5 and 32 bits means 8-8-8 in the low three bytes.
            // Masks from the header replace both defaults.
            std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
            if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
            if (h_.hasMasks) std::copy(std::begin(h_.masks), std::end(h_.masks), masks);
            red = Field::of(masks[0]);
            green = Field::of(masks[1]);
            blue = Field::of(masks[2]);
            if (!red || !green || !blue) return refused(kBmpUnsupported);
        }
        for (std::size_t row = 0; row < height_; ++row) {
            const std::uint8_t* line = bytes_.data() + h_.dataOffset + row * stride;
            const std::size_t y = topDown ? row : height_ - 1 - row;
            for (std::size_t x = 0; x < width_; ++x) {
                switch (bits) {
                    // Bit 7 of each byte is the leftmost pixel.
                    case 1: put(x, y, colour((line[x / 8] >> (7 - x % 8)) & 1)); break;
                    // The high nibble is the left pixel of each pair.
                    case 4: put(x, y, colour((line[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F)); break;
                    case 8: put(x, y, colour(line[x])); break;
                    // The bytes are stored as blue, green, red.
                    case 24: put(x, y, {line[3 * x + 2], line[3 * x + 1], line[3 * x]}); break;
                    case 16: {
                        // Pixels are little-endian, as in the 32-bit case below.
                        const std::uint32_t p = line[2 * x] | (std::uint32_t{line[2 * x + 1]} << 8);
                        put(x, y, {(*red)(p), (*green)(p), (*blue)(p)});
                        break;
                    }
                    default: {
                        const std::uint8_t* q = line + 4 * x;
                        const std::uint32_t p = q[0] | (std::uint32_t{q[1]} << 8) | (std::uint32_t{q[2]} << 16) |
                                                (std::uint32_t{q[3]} << 24);
                        put(x, y, {(*red)(p), (*green)(p), (*blue)(p)});
                    }
                }
            }
        }
        return {};
    }

    // Run-length coded rows, bottom-up. The code must reach its end marker or fill the
    // whole picture; a code that breaks off earlier is a truncated file.
    Status decodeRle(bool nibbles) {
        // Reads pairs from the pixel data offset onward.
        ByteReader r(bytes_, h_.dataOffset);
        std::size_t x = 0, row = 0;  // row counted from the bottom
        // Pixels outside the picture are dropped, but x still advances, so a run that is too long
        // cannot write past the edge.
        auto plot = [&](std::size_t index) {
            if (x < width_ && row < height_) put(x, height_ - 1 - row, colour(index));
            ++x;
        };
        // Filling every row without an end marker also counts as success.
        while (row < height_) {
            const auto count = r.u8(), value = r.u8();
            if (!count || !value) return refused(kBmpTruncated);
            if (*count > 0) {
                for (unsigned i = 0; i < *count; ++i)
                    plot(nibbles ? (i % 2 ? *value & 0x0F : *value >> 4) : *value);
                continue;
            }
            switch (*value) {
                case 0: x = 0; ++row; break;  // end of line
                // An early end marker is accepted; the rows not yet reached keep colour(0).
                case 1: return {};            // end of picture
                // A delta moves right by dx and down the picture by dy rows, which raises row
                // because rows count from the bottom.
                case 2: {
                    const auto dx = r.u8(), dy = r.u8();
                    if (!dx || !dy) return refused(kBmpTruncated);
                    x += *dx;
                    row += *dy;
                    break;
                }
                default: {
                    const std::size_t n = *value;
                    const std::size_t size = nibbles ? (n + 1) / 2 : n;
                    // Absolute runs are padded to an even byte count. Five 4-bit pixels need 3
                    // bytes, and 4 are taken.
                    const auto data = r.take(size + size % 2);  // padded to a word
                    if (!data) return refused(kBmpTruncated);
                    for (std::size_t i = 0; i < n; ++i)
                        plot(nibbles ? (i % 2 ? (*data)[i / 2] & 0x0F : (*data)[i / 2] >> 4) : (*data)[i]);
                }
            }
        }
        return {};
    }
};

// Appends the lowest n bytes of v, least significant first.
void putLE(Bytes& out, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

// The signature is checked before any header field is read. Header and pixel refusals pass through
// unchanged.
Result<RgbImage> decodeBmp(ByteView bytes) {
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return refused(WorkspaceMessage::NotBmp);
    ByteReader r(bytes);
    const Result<Header> header = readHeader(r);
    if (!header.ok()) return header.error();
    return Decoder(bytes, header.value()).run();
}

// Parses only the header, so no pixel-data check applies; the sign of the height is dropped. Sizes
// of zero or above INT32_MAX give none.
std::optional<BmpSize> bmpSize(ByteView bytes) {
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    ByteReader r(bytes);
    const Result<Header> header = readHeader(r);
    if (!header.ok()) return std::nullopt;
    const std::int64_t w = header->width, h = header->height < 0 ? -header->height : header->height;
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
    return BmpSize{static_cast<int>(w), static_cast<int>(h)};
}

// Both the read failure and the decode failure are rewrapped as PictureFileUnreadable with the
// path and the inner reason text.
Result<RgbImage> loadPictureFile(const std::string& path) {
    const Result<Bytes> file = readWholeFile(path, kMaxPictureFileSize, Message(WorkspaceMessage::PictureTooLarge));
    if (!file.ok()) return Status::failure(WorkspaceMessage::PictureFileUnreadable, path, *file.what());
    Result<RgbImage> loaded = decodeBmp(file.value());
    if (!loaded.ok()) return Status::failure(WorkspaceMessage::PictureFileUnreadable, path, *loaded.what());
    return loaded;
}

Bytes encodeBmp24(const RgbImage& picture) {
    const auto w = static_cast<std::size_t>(picture.width), h = static_cast<std::size_t>(picture.height);
    // Width 5 gives 15 bytes of pixels, padded to 16.
    const std::size_t stride = (w * 3 + 3) / 4 * 4;
    const std::size_t dataSize = stride * h;
    Bytes out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    putLE(out, static_cast<std::uint32_t>(54 + dataSize), 4);
    putLE(out, 0, 4);
    // Pixels start right after the 14-byte file header and the 40-byte information header.
    putLE(out, 54, 4);
    putLE(out, 40, 4);
    putLE(out, static_cast<std::uint32_t>(w), 4);
    putLE(out, static_cast<std::uint32_t>(h), 4);
    putLE(out, 1, 2);
    putLE(out, 24, 2);
    putLE(out, kRgb, 4);
    putLE(out, static_cast<std::uint32_t>(dataSize), 4);
    putLE(out, 2835, 4);  // 72 dpi
    putLE(out, 2835, 4);
    // A colour count of 0 (the same for important colours): a 24-bit file has no palette.
    putLE(out, 0, 4);
    putLE(out, 0, 4);
    // Counts row down from h - 1 to 0, so the bottom row is written first, as a positive height
    // requires.
    for (std::size_t row = h; row-- > 0;) {
        for (std::size_t x = 0; x < w; ++x) {
            const Rgb c = picture.at(static_cast<int>(x), static_cast<int>(row));
            out.insert(out.end(), {c.b, c.g, c.r});
        }
        // Zero bytes up to the stride that decodePlain expects.
        out.insert(out.end(), stride - w * 3, 0);
    }
    return out;
}

Status writeBmpFile(const std::string& path, const RgbImage& picture) {
    return writeFileAtomically(path, encodeBmp24(picture));
}

}  // namespace zarvelo
