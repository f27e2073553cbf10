#pragma once
// CMYK JPEGs (print work, some scanners). The toolkit's reader takes every one as
// Adobe-inverted, so one without the Adobe marker comes out a negative, and it ignores the
// print profile; here libjpeg gives the inks and lcms2 converts them through the file's profile.

#include "flash/bytes.hpp"
#include "workspace/photo_file.hpp"

#include <QImage>

#include <variant>

namespace zarvelo {

// The picture in sRGB; monostate for a JPEG that is not CMYK (or no JPEG), left to the reader.
// Without a usable CMYK profile the inks convert the plain way, R = (1 - C)(1 - K).
std::variant<std::monostate, QImage, PhotoDecodeFailure> decodeCmykJpeg(ByteView bytes);

}  // namespace zarvelo
