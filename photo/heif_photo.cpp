/*
 * Decodes HEIC, HEIF and AVIF files with libheif into a Photo. openPrimary opens the primary image
 * over the caller's bytes without copying them, and both headerSize and decode use it. decode asks
 * libheif for interleaved 8-bit RGB or RGBA and copies the rows into a QImage. It then tags the
 * image with the colour space from the file's ICC or nclx profile and hands it to finishedPhoto.
 * No turn is passed on, as libheif applies the file's transformations while decoding by default.
 */
#include "photo/heif_photo.hpp"

#include "photo/decoded_picture.hpp"

#include <libheif/heif.h>

#include <QColorSpace>
#include <QImage>

#include <algorithm>
#include <climits>
#include <memory>

namespace zarvelo {

namespace {

// These deleters let unique_ptr release each libheif object on every return path.
struct ContextDelete {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleDelete {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageDelete {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsDelete {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
using Context = std::unique_ptr<heif_context, ContextDelete>;
using Handle = std::unique_ptr<heif_image_handle, HandleDelete>;
using Image = std::unique_ptr<heif_image, ImageDelete>;

// The primary image of `bytes`; the bytes must outlive it.
struct Primary {
    // Declared before handle, so the handle is released before the context it belongs to is freed.
    Context context;
    Handle handle;
};

std::optional<Primary> openPrimary(ByteView bytes) {
    // Inputs larger than INT_MAX bytes are refused before libheif sees them.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    Context context(heif_context_alloc());
    if (!context) return std::nullopt;
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr).code != heif_error_Ok)
        return std::nullopt;
    heif_image_handle* handle = nullptr;
    // A file without a primary image gives nothing, the same as a read failure, and decode reports
    // it as Damaged.
    if (heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok || !handle) return std::nullopt;
    return Primary{std::move(context), Handle(handle)};
}

// gamma is written only for the two BT.470 curves; for the other curves the caller's 0 stays, and
// it matters only with Gamma.
QColorSpace::TransferFunction transferOf(heif_transfer_characteristics t, float& gamma) {
    switch (t) {
    case heif_transfer_characteristic_linear: return QColorSpace::TransferFunction::Linear;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M: gamma = 2.2f; return QColorSpace::TransferFunction::Gamma;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G: gamma = 2.8f; return QColorSpace::TransferFunction::Gamma;
    default: return QColorSpace::TransferFunction::SRgb;  // sRGB and the video curves that displays show as sRGB
    }
}

// nclx primaries and curve as a colour space; the decoded values give the primaries' xy.
QColorSpace nclxColourSpace(const heif_color_profile_nclx& n) {
    float gamma = 0;
    const QColorSpace::TransferFunction transfer = transferOf(n.transfer_characteristics, gamma);
    // Unspecified primaries are taken as BT.709, which has sRGB's primaries, so Qt's built-in sRGB
    // primaries are used instead of the file's xy values.
    const bool srgbPrimaries = n.color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
                               n.color_primaries == heif_color_primaries_unspecified;
    if (srgbPrimaries) return QColorSpace(QColorSpace::Primaries::SRgb, transfer, gamma);
    return QColorSpace(QPointF(n.color_primary_white_x, n.color_primary_white_y),
                       QPointF(n.color_primary_red_x, n.color_primary_red_y),
                       QPointF(n.color_primary_green_x, n.color_primary_green_y),
                       QPointF(n.color_primary_blue_x, n.color_primary_blue_y), transfer, gamma);
}

QColorSpace colourSpaceOf(const heif_image_handle* handle, const heif_image* image) {
    // Both ICC kinds carry a raw profile. An empty or unreadable one gives an invalid colour
    // space, which inSrgb treats as sRGB, and the nclx route is not tried then.
    switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        QByteArray icc(static_cast<qsizetype>(heif_image_handle_get_raw_color_profile_size(handle)), '\0');
        if (icc.isEmpty() || heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok) return {};
        return iccColourSpace(icc);
    }
    default: break;
    }
    heif_color_profile_nclx* nclx = nullptr;
    // The handle's nclx is tried first. Only when it is missing is the decoded image's profile
    // asked, and with neither the result is invalid.
    if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx)
        if (heif_image_get_nclx_color_profile(image, &nclx).code != heif_error_Ok || !nclx) return {};
    const QColorSpace space = nclxColourSpace(*nclx);
    heif_nclx_color_profile_free(nclx);
    return space;
}

}  // namespace

PhotoFormat HeifPhotoDecoder::format(ByteView bytes) const {
    // Fewer than 12 bytes are never taken as HEIF. At most 4096 bytes go to heif_check_filetype,
    // which keeps the count within int.
    if (bytes.size() < 12) return PhotoFormat::Unknown;
    const int n = static_cast<int>(std::min<std::size_t>(bytes.size(), 4096));
    const heif_filetype_result type = heif_check_filetype(bytes.data(), n);
    // A brand libheif recognises but cannot decode still counts as Other, so decoderFor routes it
    // here and decode reports the failure.
    return type == heif_filetype_yes_supported || type == heif_filetype_yes_unsupported ? PhotoFormat::Other
                                                                                         : PhotoFormat::Unknown;
}

std::optional<PhotoSize> HeifPhotoDecoder::headerSize(ByteView bytes) const {
    const std::optional<Primary> primary = openPrimary(bytes);
    if (!primary) return std::nullopt;
    return PhotoSize{heif_image_handle_get_width(primary->handle.get()), heif_image_handle_get_height(primary->handle.get())};
}

std::variant<Photo, PhotoDecodeFailure> HeifPhotoDecoder::decode(ByteView bytes) const {
    const std::optional<Primary> primary = openPrimary(bytes);
    if (!primary) return PhotoDecodeFailure::Damaged;
    heif_image_handle* handle = primary->handle.get();
    // An alpha channel selects RGBA output and an RGBA8888 QImage; without one, RGB and RGB888 are
    // used, so no alpha bytes are made up.
    const bool alpha = heif_image_handle_has_alpha_channel(handle);
    std::unique_ptr<heif_decoding_options, OptionsDelete> options(heif_decoding_options_alloc());
    heif_image* decoded = nullptr;
    const heif_error error = heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                                               alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    // The image is wrapped before the error check, so one handed back alongside an error is still
    // released.
    const Image image(decoded);
    if (error.code != heif_error_Ok || !image)
        return error.code == heif_error_Unsupported_feature || error.code == heif_error_Unsupported_filetype
                   ? PhotoDecodeFailure::Unsupported
                   : PhotoDecodeFailure::Damaged;
    const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!plane || w <= 0 || h <= 0) return PhotoDecodeFailure::Damaged;
    QImage picture(w, h, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (picture.isNull()) return PhotoDecodeFailure::Unsupported;
    const auto rowBytes = static_cast<std::size_t>(w) * (alpha ? 4 : 3);
    // libheif's stride can differ from the QImage's bytesPerLine, so the rows are copied one at a
    // time, rowBytes each: for an RGB picture 4000 wide that is 4000 × 3 = 12000 bytes a row.
    for (int y = 0; y < h; ++y) std::copy_n(plane + static_cast<std::ptrdiff_t>(y) * stride, rowBytes, picture.scanLine(y));
    // Set before finishedPhoto, because its inSrgb step converts from this space.
    picture.setColorSpace(colourSpaceOf(handle, image.get()));
    return finishedPhoto(std::move(picture));
}

}  // namespace zarvelo
