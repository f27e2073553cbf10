#pragma once
// A photo on its way into the start image editor: the crop frame the user places over it,
// the crop mode, background colour, colour count and target (start image or DSP logo), the
// picture scaled from that frame and its fit into the firmware's space. The dialog and the
// command line tool drive this one model, so both hand the editor the same picture.

#include "graphics/photo_pyramid.hpp"
#include "graphics/photo_scale.hpp"
#include "graphics/picture_fit.hpp"
#include "graphics/start_image_editor.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace zarvelo {

enum class PhotoTarget { StartImage, DspLogo };

struct PhotoFitResult {
    RgbImage scaled;        // the frame scaled to the target's size
    Result<PictureFit> fit = PictureFit{};  // its fit into the space and entries, or why there is none
    double similarity = 0;                  // SSIM of the fitted picture against `scaled` (0..1)
};

// Fits a scaled picture: the part of the road that may run in the background. `shared` are
// the colours of the other picture of the palette (see keptColours()): a start image keeps
// them among its entries; a DSP logo may use them and has `room` colours of its own beside them.
PhotoFitResult fitScaledPhoto(RgbImage scaled, PhotoTarget target, std::size_t imageDataSize, int entries,
                              const std::vector<Rgb>& shared, int room);

class PhotoFitSession {
public:
    // The editor gives the space of the start image, the available entries and whether the
    // version has a DSP logo.
    // The photo's halvings are built here, once.
    PhotoFitSession(Photo photo, const StartImageEditor& editor);
    PhotoFitSession(std::shared_ptr<const PhotoPyramid> pyramid, const StartImageEditor& editor);

    const Photo& photo() const { return pyramid_->photo(); }
    // Shared, never changed: a scaling in the background reads it while the frame moves on.
    std::shared_ptr<const PhotoPyramid> pyramid() const { return pyramid_; }
    PhotoTarget target() const { return target_; }
    CropMode mode() const { return mode_; }
    Rgb background() const { return background_; }
    double zoom() const { return zoom_; }
    int availableCount() const { return availableCount_; }
    std::size_t imageDataSize() const { return imageDataSize_; }
    bool dspLogoSupported() const { return dspLogoSupported_; }
    // The colour count asked for: 1 .. availableCount(); every available entry by default.
    int colours() const { return colours_; }
    // The start image and the DSP logo share the palette, and the editor never changes the
    // start image's colours for the logo. So a fitted start image keeps the logo's colours
    // among its entries, and the logo stays as it is, unless they would take every entry
    // asked for or the user gives them to the photo (setKeepLogoColours(false)); then the
    // editor fits the logo into the start image's colours. A fitted DSP logo takes the start
    // image's colours as they are, with room for logoRoom() colours of its own, so what the
    // fit shows is what the unit shows.
    std::vector<Rgb> keptColours() const {
        if (target_ == PhotoTarget::DspLogo) return startColours_;
        return keepLogo_ ? logoColours_ : std::vector<Rgb>{};
    }
    // Entries free beside the start image's colours, for a fitted logo's own.
    int logoRoom() const;
    // How many entries the fit of the present settings leaves to the DSP logo's colours (0: none).
    int keptCount() const;
    // Whether the version has a DSP logo with colours a start image could keep.
    bool hasLogoColours() const { return !logoColours_.empty(); }
    bool keepLogoColours() const { return keepLogo_; }
    void setKeepLogoColours(bool keep) { keepLogo_ = keep; }

    // The DSP logo only on versions that have one.
    void setTarget(PhotoTarget target);
    void setMode(CropMode mode);
    void setBackground(Rgb colour) { background_ = colour; }
    void setColours(int colours);
    // 1 .. kMaxCropZoom, around the frame's centre.
    void setZoom(double zoom);
    // Moves the frame's centre to a point of the source (source pixels); the frame stays inside.
    void setFrameCentre(double x, double y);
    void moveFrame(double dx, double dy) { setFrameCentre(centreX_ + dx, centreY_ + dy); }

    int targetWidth() const { return target_ == PhotoTarget::DspLogo ? kDspLogoWidth : kStartImageWidth; }
    int targetHeight() const { return target_ == PhotoTarget::DspLogo ? kDspLogoHeight : kStartImageHeight; }
    CropFrame frame() const;
    // What scaled() depends on; a change of the colour count leaves it as it is.
    struct ScaleRequest {
        CropFrame frame;
        int width = 0, height = 0;
        Rgb background;
        friend bool operator==(const ScaleRequest&, const ScaleRequest&) = default;
    };
    ScaleRequest scaleRequest() const { return {frame(), targetWidth(), targetHeight(), background_}; }
    RgbImage scaled() const { return scaled(*pyramid_, scaleRequest()); }
    static RgbImage scaled(const PhotoPyramid& pyramid, const ScaleRequest& request) {
        return pyramid.scale(request.frame, request.width, request.height, request.background);
    }
    PhotoFitResult fit() const {
        return fitScaledPhoto(scaled(), target_, imageDataSize_, colours_, keptColours(), logoRoom());
    }

private:
    void clampCentre();

    std::shared_ptr<const PhotoPyramid> pyramid_;
    std::size_t imageDataSize_ = 0;
    int availableCount_ = 0;
    bool dspLogoSupported_ = false;
    std::vector<Rgb> logoColours_;   // distinct
    std::vector<Rgb> startColours_;  // distinct
    bool keepLogo_ = true;
    PhotoTarget target_ = PhotoTarget::StartImage;
    CropMode mode_ = CropMode::Fill;
    Rgb background_{0, 0, 0};
    int colours_ = 0;
    double zoom_ = 1.0;
    double centreX_ = 0, centreY_ = 0;
};

// The picture the editor holds for `target` after a fitted picture was imported: what
// "Daten übernehmen" writes (the logo after the editor's own fitting of its colours).
RgbImage editorPicture(const StartImageEditor& editor, PhotoTarget target);

}  // namespace zarvelo
