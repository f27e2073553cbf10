#include "workspace/photo_file.hpp"

#include "graphics/photo_road.hpp"
#include "workspace/file_io.hpp"
#include "workspace/messages.hpp"
#include "workspace/picture_file.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <system_error>

namespace zarvelo {

namespace {

Failure decodeFailure(PhotoDecodeFailure failure) {
    switch (failure) {
    case PhotoDecodeFailure::UnknownFormat: return Status::failure(WorkspaceMessage::PhotoUnknownFormat);
    case PhotoDecodeFailure::Damaged: return Status::failure(WorkspaceMessage::PhotoDamaged);
    case PhotoDecodeFailure::Unsupported: break;
    }
    return Status::failure(WorkspaceMessage::PhotoUnsupported);
}

}  // namespace

bool jpegComplete(ByteView b) {
    std::size_t i = 2;  // after the start marker
    while (i + 1 < b.size()) {
        if (b[i] != 0xFF) return false;
        const std::uint8_t marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD9) return true;
        if (i + 3 >= b.size()) return false;
        const std::size_t length = (static_cast<std::size_t>(b[i + 2]) << 8) | b[i + 3];
        if (length < 2) return false;
        i += 2 + length;
        if (marker != 0xDA) continue;
        // Entropy-coded data: FF 00 is a data byte, FF D0..D7 a restart; anything else ends the scan.
        while (i + 1 < b.size() && !(b[i] == 0xFF && b[i + 1] != 0x00 && (b[i + 1] < 0xD0 || b[i + 1] > 0xD7))) ++i;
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
        return at(e->second, e->first == 3 ? 2 : 4);
    }
};

// The TIFF block of the JPEG's EXIF segment.
std::optional<ByteView> exifTiff(ByteView jpeg) {
    ByteReader r(jpeg);
    if (r.be(2) != 0xFFD8u) return std::nullopt;
    while (const std::optional<std::uint32_t> marker = r.be(2)) {
        if ((*marker & 0xFF00u) != 0xFF00u || *marker == 0xFFDAu || *marker == 0xFFD9u) return std::nullopt;
        const std::optional<std::uint32_t> length = r.be(2);
        if (!length || *length < 2) return std::nullopt;
        const std::optional<ByteView> body = r.take(*length - 2);
        if (!body) return std::nullopt;
        static constexpr std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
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
    const std::optional<std::uint32_t> exifIfd = t.number(*ifd0, 0x8769);
    if (!exifIfd) return false;
    const std::optional<std::uint32_t> colourSpace = t.number(*exifIfd, 0xA001);
    if (colourSpace == 2u) return true;
    if (colourSpace != 0xFFFFu) return false;
    const std::optional<std::uint32_t> interop = t.number(*exifIfd, 0xA005);
    if (!interop) return false;
    const auto index = t.entry(*interop, 0x0001);  // ASCII, 4 bytes: in the value field itself
    if (!index) return false;
    const std::optional<std::uint32_t> text = TiffReader{*tiff, false}.at(index->second, 3);
    return text == ((std::uint32_t('R') << 16) | (std::uint32_t('0') << 8) | std::uint32_t('3'));
}

int jpegScanCount(ByteView b) {
    int scans = 0;
    std::size_t i = 2;
    while (i + 3 < b.size() && b[i] == 0xFF) {
        const std::uint8_t marker = b[i + 1];
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker == 0xD9) break;
        const std::size_t length = (static_cast<std::size_t>(b[i + 2]) << 8) | b[i + 3];
        if (length < 2) break;
        i += 2 + length;
        if (marker != 0xDA) continue;
        ++scans;
        while (i + 1 < b.size() && !(b[i] == 0xFF && b[i + 1] != 0x00 && (b[i + 1] < 0xD0 || b[i + 1] > 0xD7))) ++i;
    }
    return scans;
}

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
    if (const std::optional<PhotoSize> size = decoder.headerSize(bytes))
        if (Status s = checkPhotoSize(size->width, size->height); !s.ok()) return s.error();
    std::variant<Photo, PhotoDecodeFailure> decoded = decoder.decode(bytes);
    if (const auto* failure = std::get_if<PhotoDecodeFailure>(&decoded)) return decodeFailure(*failure);
    Photo photo = std::get<Photo>(std::move(decoded));
    if (Status s = checkPhotoSize(photo.picture.width, photo.picture.height); !s.ok()) return s.error();
    // A decoder that breaks its word on the sizes gets no further than here.
    const auto pixels = static_cast<std::size_t>(photo.picture.width) * static_cast<std::size_t>(photo.picture.height);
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
    if (!std::filesystem::exists(path, ec)) return refused(WorkspaceMessage::PhotoFileMissing);
    const Result<Bytes> file = readWholeFile(path, kMaxPhotoFileSize, Message(WorkspaceMessage::PhotoFileTooLarge));
    if (!file.ok()) return refused(*file.what());
    Result<Photo> decoded = decodePhoto(file.value(), decoder);
    if (!decoded.ok()) return refused(*decoded.what());
    return decoded;
}

}  // namespace zarvelo
