#pragma once
// A decoded photo's road into the start image editor, the same for the window, the command
// line tool and any later front end: the pixel limit and the transparency found in the
// decoded pixels, the session (crop, scale, fit) with its settings, the import of the fitted
// picture into the editor, and the quality line zarvelo-cli reports. A front end only
// decodes the file and lets the user move the session's frame.

#include "flash/result.hpp"
#include "graphics/photo_fit_session.hpp"
#include "graphics/photo_scale.hpp"
#include "graphics/start_image_editor.hpp"

#include <memory>
#include <optional>
#include <string>

namespace zarvelo {

// The most pixels a photo may have: a 50-megapixel camera picture fits; the decoded picture
// then takes at most 200 MB.
inline constexpr long long kMaxPhotoPixels = 50'000'000;

// A photo's size as its header gives it or as decoded: refused without pixels or above
// kMaxPhotoPixels.
Status checkPhotoSize(int width, int height);

// A decoder hands every alpha channel over; one without a transparent pixel is none, so
// it is dropped here and the background colour has nothing to show through.
void dropOpaqueAlpha(Photo& photo);

// What the photo window sets and zarvelo-cli's options say, for a frame left centred.
struct PhotoSettings {
    PhotoTarget target = PhotoTarget::StartImage;
    CropMode mode = CropMode::Fill;
    Rgb background{0, 0, 0};
    int colours = 0;  // 0: every available entry
    bool keepLogoColours = true;  // a start image keeps the DSP logo's colours (PhotoFitSession::keptColours)
};

// The DSP logo is only a target on versions that have one; checked before the file is read.
Status checkPhotoTarget(const StartImageEditor& editor, PhotoTarget target);

// The session over `photo` for the editor, with `settings` applied.
PhotoFitSession photoSession(Photo photo, const StartImageEditor& editor, const PhotoSettings& settings);

// A fitted photo the editor took, and the scaled picture its fit is measured against.
struct FittedPhoto {
    ImportKind kind = ImportKind::StartImage;
    RgbImage scaled;
};

// The session over a photo whose halvings are built already (decoded in the background).
PhotoFitSession photoSession(std::shared_ptr<const PhotoPyramid> pyramid, const StartImageEditor& editor,
                             const PhotoSettings& settings);

// Imports the fitted picture of `result` into the editor as a loaded picture would be. A
// failed fit or a refused picture returns its German message and changes nothing.
Result<FittedPhoto> importFittedPhoto(StartImageEditor& editor, const PhotoFitResult& result);

// When the editor's fitting of the DSP logo into the palette gave some of the logo's colours
// away for similar ones of the start image: how many, as one line for the user.
std::optional<Message> logoColoursReplaced(const StartImageEditor& editor);

// "Startbild angepasst: Ähnlichkeit (SSIM) 0.9312, PSNR 28.41 dB": the editor's picture as
// it will be written against the scaled photo (the logo after the editor's own fitting, so
// this is asked for after the last change to the editor).
std::string photoQualityLine(const StartImageEditor& editor, const FittedPhoto& photo);

// `value` with `decimals` digits after the point, an exact half rounded away from zero
// ("0.0313" for 0.03125), as the quality line has always shown its numbers.
std::string fixedDecimals(double value, int decimals);

}  // namespace zarvelo
