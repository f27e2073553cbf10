/*
 * Checks and decodes photo files: loadPhotoFile reads the file under a size cap and hands the
 * bytes to decodePhoto, which sends BMP to decodeBmp and every other known format to the given
 * PhotoDecoder. Before that decoder runs, cheap structural walks refuse cut or damaged JPEG and
 * GIF data and the size a header states is checked; afterwards the decoded size and buffer lengths
 * are checked again. Each refusal is a WorkspaceMessage, with the path put in front by
 * loadPhotoFile. exifMarksAdobeRgb is a separate query on JPEG bytes.
 */
#include "workspace/photo_file.hpp"

#include "graphics/photo_road.hpp"
#include "workspace/file_io.hpp"
#include "workspace/messages.hpp"
#include "workspace/picture_file.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace zarvelo {

namespace {

// Unsupported, and any value outside the enum, reach the PhotoUnsupported return after the switch.
Failure decodeFailure(PhotoDecodeFailure failure) {
    switch (failure) {
    case PhotoDecodeFailure::UnknownFormat: return Status::failure(WorkspaceMessage::PhotoUnknownFormat);
    case PhotoDecodeFailure::Damaged: return Status::failure(WorkspaceMessage::PhotoDamaged);
    case PhotoDecodeFailure::Unsupported: break;
    }
    return Status::failure(WorkspaceMessage::PhotoUnsupported);
}

}  // namespace

namespace {

// The marker structure of a JPEG, walked up to its end marker or the first byte that breaks it.
struct JpegWalk {
    bool complete = false;  // the end marker reached
    int scans = 0;
    std::size_t codedBytes = 0;  // entropy-coded data of every scan, stuffing and restarts included
    // Zero until the first frame marker whose whole segment lies inside the bytes; frameHeader is
    // then that segment's body after the length field.
    std::uint8_t frameMarker = 0;
    ByteView frameHeader;
};

bool isFrameMarker(std::uint8_t marker) {
    // Frame (SOF) markers are C0 to CF, except C4, C8 and CC, which are other segments in that
    // range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

JpegWalk walkJpeg(ByteView b) {
    JpegWalk walk;
    // The start marker itself is not checked; each segment is FF, a marker byte and a big-endian
    // length that counts its own two bytes, so the next marker lies at i + 2 + length.
    std::size_t i = 2;  // after the start marker
    while (i + 1 < b.size()) {
        if (b[i] != 0xFF) break;
        const std::uint8_t marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD9) {
            walk.complete = true;
            break;
        }
        // A segment cut before its length bytes, or a length below 2, ends the walk with complete
        // still false.
        if (i + 3 >= b.size()) break;
        const std::size_t length = (static_cast<std::size_t>(b[i + 2]) << 8) | b[i + 3];
        if (length < 2) break;
        const std::size_t body = i + 4;
        i += 2 + length;
        if (isFrameMarker(marker) && walk.frameMarker == 0 && i <= b.size()) {
            walk.frameMarker = marker;
            walk.frameHeader = b.subspan(body, length - 2);
        }
        if (marker != 0xDA) continue;
        ++walk.scans;
        // Entropy-coded data: FF 00 is a data byte, FF D0..D7 a restart; anything else ends the scan.
        const std::size_t data = i;
        while (i + 1 < b.size() && !(b[i] == 0xFF && b[i + 1] != 0x00 && (b[i + 1] < 0xD0 || b[i + 1] > 0xD7))) ++i;
        // Example: FF DA with length 8, then 10 data bytes and FF D9 adds 10 to codedBytes; the
        // next pass meets FF D9 and sets complete.
        if (i > data) walk.codedBytes += i - data;
    }
    return walk;
}

}  // namespace

bool jpegComplete(ByteView b) { return walkJpeg(b).complete; }

int jpegScanCount(ByteView b) { return walkJpeg(b).scans; }

