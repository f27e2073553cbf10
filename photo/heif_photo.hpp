#pragma once
// HEIC/HEIF (phones) and AVIF through libheif, turned as the file's irot/imir say and with
// its colour profile (ICC or nclx) converted to sRGB.

#include "workspace/photo_file.hpp"

namespace zarvelo {

class HeifPhotoDecoder final : public PhotoDecoder {
public:
    PhotoFormat format(ByteView bytes) const override;
    std::optional<PhotoSize> headerSize(ByteView bytes) const override;
    std::variant<Photo, PhotoDecodeFailure> decode(ByteView bytes) const override;
};

}  // namespace zarvelo
