/*
 * Decodes a JPEG at a reduced DCT scale with libjpeg for a first look. After the start marker is
 * checked and the header read, it picks the coarsest scale that still meets minLongSide and keeps
 * any ICC profile. It decodes straight into an RGB888 QImage and hands that, with its colour space
 * and turn, to finishedPhoto, recording the full size after the turn. Any libjpeg error jumps back
 * to the setjmp and gives nothing.
 */
#include "photo/jpeg_preview.hpp"

#include "photo/decoded_picture.hpp"
#include "photo/jpeg_reader.hpp"
#include "workspace/photo_file.hpp"

#include <QByteArray>
#include <QColorSpace>
#include <QImage>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace zarvelo {

std::optional<PhotoPreview> decodeJpegPreview(ByteView bytes, int minLongSide, QImageIOHandler::Transformations turn) {
    // FF D8 is the JPEG start-of-image marker.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    JpegReader d;
    // What lives across a jump back to setjmp is declared before it.
    QByteArray icc;
    QImage image;
    if (setjmp(d.error.jump)) return std::nullopt;
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // ICC profiles travel in APP2 markers, which must be saved before jpeg_read_header so that
    // jpeg_read_icc_profile can find them.
    jpeg_save_markers(&d.info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&d.info, TRUE);
    if (d.info.jpeg_color_space != JCS_YCbCr && d.info.jpeg_color_space != JCS_GRAYSCALE && d.info.jpeg_color_space != JCS_RGB)
        return std::nullopt;
    const unsigned longSide = std::max(d.info.image_width, d.info.image_height);
    unsigned denom = 8;
    while (denom > 1 && (longSide + denom - 1) / denom < static_cast<unsigned>(minLongSide)) denom /= 2;
    if (denom == 1) return std::nullopt;
    JOCTET* profile = nullptr;
    unsigned int profileSize = 0;
    if (jpeg_read_icc_profile(&d.info, &profile, &profileSize) && profile) {
        icc = QByteArray(reinterpret_cast<const char*>(profile), static_cast<qsizetype>(profileSize));
        std::free(profile);
    }
    d.info.scale_num = 1;
    d.info.scale_denom = denom;
    d.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.info);
    image = QImage(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height), QImage::Format_RGB888);
    if (image.isNull()) return std::nullopt;
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW rows[] = {image.scanLine(static_cast<int>(d.info.output_scanline))};
        jpeg_read_scanlines(&d.info, rows, 1);
    }
    jpeg_finish_decompress(&d.info);
    // An early end of data is only warned about, and the missing rows are filled in, so no preview
    // is made from it.
    if (d.error.dataRanOut) return std::nullopt;
    // The colour space as the full decode takes it: the profile, else the EXIF marking.
    QColorSpace space = iccColourSpace(icc);
    if (!space.isValid() && exifMarksAdobeRgb(bytes)) space = QColorSpace(QColorSpace::AdobeRgb);
    if (space.isValid()) image.setColorSpace(space);
    PhotoPreview preview;
    // A 90-degree turn swaps the full size's sides.
    const bool across = turn & QImageIOHandler::TransformationRotate90;
    preview.fullWidth = static_cast<int>(across ? d.info.image_height : d.info.image_width);
    preview.fullHeight = static_cast<int>(across ? d.info.image_width : d.info.image_height);
    preview.photo = finishedPhoto(std::move(image), turn);
    return preview;
}

}  // namespace zarvelo
