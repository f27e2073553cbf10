#pragma once
// The last steps every decoder of the front end shares: the picture's colours into sRGB, then
// its turn, then the core's Photo. The order matters: Qt forgets an image's colour space when
// it turns it, so a turn first would leave the colours unconverted.

#include "graphics/photo_scale.hpp"

#include <QColorSpace>
#include <QImage>
#include <QImageIOHandler>

namespace zarvelo {

// `image` in sRGB; an image without a usable colour space counts as sRGB already.
QImage inSrgb(QImage image);

// `image` turned and mirrored as `turn` says (the EXIF orientation's meaning).
QImage turned(const QImage& image, QImageIOHandler::Transformations turn);

// The pixels, and every alpha byte when the picture has an alpha channel.
Photo toPhoto(const QImage& decoded);

// inSrgb, turned, toPhoto.
Photo finishedPhoto(QImage image, QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone);

// An ICC profile's colour space, or an invalid one for a profile Qt cannot use.
QColorSpace iccColourSpace(const QByteArray& icc);

}  // namespace zarvelo
