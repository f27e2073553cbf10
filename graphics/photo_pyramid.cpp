/*
 * Builds a photo's chain of halvings once and scales frames from the coarsest level that still has
 * enough detail. `halved` averages 2 x 2 blocks, weighting by alpha where there is alpha. The
 * constructor halves until a further level would drop below `kSmallestLevelSide`. `levelFor` picks
 * the level for a frame and target size, and `scale` maps the frame from level-0 pixels into that
 * level before handing it to `scalePhoto`.
 */
#include "graphics/photo_pyramid.hpp"

#include <algorithm>
#include <cmath>

namespace zarvelo {

namespace {

// Levels below this size would never be chosen for the largest target.
constexpr int kSmallestLevelSide = 2 * kStartImageHeight;

}  // namespace

Photo halved(const Photo& photo) {
    const RgbImage& src = photo.picture;
    // Sizes round up: a width of 5 gives 3, the last column averaged from a single pixel.
    const int w = (src.width + 1) / 2, h = (src.height + 1) / 2;
    Photo out;
    out.picture = RgbImage(w, h);
    const bool alpha = photo.hasAlpha();
    if (alpha) out.alpha.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // On an odd last row `y1` equals `y0`, so that row is read once and `rowCount` is 1.
        const int y0 = 2 * y, y1 = std::min(2 * y + 1, src.height - 1);
        const std::uint8_t* rows[2] = {src.rgb.data() + src.offset(0, y0), src.rgb.data() + src.offset(0, y1)};
        const std::uint8_t* alphaRows[2] = {nullptr, nullptr};
        if (alpha) {
            alphaRows[0] = photo.alpha.data() + static_cast<std::size_t>(y0) * src.width;
            alphaRows[1] = photo.alpha.data() + static_cast<std::size_t>(y1) * src.width;
        }
        const int rowCount = y1 > y0 ? 2 : 1;
        std::uint8_t* target = out.picture.rgb.data() + out.picture.offset(0, y);
        for (int x = 0; x < w; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, src.width - 1);
            const int count = rowCount * (x1 > x0 ? 2 : 1);
            // The largest sum, 4 * 255 * 255 = 260100, fits easily in 32 bits.
            std::uint32_t sum[3] = {0, 0, 0}, weighted[3] = {0, 0, 0}, alphaSum = 0;
            for (int r = 0; r < rowCount; ++r)
                for (int xx = x0; xx <= x1; ++xx) {
                    const std::uint8_t* p = rows[r] + 3 * static_cast<std::size_t>(xx);
                    // Without alpha every weight is 255, so both means below agree.
                    const std::uint32_t a = alpha ? alphaRows[r][xx] : 255u;
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += p[c];
                        weighted[c] += p[c] * a;
                    }
                    alphaSum += a;
                }
            // For example, a pixel of 200 at alpha 255 beside one of 0 at alpha 0 gives (51000 +
            // 127) / 255 = 200, where the plain mean would be 100.
            for (int c = 0; c < 3; ++c) {
                // Rounded to nearest; a wholly clear block keeps its plain mean.
                const std::uint32_t v = alpha && alphaSum > 0 ? (weighted[c] + alphaSum / 2) / alphaSum
                                                              : (sum[c] + static_cast<std::uint32_t>(count) / 2) / count;
                target[3 * x + c] = static_cast<std::uint8_t>(v);
            }
            if (alpha)
                out.alpha[static_cast<std::size_t>(y) * w + x] =
                    static_cast<std::uint8_t>((alphaSum + static_cast<std::uint32_t>(count) / 2) / count);
        }
    }
    return out;
}

PhotoPyramid::PhotoPyramid(Photo photo) {
    // `levels_` starts with one empty photo, so `front()` exists to be replaced.
    levels_.front() = std::move(photo);
    while (true) {
        const RgbImage& last = levels_.back().picture;
        // A level whose shorter side is 2S (S being `kSmallestLevelSide`) is halved once more to
        // S, and S itself stops the loop; an empty photo keeps a single level.
        if (std::min(last.width, last.height) / 2 < kSmallestLevelSide) break;
        levels_.push_back(halved(levels_.back()));
    }
}

int PhotoPyramid::levelFor(const CropFrame& frame, int targetWidth, int targetHeight) const {
    int k = 0;
    double factor = 1;
    while (k + 1 < levelCount()) {
        const double next = factor * 2;
        // For a frame 800 wide and a target 100 wide, halving to 400 and 200 still keeps 2 pixels
        // per target pixel, but 100 does not, so level 2 is chosen; both directions must pass.
        if (frame.width / next < kPyramidPixelsPerTarget * targetWidth ||
            frame.height / next < kPyramidPixelsPerTarget * targetHeight)
            break;
        factor = next;
        ++k;
    }
    return k;
}

RgbImage PhotoPyramid::scale(const CropFrame& frame, int targetWidth, int targetHeight, Rgb background) const {
    const int k = levelFor(frame, targetWidth, targetHeight);
    // Exactly 2^-k, the scale of level k against the photo.
    const double f = std::ldexp(1.0, -k);
    const CropFrame inLevel{frame.x * f, frame.y * f, frame.width * f, frame.height * f};
    return scalePhoto(level(k), inLevel, targetWidth, targetHeight, background);
}

}  // namespace zarvelo