bool jpegDataHoldsFrame(ByteView b) {
    const JpegWalk walk = walkJpeg(b);
    // Only sequential (C0, C1) and progressive (C2) frames are checked, assuming at least two or
    // one coded bits per 8x8 block; any other frame, or none, gives 0 and is passed on to the
    // decoder.
    const int bitsPerBlock = walk.frameMarker == 0xC0 || walk.frameMarker == 0xC1 ? 2 : walk.frameMarker == 0xC2 ? 1 : 0;
    ByteReader r(walk.frameHeader);
    const std::optional<std::uint32_t> precision = r.be(1), height = r.be(2), width = r.be(2), count = r.be(1);
    // A height of 0 is given later (a DNL marker); such a frame is left to the decoder.
    if (bitsPerBlock == 0 || !precision || !count || !height || !width || *height == 0) return true;
    struct Sampling {
        std::uint32_t h, v;
    };
    std::vector<Sampling> components;
    std::uint32_t hMax = 0, vMax = 0;
    for (std::uint32_t c = 0; c < *count; ++c) {
        const std::optional<std::uint32_t> id = r.be(1), hv = r.be(1), table = r.be(1);
        if (!id || !hv || !table) return true;
        // The sampling byte holds the horizontal factor in its high nibble and the vertical one in
        // its low nibble.
        const Sampling s{*hv >> 4, *hv & 15u};
        if (s.h == 0 || s.v == 0) return true;
        hMax = std::max(hMax, s.h);
        vMax = std::max(vMax, s.v);
        components.push_back(s);
    }
    auto ceilDiv = [](std::uint64_t a, std::uint64_t d) { return (a + d - 1) / d; };
    std::uint64_t blocks = 0;
    // A component covers ceil(size times its factor over the largest factor) pixels, counted in
    // 8-pixel blocks. For 32 x 16 with Y 2x2 and Cb, Cr 1x1: Y gives 4 x 2 = 8 blocks, each chroma
    // 2 x 1 = 2, so 12 blocks need at least 24 bits (3 bytes) of baseline data.
    for (const Sampling& s : components)
        blocks += ceilDiv(ceilDiv(std::uint64_t{*width} * s.h, hMax), 8) * ceilDiv(ceilDiv(std::uint64_t{*height} * s.v, vMax), 8);
    return std::uint64_t{walk.codedBytes} * 8 >= blocks * static_cast<std::uint64_t>(bitsPerBlock);
}

// Confirms that a GIF's bytes reach the end of its first picture's data blocks; the trailer and
// any later pictures are not looked at.
bool gifComplete(ByteView b) {
    ByteReader r(b);
    // Signature, version, logical screen (width, height, flags, background, aspect).
    if (!r.take(10)) return false;
    const std::optional<std::uint32_t> screenFlags = r.be(1);
    if (!screenFlags || !r.take(2)) return false;
    // A colour table is present when bit 7 of the flags is set and holds 3 * 2^(n + 1) bytes for
    // the low three bits n: flags 0x87 mean 768 bytes.
    auto colourTable = [&r](std::uint32_t flags) { return (flags & 0x80u) == 0 || r.take(3u << ((flags & 7u) + 1)).has_value(); };
    // Sub-blocks are a length byte and that many bytes, ended by a zero length; running out of
    // bytes first counts as cut.
    auto subBlocks = [&r] {
        while (const std::optional<std::uint32_t> n = r.be(1)) {
            if (*n == 0) return true;
            if (!r.take(*n)) return false;
        }
        return false;
    };
    if (!colourTable(*screenFlags)) return false;
    while (const std::optional<std::uint32_t> introducer = r.be(1)) {
        if (*introducer == 0x21) {  // extension: label, then its blocks
            if (!r.take(1) || !subBlocks()) return false;
        } else if (*introducer == 0x2C) {  // picture: position and size, flags, table, code size, data
            if (!r.take(8)) return false;
            const std::optional<std::uint32_t> flags = r.be(1);
            return flags && colourTable(*flags) && r.take(1) && subBlocks();
        } else {
            return false;  // the trailer or damage before any picture
        }
    }
    return false;
}

