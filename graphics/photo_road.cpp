#include "graphics/photo_road.hpp"

#include "graphics/messages.hpp"
#include "graphics/picture_quality.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace zarvelo {

Status checkPhotoSize(int width, int height) {
    if (width <= 0 || height <= 0) return Status::failure(msg::kPhotoNoPixels);
    if (static_cast<long long>(width) * height > kMaxPhotoPixels)
        return Status::failure(msg::photoTooManyPixels(width, height, kMaxPhotoPixels / 1'000'000));
    return {};
}

void dropOpaqueAlpha(Photo& photo) {
    if (std::all_of(photo.alpha.begin(), photo.alpha.end(), [](std::uint8_t a) { return a == 255; })) photo.alpha.clear();
}

Status checkPhotoTarget(const StartImageEditor& editor, PhotoTarget target) {
    if (target == PhotoTarget::DspLogo && !editor.dspLogoSupported) return Status::failure(msg::kNoDspLogoSupport);
    return {};
}

PhotoFitSession photoSession(Photo photo, const StartImageEditor& editor, const PhotoSettings& settings) {
    PhotoFitSession session(std::move(photo), editor);
    session.setTarget(settings.target);
    session.setMode(settings.mode);
    session.setBackground(settings.background);
    if (settings.colours > 0) session.setColours(settings.colours);
    return session;
}

Result<FittedPhoto> importFittedPhoto(StartImageEditor& editor, const PhotoFitResult& result) {
    if (!result.fit.ok()) return result.fit.status();
    const Result<ImportKind> imported = editor.importPicture(result.fit->picture());
    if (!imported.ok()) return imported.status();
    return FittedPhoto{imported.value(), result.scaled};
}

std::string photoQualityLine(const StartImageEditor& editor, const FittedPhoto& photo) {
    const bool logo = photo.kind == ImportKind::DspLogo;
    const RgbImage written = editorPicture(editor, logo ? PhotoTarget::DspLogo : PhotoTarget::StartImage);
    const double p = psnr(written, photo.scaled);
    return std::string(logo ? msg::kFittedDspLogo : msg::kFittedStartImage) + msg::kQualitySsim +
           fixedDecimals(ssim(written, photo.scaled), 4) + msg::kQualityPsnr +
           (std::isinf(p) ? std::string(msg::kQualityPsnrInfinite) : fixedDecimals(p, 2) + msg::kQualityDecibel);
}

std::string fixedDecimals(double value, int decimals) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    decimals = std::clamp(decimals, 0, 17);
    // Every digit of the double exactly (1074 places at most after the point), then rounded
    // here: to_chars would round an exact half to even.
    std::array<char, 1500> buffer;
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                            std::chars_format::fixed, 1074);
    if (error != std::errc{}) return "nan";
    std::string digits(buffer.data(), end);
    const std::size_t point = digits.find('.');
    const std::size_t cut = point + 1 + static_cast<std::size_t>(decimals);
    const bool up = digits[cut] >= '5';
    digits.resize(decimals > 0 ? cut : point);
    if (up) {
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '.') continue;
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) digits.insert(digits.begin(), '1');
        }
    }
    return (std::signbit(value) && value != 0 ? "-" : "") + digits;
}

}  // namespace zarvelo
