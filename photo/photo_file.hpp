#pragma once
// Photos of any common format for the start image editor's "FOTO ANPASSEN" and
// zarvelo-cli import-image --fit: PNG, JPEG, BMP, GIF (first frame), WebP and TIFF, read by
// the toolkit's image readers with the EXIF orientation applied. This is only the decoder;
// the limits, the checks and every refusal belong to the photo road (workspace/photo_file.hpp).

#include "flash/result.hpp"
#include "graphics/photo_scale.hpp"
#include "workspace/photo_file.hpp"

#include <string>

namespace zarvelo {

// The toolkit's image readers, with their console chatter kept quiet.
class QtPhotoDecoder final : public PhotoDecoder {
public:
    PhotoFormat format(ByteView bytes) const override;
    std::optional<PhotoSize> headerSize(ByteView bytes) const override;
    std::variant<Photo, PhotoDecodeFailure> decode(ByteView bytes) const override;
};

// Reads and decodes a photo file through the toolkit's readers; a refusal's message names
// the file. Transparency is kept in the photo's alpha bytes, so the background colour can
// change afterwards (Photo::over, scalePhoto).
Result<Photo> loadPhotoFile(const std::string& path);

// The open dialog's filter for photos ("Beschreibung (*.EXT ...)|*.EXT;...").
const char* photoFileFilter();

}  // namespace zarvelo
