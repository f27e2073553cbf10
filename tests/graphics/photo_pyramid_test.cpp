// The photo's halvings and the scaling from them: the level chosen for a frame, the halving
// itself (odd edges, transparency), and that a frame scaled from a level gives what scaling
// the whole photo gives, up to the halvings' rounding.
#include "graphics/photo_fit_session.hpp"
#include "graphics/photo_pyramid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

using namespace zarvelo;

namespace {

// Gradients with a little noise on top, as a photo's neighbouring pixels differ: a halving
// of it is not a copy of some pixels, and a frame read from the wrong place shows.
Photo photo(int w, int h, std::uint32_t seed, bool alpha = false) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-4, 4);
    Photo p{RgbImage(w, h), {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto v = [&](int base) { return static_cast<std::uint8_t>(std::clamp(base + noise(rng), 0, 255)); };
            p.picture.set(x, y, {v(255 * x / w), v(255 * y / h), v(128)});
        }
    if (alpha) {
        p.alpha.resize(static_cast<std::size_t>(w) * h);
        // Clear down the left edge, then more and more opaque.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.alpha[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(x < w / 10 ? 0 : 255 * x / w);
    }
    return p;
}

int largestDifference(const RgbImage& a, const RgbImage& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    int worst = 0;
    for (std::size_t i = 0; i < std::min(a.rgb.size(), b.rgb.size()); ++i) worst = std::max(worst, std::abs(a.rgb[i] - b.rgb[i]));
    return worst;
}

}  // namespace

TEST(PhotoPyramid, HalvingAveragesBlocksKeepsOddEdgesAndWeighsColourByAlpha) {
    Photo p{RgbImage(3, 3), {}};
    // Rows: 0 10 20 / 30 40 50 / 60 70 80 in red; green and blue follow.
    for (int i = 0; i < 9; ++i) p.picture.set(i % 3, i / 3, {static_cast<std::uint8_t>(10 * i), 100, static_cast<std::uint8_t>(i)});
    const Photo h = halved(p);
    ASSERT_EQ(h.picture.width, 2);
    ASSERT_EQ(h.picture.height, 2);
    EXPECT_EQ(h.picture.at(0, 0), (Rgb{20, 100, 2}));  // (0 + 10 + 30 + 40) / 4
    EXPECT_EQ(h.picture.at(1, 0), (Rgb{35, 100, 4}));  // the odd column: (20 + 50) / 2, blue 3.5 rounded up
    EXPECT_EQ(h.picture.at(0, 1), (Rgb{65, 100, 7}));  // the odd row: (60 + 70) / 2
    EXPECT_EQ(h.picture.at(1, 1), (Rgb{80, 100, 8}));  // the corner on its own

    // A clear pixel's colour must not show through its block over a background.
    Photo clear{RgbImage(2, 1, Rgb{200, 0, 0}), {255, 0}};
    clear.picture.set(1, 0, {0, 0, 255});
    const Photo half = halved(clear);
    EXPECT_EQ(half.alpha, std::vector<std::uint8_t>{128});
    EXPECT_EQ(half.picture.at(0, 0), (Rgb{200, 0, 0}));
    // The mean of red over green and of the green showing through: (100, 127.5, 0).
    EXPECT_EQ(half.over({0, 255, 0}).at(0, 0), (Rgb{100, 127, 0}));
}

TEST(PhotoPyramid, TheLevelKeepsTwoSourcePixelsPerTargetPixel) {
    const PhotoPyramid pyramid(photo(4000, 3000, 1));
    ASSERT_GE(pyramid.levelCount(), 3);
    for (int k = 1; k < pyramid.levelCount(); ++k) {
        EXPECT_EQ(pyramid.level(k).picture.width, (pyramid.level(k - 1).picture.width + 1) / 2);
        EXPECT_EQ(pyramid.level(k).picture.height, (pyramid.level(k - 1).picture.height + 1) / 2);
    }
    EXPECT_EQ(pyramid.photo().picture.width, 4000);
    struct Case {
        double w, h;
        int tw, th, level;
    };
    const Case cases[] = {
        {4000, 2925, 320, 234, 2},  // 12.5 pixels per target pixel: 4 halvings would leave 0.8
        {1280, 936, 320, 234, 1},   // exactly 2 after one halving
        {1279, 936, 320, 234, 0},   // a hair short of it
        {640, 468, 320, 234, 0},
        {4000, 3000, 79, 20, 2},    // the deepest level there is, not beyond
        {250, 187.5, 320, 234, 0},  // zoomed in past the source's pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " to " << c.tw << " x " << c.th);
        EXPECT_EQ(pyramid.levelFor({0, 0, c.w, c.h}, c.tw, c.th), c.level);
    }
}

TEST(PhotoPyramid, ScalingFromALevelGivesWhatTheWholePhotoGives) {
    for (const bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "with alpha" : "opaque");
        const Photo source = photo(2600, 1990, 5, alpha);
        const PhotoPyramid pyramid{Photo(source)};
        struct Case {
            CropFrame frame;
            int tw, th;
        };
        const Case cases[] = {
            {{0, 0, 2600, 1990}, 320, 234},    // the whole photo, level 1 or 2
            {{400, 200, 1280, 936}, 320, 234}, // frame on even pixels, level 1
            {{1, 3, 2599, 1987}, 79, 20},      // odd edges, the deepest level
            {{-300, 0, 3200, 1990}, 320, 234}, // reaching beyond the source ("einpassen")
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.frame.x << "," << c.frame.y << " " << c.frame.width << " x " << c.frame.height);
            const RgbImage direct = scalePhoto(source, c.frame, c.tw, c.th, {30, 60, 90});
            const RgbImage fromLevel = pyramid.scale(c.frame, c.tw, c.th, {30, 60, 90});
            ASSERT_GT(pyramid.levelFor(c.frame, c.tw, c.th), 0);
            // Each halving rounds once; a frame edge inside a halved pixel blends half a pixel more.
            EXPECT_LE(largestDifference(direct, fromLevel), 2);
        }
    }
}

TEST(PhotoPyramid, TheSessionScalesThroughItAndKeepsThePhotoUncopied) {
    StartImageEditor editor;
    editor.availableCount = 200;
    editor.imageDataSize = 60'000;
    const Photo source = photo(2000, 1500, 9);
    const std::uint8_t* pixels = nullptr;
    Photo moved = source;
    pixels = moved.picture.rgb.data();
    PhotoFitSession session(std::move(moved), editor);
    EXPECT_EQ(session.photo().picture.rgb.data(), pixels);
    session.setZoom(1.5);
    session.moveFrame(300, -100);
    EXPECT_EQ(session.scaled(), session.pyramid()->scale(session.frame(), 320, 234, {}));
    EXPECT_LE(largestDifference(session.scaled(), scalePhoto(source, session.frame(), 320, 234, {})), 2);
}
