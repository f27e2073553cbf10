/*
 * Carries a decoded photo through the checks and steps before the editor. It checks the pixel
 * limit and drops an alpha that hides nothing. It checks the target and builds the session with
 * its settings. It imports the fit, counts the logo colours the editor replaced and prints the
 * quality line. `fixedDecimals` rounds its digits itself, so the line does not depend on printf's
 * half-to-even rounding or on the locale's decimal point.
 */
#include "graphics/photo_road.hpp"

#include "graphics/messages.hpp"
#include "graphics/picture_quality.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace zarvelo {

Status checkPhotoSize(int width, int height) {
    if (width <= 0 || height <= 0) return Status::failure(GraphicsMessage::PhotoNoPixels);
    // The product is taken in `long long`, so sizes whose product overflows `int` are still
    // refused; the message gives the limit in megapixels.
    if (static_cast<long long>(width) * height > kMaxPhotoPixels)
        return Status::failure(GraphicsMessage::PhotoTooManyPixels, width, height, kMaxPhotoPixels / 1'000'000);
    return {};
}

void dropOpaqueAlpha(Photo& photo) {
    // An empty alpha also passes `all_of` and simply stays empty.
    if (std::all_of(photo.alpha.begin(), photo.alpha.end(), [](std::uint8_t a) { return a == 255; })) photo.alpha.clear();
}

Status checkPhotoTarget(const StartImageEditor& editor, PhotoTarget target) {
    if (target == PhotoTarget::DspLogo && !editor.dspLogoSupported) return Status::failure(GraphicsMessage::NoDspLogoSupport);
    return {};
}

namespace {

// The target comes first, so the frame is clamped for the target's size before the mode clamps it
// again; an unsupported DSP logo target is ignored here (`checkPhotoTarget` reports it), and a
// colour count of 0 keeps every entry.
PhotoFitSession withSettings(PhotoFitSession session, const PhotoSettings& settings) {
    session.setTarget(settings.target);
    session.setMode(settings.mode);
    session.setBackground(settings.background);
    if (settings.colours > 0) session.setColours(settings.colours);
    session.setKeepLogoColours(settings.keepLogoColours);
    return session;
}

}  // namespace

PhotoFitSession photoSession(Photo photo, const StartImageEditor& editor, const PhotoSettings& settings) {
    return withSettings(PhotoFitSession(std::move(photo), editor), settings);
}

PhotoFitSession photoSession(std::shared_ptr<const PhotoPyramid> pyramid, const StartImageEditor& editor,
                             const PhotoSettings& settings) {
    return withSettings(PhotoFitSession(std::move(pyramid), editor), settings);
}

std::optional<Message> logoColoursReplaced(const StartImageEditor& editor) {
    if (!editor.dspLogoSupported || editor.AKT_DSP.count == 0) return std::nullopt;
    int replaced = 0;
    for (int i = 0; i < editor.AKT_DSP.count; ++i)
        if (editor.fit.finalDspPalette[static_cast<std::size_t>(i)] != editor.AKT_DSP.palette[static_cast<std::size_t>(i)])
            ++replaced;
    if (replaced == 0) return std::nullopt;
    return Message(GraphicsMessage::LogoColoursReplaced, replaced, editor.AKT_DSP.count);
}

Result<FittedPhoto> importFittedPhoto(StartImageEditor& editor, const PhotoFitResult& result) {
    // A failed fit returns before the editor is touched.
    if (!result.fit.ok()) return result.fit.error();
    const Result<ImportKind> imported = editor.importPicture(result.fit->picture());
    if (!imported.ok()) return imported.error();
    return FittedPhoto{imported.value(), result.scaled};
}

std::string photoQualityLine(const StartImageEditor& editor, const FittedPhoto& photo) {
    const bool logo = photo.kind == ImportKind::DspLogo;
    // Reads the editor's present picture, so this must come after the last change to the editor.
    const RgbImage written = editorPicture(editor, logo ? PhotoTarget::DspLogo : PhotoTarget::StartImage);
    const double p = psnr(written, photo.scaled);
    const std::string similarity = fixedDecimals(ssim(written, photo.scaled), 4);
    // An infinite PSNR means identical pictures, so the exact message carries no dB figure.
    const Message quality = std::isinf(p) ? Message(GraphicsMessage::FitQualityExact, similarity)
                                          : Message(GraphicsMessage::FitQuality, similarity, fixedDecimals(p, 2));
    return Message(logo ? GraphicsMessage::FittedDspLogo : GraphicsMessage::FittedStartImage, quality).text();
}

std::string fixedDecimals(double value, int decimals) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    decimals = std::clamp(decimals, 0, 17);
    // Every digit of the double exactly (1074 places at most after the point), then rounded
    // here: printf would round an exact half to even. The front end may have set a locale
    // with another decimal point, so only the digits on either side of it are taken.
    std::array<char, 1500> buffer;
    // The magnitude is printed, and the sign is added at the end; 1074 places hold every digit of
    // any double's fraction, and the largest double's 309 whole digits still fit the buffer.
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.1074f", std::fabs(value));
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "nan";
    const std::string_view printed(buffer.data(), static_cast<std::size_t>(length));
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // `whole` counts the digits before the locale's decimal separator, and `fractionStart` is the
    // first digit after it.
    const std::size_t whole = static_cast<std::size_t>(std::find_if_not(printed.begin(), printed.end(), isDigit) - printed.begin());
    const std::size_t fractionStart = static_cast<std::size_t>(
        std::find_if(printed.begin() + static_cast<std::ptrdiff_t>(whole), printed.end(), isDigit) - printed.begin());
    // The kept digits, then the first dropped one decides.
    std::string digits(printed.substr(0, whole));
    digits += printed.substr(fractionStart, static_cast<std::size_t>(decimals));
    // At most 17 decimals are kept out of 1074 printed, so the first dropped digit always exists.
    const bool up = printed[fractionStart + static_cast<std::size_t>(decimals)] >= '5';
    // The carry runs left through nines: 9.99 at one decimal gives digits "99", carries to "00",
    // takes a leading 1 and prints "10.0".
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) digits.insert(digits.begin(), '1');
        else ++digits[i - 1];
    }
    if (decimals > 0) digits.insert(digits.end() - decimals, '.');
    // Only a nonzero negative gets a minus, so -0.0 prints without a sign.
    return (std::signbit(value) && value != 0 ? "-" : "") + digits;
}

}  // namespace zarvelo
