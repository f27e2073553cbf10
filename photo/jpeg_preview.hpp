#pragma once
// A JPEG's first look: libjpeg decodes it at 1/2, 1/4 or 1/8 of its size by scaling the DCT,
// which skips most of the work of a full decode, so a 24-megapixel photo shows in a blink.
// Colours and turn as the full decode has them; the pixels are close to, not equal to, a
// scaled full decode, so only the window's first look takes them, never a fit that is kept.

#include "flash/bytes.hpp"
#include "graphics/photo_scale.hpp"

#include <QImageIOHandler>

#include <optional>

namespace zarvelo {

struct PhotoPreview {
    Photo photo;                       // reduced, turned, in sRGB
    int fullWidth = 0, fullHeight = 0;  // the size of the full decode, turned
};

// The smallest DCT scale whose long side keeps at least `minLongSide` pixels; nothing for a
// photo too small to gain from it, a CMYK JPEG, or bytes libjpeg refuses. The caller checks
// the bytes as the photo road does first.
std::optional<PhotoPreview> decodeJpegPreview(ByteView bytes, int minLongSide, QImageIOHandler::Transformations turn);

}  // namespace zarvelo
