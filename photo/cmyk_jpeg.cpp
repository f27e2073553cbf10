/*
 * Decodes CMYK and YCCK JPEGs with libjpeg into an 8-bit RGB QImage tagged as sRGB. The header
 * pass keeps APP2 markers so an embedded ICC profile can be read. An InkConverter then turns each
 * scanline into RGB, through an lcms2 transform when the profile is CMYK, otherwise by multiplying
 * what the inks leave of white. Decoder errors jump back to the setjmp point; before the file is
 * known to be CMYK, they give monostate so another reader can try it.
 */
#include "photo/cmyk_jpeg.hpp"

#include "photo/jpeg_reader.hpp"

#include <lcms2.h>

#include <QColorSpace>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace zarvelo {

namespace {

// Deleter that calls a C close function only on a non-null handle, so unique_ptr can own lcms2
// handles.
template <auto Close>
struct Closer {
    template <class T>
    void operator()(T* p) const {
        if (p) Close(p);
    }
};
using Profile = std::unique_ptr<void, Closer<cmsCloseProfile>>;
using Transform = std::unique_ptr<void, Closer<cmsDeleteTransform>>;

// Turns one row of inks (C, M, Y, K a pixel, as stored) into sRGB: through the file's CMYK
// profile when it has a usable one, else the plain way.
class InkConverter {
public:
    // With no profile, an unreadable one or a non-CMYK one, transform_ stays empty and the plain
    // conversion is used.
    InkConverter(const std::vector<JOCTET>& icc, bool inverted) : inverted_(inverted) {
        if (icc.empty()) return;
        const Profile source(cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size())));
        if (!source || cmsGetColorSpace(source.get()) != cmsSigCmykData) return;
        // lcms2 lets profiles be closed once the transform exists, so both are released when the
        // constructor ends.
        const Profile srgb(cmsCreate_sRGBProfile());
        // Adobe's writers store the inks inverted; the profile describes them upright.
        transform_.reset(cmsCreateTransform(source.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb.get(), TYPE_RGB_8,
                                            INTENT_PERCEPTUAL, 0));
    }
    void operator()(const std::uint8_t* cmyk, std::uint8_t* rgb, std::size_t pixels) const {
        if (transform_) {
            cmsDoTransform(transform_.get(), cmyk, rgb, static_cast<cmsUInt32Number>(pixels));
            return;
        }
        for (std::size_t i = 0; i < pixels; ++i, cmyk += 4, rgb += 3) {
            // What each ink leaves of white, 0..255.
            auto left = [&](int v) { return inverted_ ? v : 255 - v; };
            const int k = left(cmyk[3]);
            // Multiplies with rounding: C 0 and K 128, not inverted, give (255 * 127 + 127) / 255
            // = 127.
            for (int c = 0; c < 3; ++c) rgb[c] = static_cast<std::uint8_t>((left(cmyk[c]) * k + 127) / 255);
        }
    }

private:
    bool inverted_;
    Transform transform_;
};

}  // namespace

std::variant<std::monostate, QImage, PhotoDecodeFailure> decodeCmykJpeg(ByteView bytes) {
    // No JPEG start marker (FF D8) means this is not a JPEG to handle here.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::monostate{};
    JpegReader d;
    // What lives across a jump back to setjmp is declared before it.
    std::vector<JOCTET> icc;
    std::vector<std::uint8_t> row;
    std::unique_ptr<InkConverter> convert;
    QImage image;
    volatile bool cmyk = false;
    // cmyk is volatile so its value is reliable after the jump.
    if (setjmp(d.error.jump)) {
        if (!cmyk) return std::monostate{};  // the reader says what is wrong with it
        return PhotoDecodeFailure::Damaged;
    }
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // The ICC profile lives in APP2 markers, which must be saved for jpeg_read_icc_profile to find
    // it.
    jpeg_save_markers(&d.info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&d.info, TRUE);
    if (d.info.jpeg_color_space != JCS_CMYK && d.info.jpeg_color_space != JCS_YCCK) return std::monostate{};
    cmyk = true;
    JOCTET* profile = nullptr;
    unsigned int profileSize = 0;
    if (jpeg_read_icc_profile(&d.info, &profile, &profileSize) && profile) {
        icc.assign(profile, profile + profileSize);
        // libjpeg allocates the profile with malloc, so the caller frees it.
        std::free(profile);
    }
    convert = std::make_unique<InkConverter>(icc, d.info.saw_Adobe_marker);
    // Asking for CMYK output makes libjpeg turn YCCK into CMYK, so the converter sees four inks
    // either way.
    d.info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&d.info);
    image = QImage(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height), QImage::Format_RGB888);
    // A null image means the picture could not be allocated at that size.
    if (image.isNull()) return PhotoDecodeFailure::Damaged;
    row.resize(std::size_t{d.info.output_width} * 4);
    while (d.info.output_scanline < d.info.output_height) {
        const int y = static_cast<int>(d.info.output_scanline);
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&d.info, rows, 1);
        (*convert)(row.data(), image.scanLine(y), d.info.output_width);
    }
    jpeg_finish_decompress(&d.info);
    // Data that ran short during decoding counts as damaged, even though scanlines were produced.
    if (d.error.dataRanOut) return PhotoDecodeFailure::Damaged;
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

}  // namespace zarvelo
