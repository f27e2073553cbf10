/*
 * Holds a photo's crop frame, target, mode, background and colour count, and runs the frame's
 * scaled picture through the start image or DSP logo fit. The constructors share one pyramid and
 * copy the editor's space and entry count. Only on versions with a DSP logo do they also take the
 * distinct colours of both pictures, which `keptColours()` and `logoRoom()` hand to the fit. Every
 * setter that can change the frame's geometry ends in `clampCentre()`, so the stored centre is
 * always that of the frame `cropFrame` returns.
 */
#include "graphics/photo_fit_session.hpp"

#include "graphics/picture_quality.hpp"

#include <algorithm>
#include <cmath>

namespace zarvelo {

PhotoFitResult fitScaledPhoto(RgbImage scaled, PhotoTarget target, std::size_t imageDataSize, int entries,
                              const std::vector<Rgb>& shared, int room) {
    PhotoFitResult result;
    result.fit = target == PhotoTarget::DspLogo ? fitDspLogo(scaled, entries, FitSettings{}, shared, room)
                                                : fitStartImage(scaled, imageDataSize, entries, FitSettings{}, shared);
    // `ssim` reads `scaled` here, so the move below must come after it; a failed fit leaves the
    // similarity at 0.
    if (result.fit.ok()) result.similarity = ssim(result.fit->picture(), scaled);
    result.scaled = std::move(scaled);
    return result;
}

namespace {

// The colours of a set's entries in use, each once.
std::vector<Rgb> distinctColours(const ColourSet& set) {
    std::vector<Rgb> out;
    for (int i = 0; i < set.count; ++i) {
        const Rgb c = set.palette[static_cast<std::size_t>(i)];
        // Keeps the order of first use; a colour already gathered is skipped.
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

}  // namespace

PhotoFitSession::PhotoFitSession(Photo photo, const StartImageEditor& editor)
    : PhotoFitSession(std::make_shared<const PhotoPyramid>(std::move(photo)), editor) {}

PhotoFitSession::PhotoFitSession(std::shared_ptr<const PhotoPyramid> pyramid, const StartImageEditor& editor)
    : pyramid_(pyramid ? std::move(pyramid) : std::make_shared<const PhotoPyramid>()),
      imageDataSize_(editor.imageDataSize),
      availableCount_(editor.availableCount),
      dspLogoSupported_(editor.dspLogoSupported),
      colours_(editor.availableCount),
      centreX_(pyramid_->photo().picture.width / 2.0),
      centreY_(pyramid_->photo().picture.height / 2.0) {
    // Without a DSP logo both colour lists stay empty: `keptColours()` is then empty and
    // `logoRoom()` equals the available count.
    if (!dspLogoSupported_) return;
    logoColours_ = distinctColours(editor.AKT_DSP);
    startColours_ = distinctColours(editor.AKT);
}

int PhotoFitSession::logoRoom() const {
    // For example, 16 available entries and 10 start image colours leave 6; more start colours
    // than entries give 0, not a negative room.
    return std::max(0, availableCount_ - static_cast<int>(startColours_.size()));
}

int PhotoFitSession::keptCount() const {
    if (target_ != PhotoTarget::StartImage || !keepLogo_) return 0;
    const int kept = static_cast<int>(logoColours_.size());
    // Mirrors `fitStartImage`, which drops the kept colours when they fill every entry: 5 logo
    // colours with 16 asked for keep 5; with 4 asked for, none.
    return kept < colours_ ? kept : 0;
}

void PhotoFitSession::setTarget(PhotoTarget target) {
    if (target == PhotoTarget::DspLogo && !dspLogoSupported_) return;
    target_ = target;
    clampCentre();
}

void PhotoFitSession::setMode(CropMode mode) {
    mode_ = mode;
    clampCentre();
}

// The lower bound `min(1, availableCount_)` lets a zero available count clamp to 0 without a lower
// bound above the upper.
void PhotoFitSession::setColours(int colours) { colours_ = std::clamp(colours, std::min(1, availableCount_), availableCount_); }

void PhotoFitSession::setZoom(double zoom) {
    // A NaN or infinite zoom falls back to 1.0.
    zoom_ = std::isfinite(zoom) ? std::clamp(zoom, 1.0, kMaxCropZoom) : 1.0;
    clampCentre();
}

void PhotoFitSession::setFrameCentre(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    centreX_ = x;
    centreY_ = y;
    clampCentre();
}

void PhotoFitSession::clampCentre() {
    const CropFrame f = frame();
    // The centre is read back from the clamped frame, so a later `moveFrame` starts from where the
    // frame really is.
    centreX_ = f.x + f.width / 2;
    centreY_ = f.y + f.height / 2;
}

CropFrame PhotoFitSession::frame() const {
    return cropFrame(photo().picture.width, photo().picture.height, targetWidth(), targetHeight(), mode_, zoom_, centreX_,
                     centreY_);
}

RgbImage editorPicture(const StartImageEditor& editor, PhotoTarget target) {
    // A picture without colours in the editor gives an empty image.
    if (target == PhotoTarget::DspLogo)
        return editor.AKT_DSP.count > 0 ? renderFittedLogo(editor.AKT_DSP, editor.fit) : RgbImage{};
    return editor.AKT.count > 0 ? renderColourSet(editor.AKT) : RgbImage{};
}

}  // namespace zarvelo
