#pragma once
// JPEG XL through libjxl, turned as its orientation says and with its colour encoding or ICC
// profile converted to sRGB. An animation gives its first frame.

#include "workspace/photo_file.hpp"

namespace zarvelo {

class JxlPhotoDecoder final : public PhotoDecoder {
public:
    PhotoFormat format(ByteView bytes) const override;
    std::optional<PhotoSize> headerSize(ByteView bytes) const override;
    std::variant<Photo, PhotoDecodeFailure> decode(ByteView bytes) const override;
};

}  // namespace zarvelo
