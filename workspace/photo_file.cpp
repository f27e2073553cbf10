#include "workspace/photo_file.hpp"

#include "graphics/photo_road.hpp"
#include "workspace/file_io.hpp"
#include "workspace/messages.hpp"
#include "workspace/picture_file.hpp"

#include <filesystem>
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
