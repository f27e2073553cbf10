#pragma once
// A decoded photo and its halvings, built once: scaling a frame reads the smallest level that
// still has enough pixels under every target pixel, so moving the frame over a 24-megapixel
// photo costs about as much as over a small one. The window, the command line tool and the
// tests all scale through here, so their pictures stay equal byte for byte.

#include "graphics/photo_scale.hpp"

#include <vector>

namespace zarvelo {

// Source pixels a level keeps under each target pixel in both directions, at least.
inline constexpr double kPyramidPixelsPerTarget = 2.0;

class PhotoPyramid {
public:
    PhotoPyramid() = default;
    // Takes the photo over without copying it; level 0 is the photo itself.
    explicit PhotoPyramid(Photo photo);

    const Photo& photo() const { return levels_.front(); }
    int levelCount() const { return static_cast<int>(levels_.size()); }
    const Photo& level(int k) const { return levels_[static_cast<std::size_t>(k)]; }

    // The level a frame is scaled from: the smallest with at least kPyramidPixelsPerTarget
    // source pixels per target pixel across and down.
    int levelFor(const CropFrame& frame, int targetWidth, int targetHeight) const;

    // The frame (in the photo's pixels) scaled as scalePhoto does, from levelFor's level.
    RgbImage scale(const CropFrame& frame, int targetWidth, int targetHeight, Rgb background) const;

private:
    std::vector<Photo> levels_{Photo{}};
};

// One halving: each pixel the mean of a 2 x 2 block (a last odd row or column of its own
// pixels); with alpha, the colour is weighted by it, so what shows over a background stays.
Photo halved(const Photo& photo);

}  // namespace zarvelo
