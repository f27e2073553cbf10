#pragma once
// Photos of any common format for the start image editor's "FOTO ANPASSEN" and
// zarvelo-cli import-image --fit: PNG, JPEG, BMP, GIF (first frame), WebP and TIFF, read by
// the toolkit's image readers, HEIC, HEIF, AVIF and JPEG XL by their libraries; the colours
// converted to sRGB, then the orientation applied. This is only the decoder;
// the limits, the checks and every refusal belong to the photo road (workspace/photo_file.hpp).

#include "flash/result.hpp"
#include "graphics/photo_scale.hpp"
#include "photo/jpeg_preview.hpp"
#include "workspace/photo_file.hpp"

#include <functional>
#include <string>

namespace zarvelo {

// The toolkit's image readers, with their console chatter kept quiet; the colour space from
// the ICC profile, the PNG gamma or the EXIF marking.
class QtPhotoDecoder final : public PhotoDecoder {
public:
    PhotoFormat format(ByteView bytes) const override;
    std::optional<PhotoSize> headerSize(ByteView bytes) const override;
    std::variant<Photo, PhotoDecodeFailure> decode(ByteView bytes) const override;
};

// The program's decoder: libheif for HEIC, HEIF and AVIF, libjxl for JPEG XL, the toolkit's
// readers for the rest.
class PhotoReaders final : public PhotoDecoder {
public:
    PhotoFormat format(ByteView bytes) const override;
    std::optional<PhotoSize> headerSize(ByteView bytes) const override;
    std::variant<Photo, PhotoDecodeFailure> decode(ByteView bytes) const override;

private:
    const PhotoDecoder& decoderFor(ByteView bytes) const;
};

// Reads and decodes a photo file through PhotoReaders; a refusal's message names
// the file. Transparency is kept in the photo's alpha bytes, so the background colour can
// change afterwards (Photo::over, scalePhoto).
Result<Photo> loadPhotoFile(const std::string& path);

// Long side a first look keeps at least: twice the unit's picture, and enough to draw.
inline constexpr int kPhotoPreviewSide = 640;

// As above; a large JPEG that passes the photo road's checks is first decoded small
// (decodeJpegPreview) and handed to `preview`, before the full decode starts.
Result<Photo> loadPhotoFile(const std::string& path, const std::function<void(PhotoPreview)>& preview);

// The open dialog's filter for photos ("Beschreibung (*.EXT ...)|*.EXT;...").
const char* photoFileFilter();

}  // namespace zarvelo
