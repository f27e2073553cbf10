/*
 * Decodes JPEG XL through libjxl into a Photo. decoderFor builds a decoder over all the bytes with
 * its input closed. headerSize runs that decoder only as far as the basic info. decode loops over
 * the events: it reads alpha from the basic info and the colour space when the encoding arrives,
 * then points libjxl at the QImage's own pixel memory when asked for an output buffer. No turn is
 * passed to finishedPhoto, as libjxl applies the orientation itself by default.
 */
#include "photo/jxl_photo.hpp"

#include "photo/decoded_picture.hpp"

#include <jxl/decode.h>
#include <jxl/decode_cxx.h>

#include <QColorSpace>
#include <QImage>

#include <algorithm>
#include <utility>

namespace zarvelo {

namespace {

// A decoder over all of `bytes`, reporting `events`.
JxlDecoderPtr decoderFor(ByteView bytes, int events) {
    JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    if (!decoder || JxlDecoderSubscribeEvents(decoder.get(), events) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), bytes.data(), bytes.size()) != JXL_DEC_SUCCESS)
        return nullptr;
    // With the input closed, a truncated file cannot wait for more bytes; decode treats
    // NEED_MORE_INPUT and errors alike as Damaged.
    JxlDecoderCloseInput(decoder.get());
    return decoder;
}

QPointF xy(const double (&v)[2]) { return QPointF(v[0], v[1]); }

// The structured colour encoding as a colour space; PQ and HLG have no Qt curve and stay as they are.
QColorSpace encodedColourSpace(const JxlColorEncoding& e) {
    if (e.color_space != JXL_COLOR_SPACE_RGB) return {};
    QColorSpace::TransferFunction transfer = QColorSpace::TransferFunction::SRgb;
    float gamma = 0;
    switch (e.transfer_function) {
    case JXL_TRANSFER_FUNCTION_LINEAR: transfer = QColorSpace::TransferFunction::Linear; break;
    case JXL_TRANSFER_FUNCTION_GAMMA:
        if (e.gamma <= 0) return {};
        transfer = QColorSpace::TransferFunction::Gamma;
        // JPEG XL stores the encoding exponent while Qt wants the decoding one, so a stored 0.4545
        // becomes 1 / 0.4545 ≈ 2.2. Zero or less is refused before the division.
        gamma = static_cast<float>(1.0 / e.gamma);  // stored as the encoding exponent
        break;
    case JXL_TRANSFER_FUNCTION_SRGB:
    case JXL_TRANSFER_FUNCTION_709: break;
    // Other curves, PQ and HLG among them, give an invalid space, so colourSpaceOf falls back to
    // the ICC profile.
    default: return {};
    }
    return QColorSpace(xy(e.white_point_xy), xy(e.primaries_red_xy), xy(e.primaries_green_xy), xy(e.primaries_blue_xy),
                       transfer, gamma);
}

QColorSpace colourSpaceOf(const JxlDecoder* decoder) {
    JxlColorEncoding encoding{};
    // The structured encoding is preferred; the ICC profile is fetched only when it is absent or
    // has no Qt equivalent.
    if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &encoding) == JXL_DEC_SUCCESS)
        if (const QColorSpace space = encodedColourSpace(encoding); space.isValid()) return space;
    std::size_t size = 0;
    // Profiles that are empty or over 1 << 24 bytes give an invalid space, which inSrgb treats as
    // sRGB.
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) != JXL_DEC_SUCCESS || size == 0 ||
        size > (1u << 24))
        return {};
    QByteArray icc(static_cast<qsizetype>(size), '\0');
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                       reinterpret_cast<std::uint8_t*>(icc.data()), size) != JXL_DEC_SUCCESS)
        return {};
    return iccColourSpace(icc);
}

}  // namespace

PhotoFormat JxlPhotoDecoder::format(ByteView bytes) const {
    // Both the bare codestream and the container count; too few bytes to tell give Unknown.
    const JxlSignature signature = JxlSignatureCheck(bytes.data(), bytes.size());
    return signature == JXL_SIG_CODESTREAM || signature == JXL_SIG_CONTAINER ? PhotoFormat::Other : PhotoFormat::Unknown;
}

std::optional<PhotoSize> JxlPhotoDecoder::headerSize(ByteView bytes) const {
    const JxlDecoderPtr decoder = decoderFor(bytes, JXL_DEC_BASIC_INFO);
    if (!decoder || JxlDecoderProcessInput(decoder.get()) != JXL_DEC_BASIC_INFO) return std::nullopt;
    JxlBasicInfo info{};
    if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS) return std::nullopt;
    // Dimensions above 1 << 30 are reported as 1 << 30 on each side instead of being cast past
    // int's range.
    if (info.xsize > 1u << 30 || info.ysize > 1u << 30) return PhotoSize{1 << 30, 1 << 30};
    PhotoSize size{static_cast<int>(info.xsize), static_cast<int>(info.ysize)};
    // The orientations after ROTATE_180 all involve a 90-degree turn, so width and height swap to
    // match the turned picture.
    if (info.orientation > JXL_ORIENT_ROTATE_180) std::swap(size.width, size.height);
    return size;
}

std::variant<Photo, PhotoDecodeFailure> JxlPhotoDecoder::decode(ByteView bytes) const {
    const JxlDecoderPtr decoder = decoderFor(bytes, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE);
    if (!decoder) return PhotoDecodeFailure::Unsupported;
    JxlBasicInfo info{};
    // Three 8-bit channels are used until the basic info reports alpha; align is filled in once
    // the QImage exists.
    JxlPixelFormat pixels{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    QImage picture;
    QColorSpace space;
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_BASIC_INFO:
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS) return PhotoDecodeFailure::Damaged;
            if (info.alpha_bits > 0) pixels.num_channels = 4;
            break;
        case JXL_DEC_COLOR_ENCODING: space = colourSpaceOf(decoder.get()); break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            // The size after the turn; the photo road has checked the pixel count already.
            int w = static_cast<int>(info.xsize), h = static_cast<int>(info.ysize);
            if (info.orientation > JXL_ORIENT_ROTATE_180) std::swap(w, h);
            picture = QImage(w, h, pixels.num_channels == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
            if (picture.isNull()) return PhotoDecodeFailure::Unsupported;
            // With align equal to bytesPerLine, libjxl writes each row at the QImage's stride, and
            // the size check keeps the buffer within the image's bytes.
            pixels.align = static_cast<std::size_t>(picture.bytesPerLine());
            std::size_t needed = 0;
            if (JxlDecoderImageOutBufferSize(decoder.get(), &pixels, &needed) != JXL_DEC_SUCCESS ||
                needed > static_cast<std::size_t>(picture.sizeInBytes()) ||
                JxlDecoderSetImageOutBuffer(decoder.get(), &pixels, picture.bits(), needed) != JXL_DEC_SUCCESS)
                return PhotoDecodeFailure::Damaged;
            break;
        }
        case JXL_DEC_FULL_IMAGE:  // the first frame is enough
            picture.setColorSpace(space);
            return finishedPhoto(std::move(picture));
        // SUCCESS before a full image means no frame was delivered.
        case JXL_DEC_SUCCESS:
        case JXL_DEC_NEED_MORE_INPUT:
        case JXL_DEC_ERROR:
        default: return PhotoDecodeFailure::Damaged;
        }
    }
}

}  // namespace zarvelo