namespace {

// One IFD entry's value as a number (SHORT or LONG), or its first four bytes as text.
struct TiffReader {
    ByteView tiff;
    bool little;
    std::optional<std::uint32_t> at(std::size_t offset, std::size_t n) const {
        ByteReader r(tiff);
        if (!r.seek(offset)) return std::nullopt;
        return little ? r.le(n) : r.be(n);
    }
    // The entry `tag` of the IFD at `ifd`: its type and the offset of its value field.
    std::optional<std::pair<std::uint32_t, std::size_t>> entry(std::size_t ifd, std::uint16_t tag) const {
        const std::optional<std::uint32_t> count = at(ifd, 2);
        if (!count) return std::nullopt;
        for (std::uint32_t i = 0; i < *count; ++i) {
            // An IFD is a 2-byte entry count and 12-byte entries: tag, type, count, then the
            // 4-byte value field at e + 8.
            const std::size_t e = ifd + 2 + 12 * static_cast<std::size_t>(i);
            const std::optional<std::uint32_t> t = at(e, 2), type = at(e + 2, 2);
            if (!t || !type) return std::nullopt;
            if (*t == tag) return std::pair{*type, e + 8};
        }
        return std::nullopt;
    }
    std::optional<std::uint32_t> number(std::size_t ifd, std::uint16_t tag) const {
        const auto e = entry(ifd, tag);
        if (!e) return std::nullopt;
        // Type 3 (SHORT) reads two bytes of the value field, any other type four.
        return at(e->second, e->first == 3 ? 2 : 4);
    }
};

// The TIFF block of the JPEG's EXIF segment.
std::optional<ByteView> exifTiff(ByteView jpeg) {
    ByteReader r(jpeg);
    if (r.be(2) != 0xFFD8u) return std::nullopt;
    while (const std::optional<std::uint32_t> marker = r.be(2)) {
        // Segments are walked up to the first scan or end marker; a pair not starting with FF, or
        // a length below 2 or past the end, gives nothing.
        if ((*marker & 0xFF00u) != 0xFF00u || *marker == 0xFFDAu || *marker == 0xFFD9u) return std::nullopt;
        const std::optional<std::uint32_t> length = r.be(2);
        if (!length || *length < 2) return std::nullopt;
        const std::optional<ByteView> body = r.take(*length - 2);
        if (!body) return std::nullopt;
        static constexpr std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
        // A body longer than 14 bytes leaves at least nine after the six-byte prefix, enough for
        // the byte-order mark and the IFD0 offset read at 4.
        if (*marker == 0xFFE1u && body->size() > 14 && std::equal(kExif, kExif + 6, body->begin())) return body->subspan(6);
    }
    return std::nullopt;
}

}  // namespace

bool exifMarksAdobeRgb(ByteView jpeg) {
    const std::optional<ByteView> tiff = exifTiff(jpeg);
    if (!tiff) return false;
    const TiffReader t{*tiff, (*tiff)[0] == 'I'};
    const std::optional<std::uint32_t> ifd0 = t.at(4, 4);
    if (!ifd0) return false;
    // 0x8769 points from IFD0 to the EXIF IFD; there a colour space (0xA001) of 2 counts as the
    // mark, and 0xFFFF sends the check on to the IFD that 0xA005 points to.
    const std::optional<std::uint32_t> exifIfd = t.number(*ifd0, 0x8769);
    if (!exifIfd) return false;
    const std::optional<std::uint32_t> colourSpace = t.number(*exifIfd, 0xA001);
    if (colourSpace == 2u) return true;
    if (colourSpace != 0xFFFFu) return false;
    const std::optional<std::uint32_t> interop = t.number(*exifIfd, 0xA005);
    if (!interop) return false;
    const auto index = t.entry(*interop, 0x0001);  // ASCII, 4 bytes: in the value field itself
    if (!index) return false;
    // ASCII bytes keep their file order, so they are read big-endian whatever the TIFF's order,
    // and the first three must be R03.
    const std::optional<std::uint32_t> text = TiffReader{*tiff, false}.at(index->second, 3);
    return text == ((std::uint32_t('R') << 16) | (std::uint32_t('0') << 8) | std::uint32_t('3'));
}

