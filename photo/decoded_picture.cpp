/*
 * Turns a decoded QImage into the program's Photo. A picture with another valid colour space is
 * converted to sRGB, then mirrored and rotated according to the reader's transformation flags,
 * then split into RGB and, when present, an alpha plane. finishedPhoto runs these steps in that
 * order.
 */
#include "photo/decoded_picture.hpp"

#include "photo/rgb_qimage.hpp"

#include <QTransform>

#include <algorithm>

namespace zarvelo {

QImage inSrgb(QImage image) {
    const QColorSpace space = image.colorSpace();
    // An image without a valid colour space is taken as already sRGB and left untouched.
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb)) return image;
    // 16 bits a channel keep the converted colours from a second rounding.
    if (image.depth() > 32) image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    else image = image.convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

QImage turned(const QImage& image, QImageIOHandler::Transformations turn) {
    if (turn == QImageIOHandler::TransformationNone) return image;
    // As the readers do it: mirror first, then a quarter turn clockwise.
    if (turn == QImageIOHandler::TransformationRotate270) return image.transformed(QTransform().rotate(270));
    QImage out = image.mirrored(turn & QImageIOHandler::TransformationMirror, turn & QImageIOHandler::TransformationFlip);
    if (turn & QImageIOHandler::TransformationRotate90) out = out.transformed(QTransform().rotate(90));
    return out;
}

Photo toPhoto(const QImage& decoded) {
    Photo photo;
    // Without alpha, the alpha plane stays empty.
    if (!decoded.hasAlphaChannel()) {
        photo.picture = toRgbImage(decoded);
        return photo;
    }
    const int w = decoded.width(), h = decoded.height();
    photo.picture = RgbImage(w, h);
    // RGBA8888 has R, G, B, A bytes in that order on every platform and is not premultiplied, so
    // the colour bytes copy straight across.
    const QImage image = decoded.convertToFormat(QImage::Format_RGBA8888);
    photo.alpha.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* line = image.constScanLine(y);
        std::uint8_t* rgb = photo.picture.rgb.data() + photo.picture.offset(0, y);
        std::uint8_t* alpha = photo.alpha.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            std::copy_n(line + 4 * x, 3, rgb + 3 * x);
            alpha[x] = line[4 * x + 3];
        }
    }
    return photo;
}

Photo finishedPhoto(QImage image, QImageIOHandler::Transformations turn) {
    return toPhoto(turned(inSrgb(std::move(image)), turn));
}

QColorSpace iccColourSpace(const QByteArray& icc) {
    // An empty profile gives a default colour space, which is not valid.
    if (icc.isEmpty()) return {};
    return QColorSpace::fromIccProfile(icc);
}

}  // namespace zarvelo