// Refusals come in a fixed order: empty, unknown format, then for JPEG the cut and scan-count
// checks, the size the header states and the coded-data floor, then GIF completeness; only then
// does the decoder run.
Result<Photo> decodePhoto(ByteView bytes, const PhotoDecoder& decoder) {
    if (bytes.empty()) return Status::failure(WorkspaceMessage::PhotoFileEmpty);
    const PhotoFormat format = decoder.format(bytes);
    if (format == PhotoFormat::Unknown) return Status::failure(WorkspaceMessage::PhotoUnknownFormat);
    // Our own BMP decoder keeps exact 16-bit colours and refuses cut files, as "BILD-DATEI LADEN" does.
    if (format == PhotoFormat::Bmp) {
        Result<RgbImage> bmp = decodeBmp(bytes);
        if (!bmp.ok()) return bmp.error();
        Photo photo;
        photo.picture = std::move(bmp).value();
        return photo;
    }
    if (format == PhotoFormat::Jpeg && !jpegComplete(bytes)) return Status::failure(WorkspaceMessage::PhotoDamaged);
    if (format == PhotoFormat::Jpeg && jpegScanCount(bytes) > kMaxJpegScans)
        return Status::failure(WorkspaceMessage::PhotoTooManyScans, kMaxJpegScans);
    // A header size lets an oversized picture be refused before decoding; without one only the
    // check after decoding applies.
    if (const std::optional<PhotoSize> size = decoder.headerSize(bytes))
        if (Status s = checkPhotoSize(size->width, size->height); !s.ok()) return s.error();
    if (format == PhotoFormat::Jpeg && !jpegDataHoldsFrame(bytes)) return Status::failure(WorkspaceMessage::PhotoDamaged);
    if (format == PhotoFormat::Gif && !gifComplete(bytes)) return Status::failure(WorkspaceMessage::PhotoDamaged);
    std::variant<Photo, PhotoDecodeFailure> decoded = decoder.decode(bytes);
    if (const auto* failure = std::get_if<PhotoDecodeFailure>(&decoded)) return decodeFailure(*failure);
    Photo photo = std::get<Photo>(std::move(decoded));
    if (Status s = checkPhotoSize(photo.picture.width, photo.picture.height); !s.ok()) return s.error();
    // A decoder that breaks its word on the sizes gets no further than here.
    const auto pixels = static_cast<std::size_t>(photo.picture.width) * static_cast<std::size_t>(photo.picture.height);
    // RGB data take three bytes per pixel and alpha one; any other length is reported as damaged
    // data.
    if (photo.picture.rgb.size() != 3 * pixels || (photo.hasAlpha() && photo.alpha.size() != pixels))
        return Status::failure(WorkspaceMessage::PhotoDamaged);
    dropOpaqueAlpha(photo);
    return photo;
}

Result<Photo> loadPhotoFile(const std::string& path, const PhotoDecoder& decoder) {
    auto refused = [&](Message reason) {
        return Status::failure(WorkspaceMessage::PictureFileUnreadable, path, std::move(reason));
    };
    std::error_code ec;
    // The error_code form of exists returns false instead of throwing when the path cannot be
    // examined, so such a path is reported as missing.
    if (!std::filesystem::exists(path, ec)) return refused(WorkspaceMessage::PhotoFileMissing);
    const Result<Bytes> file = readWholeFile(path, kMaxPhotoFileSize, Message(WorkspaceMessage::PhotoFileTooLarge));
    if (!file.ok()) return refused(*file.what());
    Result<Photo> decoded = decodePhoto(file.value(), decoder);
    if (!decoded.ok()) return refused(*decoded.what());
    return decoded;
}

}  // namespace zarvelo
