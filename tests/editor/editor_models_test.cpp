// Colour sets, reduction, sliders, DSP fitting, encoder and the expert click rules.
#include "graphics/colour_set.hpp"
#include "message_text.hpp"
#include "graphics/dsp_fit.hpp"
#include "graphics/encoder.hpp"
#include "graphics/expert_selection.hpp"
#include "graphics/messages.hpp"
#include "graphics/palette_strip.hpp"
#include "graphics/reduction.hpp"
#include "reference.hpp"
#include "test_pictures.hpp"

#include <gtest/gtest.h>

#include <random>

using namespace zarvelo;

namespace {

// A one-row picture whose pixels take the given colours with the given counts, in
// that order of first appearance.
RgbImage pictureOf(const std::vector<std::pair<Rgb, int>>& colours) {
    // The width is the sum of all counts, so the picture is one row and colours run left to right
    // in the order given: {{a, 2}, {b, 3}} gives the 5 x 1 row a a b b b.
    int pixels = 0;
    for (const auto& [c, n] : colours) pixels += n;
    const int width = pixels;
    RgbImage img(width, 1);
    int p = 0;
    for (const auto& [c, n] : colours)
        for (int i = 0; i < n; ++i, ++p) img.set(p % width, p / width, c);
    return img;
}

// Each channel is cast to std::uint8_t, so values should lie in 0..255; the tests here pass at
// most 225.
Rgb grey(int v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v)}; }

}  // namespace

// --- colour sets ---

TEST(ColourSet, OneColourPicture) {
    // 320 x 234 = 74880 pixels of one colour, the count expected for entry 0.
    const RgbImage img(320, 234, Rgb{10, 20, 30});
    const ColourSet o = *OriginalBild_FarbPal(img);
    EXPECT_EQ(o.count, 1);
    EXPECT_EQ(o.palette[0], (Rgb{10, 20, 30}));
    EXPECT_EQ(o.pixelCounts[0], 74880);
    // Entries past count hold the filler given to the builder; DSP_erstelle_O_Palette on a 79 x 20
    // picture fills with kWhiteFiller instead.
    EXPECT_EQ(o.palette[1], kGreyFiller);
    // The encoder tests below expect each 320-pixel row as runs of at most 255, here 255 + 65,
    // stored as entry and run byte pairs: 234 rows x 2 pairs x 2 bytes = 936.
    EXPECT_EQ(encodedSize(o), 936u);
    EXPECT_EQ(START_zaehle_Farben(img), 1);
    EXPECT_EQ(DSP_erstelle_O_Palette(RgbImage(79, 20, Rgb{1, 2, 3}))->palette[1], kWhiteFiller);
}

TEST(ColourSet, EntriesFollowFirstAppearance) {
    RgbImage img(320, 234, Rgb{0, 0, 200});
    img.set(0, 0, {1, 1, 1});    // unique top-left colour
    img.set(5, 3, {9, 9, 9});
    img.set(319, 233, {9, 9, 9});
    // Entries are numbered in row-major scan order: (0, 0) gives entry 0, (1, 0) the background
    // entry 1 and (5, 3) entry 2; the pixel at (319, 233) reuses entry 2, giving it 2 pixels.
    const ColourSet o = *OriginalBild_FarbPal(img);
    ASSERT_EQ(o.count, 3);
    EXPECT_EQ(o.palette[0], (Rgb{1, 1, 1}));
    EXPECT_EQ(o.pixelCounts[0], 1);
    EXPECT_EQ(o.palette[1], (Rgb{0, 0, 200}));
    EXPECT_EQ(o.palette[2], (Rgb{9, 9, 9}));
    EXPECT_EQ(o.pixelCounts[2], 2);
    EXPECT_EQ(o.at(319, 233), 2);
}

TEST(ColourSet, ColourLimit) {
    for (const int colours : {255, 256, 257}) {
        // Pixel i gets (i & 0xFF, i >> 8, 7) through the casts, and i = 0 equals the background
        // (0, 0, 7), so the picture holds exactly `colours` distinct colours.
        RgbImage img(320, 234, Rgb{0, 0, 7});
        for (int i = 0; i < colours; ++i) img.set(i % 320, i / 320, {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 7});
        // Up to 256 colours are counted; at 257 START_zaehle_Farben returns 0, as it does for an
        // empty image, and OriginalBild_FarbPal returns no set.
        EXPECT_EQ(START_zaehle_Farben(img), colours <= 256 ? colours : 0) << colours;
        EXPECT_EQ(OriginalBild_FarbPal(img).has_value(), colours <= 256) << colours;
    }
    EXPECT_EQ(START_zaehle_Farben(RgbImage()), 0);
}

TEST(ColourSet, BuilderMatchesLinearSearch) {
    std::mt19937 rng(5);
    for (int round = 0; round < 30; ++round) {
        // The fixed seed keeps the 30 pictures reproducible; each asks for 1 to 256 colours on 40
        // x 17 pixels.
        const RgbImage img = synth::randomPicture(rng, 40, 17, 1 + static_cast<int>(rng() % 256));
        EXPECT_EQ(*buildColourSet(img, kGreyFiller), reference::buildSet(img, kGreyFiller)) << round;
    }
}

// --- pairwise reduction ---

namespace {

// The editor's road: the merge sequence down to `target`, applied whole.
void reduceTo(ColourSet& s, int target) {
    // compute with a target yields the merges down to that count and seq.size() applies all of
    // them; without a target the sequence runs all the way down, and a prefix of n steps removes n
    // colours.
    const MergeSequence seq = MergeSequence::compute(s, target);
    s = seq.apply(s, seq.size());
}

}  // namespace

TEST(Reduction, DifferenceOneBeforeTwo) {
    // Pairs (0,1) differ by 2, (2,3) by 1: the later pair with the smaller difference goes first.
    ColourSet s = *OriginalBild_FarbPal(pictureOf({{grey(10), 5}, {{12, 10, 10}, 5}, {grey(100), 5}, {{100, 100, 101}, 5}}));
    // Four colours to three is a single merge; the surviving entry 2 holds 5 + 5 = 10 pixels and
    // the freed slot 3 returns to the grey filler.
    reduceTo(s, 3);
    ASSERT_EQ(s.count, 3);
    EXPECT_EQ(s.palette[0], grey(10));
    EXPECT_EQ(s.palette[1], (Rgb{12, 10, 10}));
    EXPECT_EQ(s.palette[2], grey(100));  // equal counts: the lower entry's colour survives
    EXPECT_EQ(s.palette[3], kGreyFiller);
    EXPECT_EQ(s.pixelCounts[2], 10);
}

TEST(Reduction, RarerColourTakesTheFrequentOne) {
    // Entry 3 (10 pixels) and entry 7 (50 pixels) are the closest pair.
    std::vector<std::pair<Rgb, int>> colours;
    // Ten entries grey(0), grey(25) ... grey(225), 20 pixels each, except entry 3 with 10 and
    // entry 7 with 50; the next two lines turn those two into greens only 3 apart.
    for (int e = 0; e < 10; ++e) colours.push_back({grey(e * 25), e == 3 ? 10 : e == 7 ? 50 : 20});
    colours[3].first = {0, 200, 0};
    colours[7].first = {0, 203, 0};
    const ColourSet before = *OriginalBild_FarbPal(pictureOf(colours));
    ColourSet s = before;
    // One merge: entry 3 keeps its slot but takes entry 7's colour and 10 + 50 = 60 pixels;
    // entries 8 and 9 move down to 7 and 8, and slot 9 becomes the filler.
    reduceTo(s, 9);
    ASSERT_EQ(s.count, 9);
    EXPECT_EQ(s.palette[3], (Rgb{0, 203, 0}));
    EXPECT_EQ(s.pixelCounts[3], 60);
    for (int e = 7; e < 9; ++e) EXPECT_EQ(s.palette[e], before.palette[e + 1]);
    EXPECT_EQ(s.palette[9], kGreyFiller);
    // Every pixel index follows the same renumbering: old 7 becomes 3, anything above 7 drops by
    // one, the rest stay.
    for (std::size_t p = 0; p < s.index.size(); ++p) {
        const int old = before.index[p];
        EXPECT_EQ(s.index[p], old == 7 ? 3 : old > 7 ? old - 1 : old);
    }
}

TEST(Reduction, MatchesThePlainProcedureOnRandomPictures) {
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        // rng() % 255 gives 0..254, so 2 to 256 colours are requested; the picture may hold fewer,
        // hence the target comes from o.count and can equal it, meaning no merge.
        const int colours = 2 + static_cast<int>(rng() % 255);
        const RgbImage img = synth::randomPicture(rng, 32, 12, colours);
        const ColourSet o = *OriginalBild_FarbPal(img);
        const int target = 1 + static_cast<int>(rng() % o.count);
        ColourSet plain = o, fast = o;
        reference::reduceToColor(plain, target);
        reduceTo(fast, target);
        ASSERT_EQ(fast, plain) << "round " << round << " target " << target;
        // Every shorter prefix of one sequence gives the same set as reducing in steps.
        const MergeSequence seq = MergeSequence::compute(o);
        ASSERT_EQ(seq.apply(o, o.count - target), plain) << round;
        ASSERT_EQ(seq.encodedSizeAfter(o, o.count - target), encodedSize(plain));
    }
}

TEST(Reduction, FittingMatchesThePlainLoop) {
    // Full-size pictures against the plain loop (slow, so a few only).
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        const ColourSet o = *OriginalBild_FarbPal(synth::photoPicture(seed, 60 + 40 * static_cast<int>(seed)));
        // 936 is the one-colour size from the first test; at encodedSize(o) - 2 the original is 2
        // bytes too large, at encodedSize(o) it fits as it is.
        for (const std::size_t size : {std::size_t{936}, std::size_t{5000}, encodedSize(o) - 2, encodedSize(o)}) {
            int plainMax = 0;
            // plainMax is filled by the reference with its maximum colour count, compared with
            // fast.maximumPossible.
            const ColourSet plain = reference::maxBerechneBild(o, size, plainMax);
            const MaxFit fast = MAX_berechne_Bild(o, size);
            EXPECT_EQ(fast.set, plain) << seed << " " << size;
            EXPECT_EQ(fast.maximumPossible, plainMax);
            EXPECT_TRUE(fast.fits);
        }
    }
}

TEST(Reduction, FittingLeavesAFittingPictureAlone) {
    const ColourSet o = *OriginalBild_FarbPal(synth::photoPicture(3, 40));
    // With 100 bytes to spare no merge is needed, so the set comes back equal to O and the maximum
    // is O's own count.
    const MaxFit fit = MAX_berechne_Bild(o, encodedSize(o) + 100);
    EXPECT_EQ(fit.set, o);
    EXPECT_EQ(fit.maximumPossible, o.count);
    // A space below one colour's code cannot be met: stop at one colour instead of looping.
    const MaxFit none = MAX_berechne_Bild(o, 100);
    EXPECT_EQ(none.set.count, 1);
    EXPECT_FALSE(none.fits);
}

// --- sliders ---

TEST(StartSlider, StepsGiveTheSameSetAsOneMove) {
    const ColourSet o = *OriginalBild_FarbPal(synth::photoPicture(7, 40));
    ASSERT_EQ(o.count, 40);
    const MergeSequence seq = MergeSequence::compute(o);
    // setFor(count) applies o.count - count merges of one shared sequence, so every slider count
    // reads a prefix of it.
    auto setFor = [&](int count) { return seq.apply(o, o.count - count); };
    // 40 -> 30 -> 35 versus 40 -> 35, MAX = O with 40 colours, 64 available entries.
    SliderOutcome down = TB_StartbildChange(40, 40, 64, 30);
    EXPECT_EQ(down.count, 30);
    ColourSet plain = o;
    reference::reduceToColor(plain, 30);
    EXPECT_EQ(setFor(down.count), plain);
    // Going back up from 30 to 35 must give the same set as a fresh reduction of O to 35.
    const SliderOutcome up = TB_StartbildChange(30, 40, 64, 35);
    EXPECT_TRUE(up.changed);
    EXPECT_EQ(up.count, 35);
    EXPECT_EQ(up.position, 35);
    plain = o;
    reference::reduceToColor(plain, 35);
    EXPECT_EQ(setFor(up.count), plain);
}

TEST(StartSlider, Rules) {
    // akt is the current count, max the highest count allowed, available the entry count and
    // position the requested value; expected is {changed, count, position}.
    struct Case {
        int akt, max, available, position;
        SliderOutcome expected;
    };
    const Case cases[] = {
        {40, 40, 64, 50, {false, 40, 40}},  // above MAX with all of MAX's colours: back to the count
        {30, 40, 64, 50, {true, 40, 40}},   // raising above MAX: AKT = MAX, slider at MAX's count
        {30, 40, 64, 64, {true, 40, 40}},
        {40, 40, 64, 1, {true, 1, 1}},
        {1, 40, 64, 0, {false, 1, 1}},  // below the minimum: the track bar holds 1
        {5, 5, 5, 9, {false, 5, 5}},    // above the maximum
        {3, 7, 256, 256, {true, 7, 7}}, // all 256 entries available
    };
    // In every case the count is the position clamped to 1..max, and changed is set exactly when
    // that differs from akt: 30 -> 50 clamps to 40 and changes, 40 -> 50 clamps to 40 and does
    // not.
    for (const Case& c : cases) {
        const SliderOutcome out = TB_StartbildChange(c.akt, c.max, c.available, c.position);
        EXPECT_EQ(out.changed, c.expected.changed) << c.akt << " -> " << c.position;
        EXPECT_EQ(out.count, c.expected.count) << c.akt << " -> " << c.position;
        EXPECT_EQ(out.position, c.expected.position) << c.akt << " -> " << c.position;
    }
}

TEST(DspSlider, OneColourPerEvent) {
    struct Case {
        int m, original, available, position;
        SliderOutcome expected;
    };
    // Each event moves the count by at most one colour toward the position (12 -> 5 gives 11, 5 ->
    // 9 gives 6) and never above original; the reported position is capped at available, so 255
    // colours show the slider at 120.
    const Case cases[] = {
        {12, 12, 40, 5, {true, 11, 11}},     // a jump from 12 to 5 is one step
        {11, 12, 40, 11, {false, 11, 11}},   // the program setting the new count changes nothing
        {5, 12, 40, 9, {true, 6, 6}},
        {12, 12, 40, 20, {true, 12, 12}},    // never more than the original
        {40, 50, 40, 40, {false, 40, 40}},   // at the maximum
        {1, 12, 40, 1, {false, 1, 1}},
        {256, 256, 120, 119, {true, 255, 120}},  // more colours than the slider's range
    };
    for (const Case& c : cases) {
        const SliderOutcome out = TB_DSPChange(c.m, c.original, c.available, c.position);
        EXPECT_EQ(out.changed, c.expected.changed) << c.m << " -> " << c.position;
        EXPECT_EQ(out.count, c.expected.count) << c.m << " -> " << c.position;
        EXPECT_EQ(out.position, c.expected.position) << c.m << " -> " << c.position;
    }
}

// --- DSP logo fitting ---

namespace {

// A set with the given colours, one pixel row each, of the given size.
ColourSet setOf(const std::vector<Rgb>& colours, int width, int height) {
    // Pixel i in row-major order takes colours[i] and all others the last colour, so with distinct
    // colours entry i is colours[i]; colours must fit in width x height pixels.
    RgbImage img(width, height, colours.back());
    for (std::size_t i = 0; i < colours.size(); ++i)
        img.set(static_cast<int>(i) % width, static_cast<int>(i) / width, colours[i]);
    return *buildColourSet(img, kWhiteFiller);
}

// 30 start colours (k*8, 0, 0); a logo of 10 colours, entries 0 and 5 equal to start colours,
// the others at differences 40, 6, 25, 3, 30, 9, 50, 12 from their nearest start colour.
struct FitExample {
    ColourSet akt, logo;
    FitExample() {
        std::vector<Rgb> start;
        for (int k = 0; k < 30; ++k) start.push_back({static_cast<std::uint8_t>(k * 8), 0, 0});
        // The start set is a full 320 x 234 picture whose entry k is (k * 8, 0, 0).
        akt = setOf(start, 320, 234);
        const int extra[8] = {40, 6, 25, 3, 30, 9, 50, 12};
        std::vector<Rgb> colours;
        int e = 0;
        // Logo entry d has red 16 * d, the red of start entry 2 * d; entries 0 and 5 copy start
        // entries 0 and 10, the others take blue from extra in order, so entry 4 is (64, 0, 3), 3
        // away from start entry 8.
        for (int d = 0; d < 10; ++d) {
            if (d == 0 || d == 5) {
                colours.push_back(start[static_cast<std::size_t>(d * 2)]);
                continue;
            }
            colours.push_back({static_cast<std::uint8_t>(16 * d), 0, static_cast<std::uint8_t>(extra[e++])});
        }
        // The logo has 79 x 20 = 1580 pixels; setOf puts logo entry d on pixel d for d < 10, so
        // finalImage can be read per entry in the tests.
        logo = setOf(colours, 79, 20);
    }
};

}  // namespace

TEST(DspFit, EverythingFits) {
    const FitExample ex;
    const DspFit fit = optimiere_Palette_fuer_DSP(ex.akt, ex.logo, 40);
    // 30 start colours plus 10 logo colours minus 2 identical gives 38 needed, within 40
    // available, so nothing is replaced and the threshold stays 0.
    EXPECT_EQ(fit.identical, 2);
    EXPECT_EQ(fit.needed, 38);
    EXPECT_EQ(fit.threshold, 0);
    EXPECT_EQ(fit.totalCount, 38);
    // The eight logo colours not found in the start image take combined slots 30 to 37 in entry
    // order; slot 38 is the first unused one.
    int k = 30;
    for (int d = 0; d < 10; ++d) {
        if (d == 0 || d == 5) continue;
        EXPECT_EQ(fit.combined[static_cast<std::size_t>(k)], ex.logo.palette[static_cast<std::size_t>(d)]) << d;
        ++k;
    }
    EXPECT_EQ(fit.combined[38], kWhiteFiller);
    // finalImage holds a combined index per logo pixel.
    EXPECT_EQ(fit.finalImage[0], 0);  // logo entry 0 shares start entry 0
}

TEST(DspFit, ReplacesTheNearestColoursFirst) {
    const FitExample ex;
    const DspFit fit = optimiere_Palette_fuer_DSP(ex.akt, ex.logo, 35);
    // With 35 available, 38 - 35 = 3 logo colours must reuse start colours.
    EXPECT_EQ(fit.needed, 38);
    EXPECT_EQ(fit.totalCount, 35);
    // Differences 3 (logo entry 4), 6 (entry 2) and 9 (entry 7) are replaced; 9 needs threshold 10.
    EXPECT_EQ(fit.threshold, 10);
    // Each replaced logo entry d takes start entry 2 * d's colour in the DSP palette, and its
    // pixel points at that start entry.
    for (const auto& [logo, start] : {std::pair{4, 8}, std::pair{2, 4}, std::pair{7, 14}}) {
        EXPECT_EQ(fit.finalDspPalette[static_cast<std::size_t>(logo)], ex.akt.palette[static_cast<std::size_t>(start)]);
        EXPECT_EQ(fit.finalImage[static_cast<std::size_t>(logo)], start);
    }
    const int own[5] = {1, 3, 6, 8, 9};
    // The kept logo entries 1, 3, 6, 8 and 9, at differences 40, 25, 30, 50 and 12, get slots 30
    // to 34 in entry order, leaving slot 35 as filler.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(fit.combined[static_cast<std::size_t>(30 + k)], ex.logo.palette[static_cast<std::size_t>(own[k])]);
        EXPECT_EQ(fit.finalImage[static_cast<std::size_t>(own[k])], 30 + k);
    }
    EXPECT_EQ(fit.combined[35], kWhiteFiller);
}

TEST(DspFit, AllLogoColoursInTheStartImage) {
    const FitExample ex;
    // The logo's colours are start entries 3, 0 and 29, the last also filling the rest of its
    // pixels, so all three are identical and needed stays at 30.
    ColourSet logo = setOf({ex.akt.palette[3], ex.akt.palette[0], ex.akt.palette[29]}, 79, 20);
    const DspFit fit = optimiere_Palette_fuer_DSP(ex.akt, logo, 30);
    EXPECT_EQ(fit.identical, 3);
    EXPECT_EQ(fit.needed, 30);
    EXPECT_EQ(fit.totalCount, 30);
    EXPECT_EQ(fit.threshold, 0);
    for (auto e : fit.finalImage) EXPECT_TRUE(e == 3 || e == 0 || e == 29);
}

TEST(DspFit, LogoOf256Colours) {
    std::vector<Rgb> start, logoColours;
    // Start colours (2k, 50, 0) and logo colours (d, 0, d % 7) never share green, so none is
    // identical and the sum line reads 100 + 256 = 356.
    for (int k = 0; k < 100; ++k) start.push_back({static_cast<std::uint8_t>(k * 2), 50, 0});
    for (int d = 0; d < 256; ++d) logoColours.push_back({static_cast<std::uint8_t>(d), 0, static_cast<std::uint8_t>(d % 7)});
    const ColourSet akt = setOf(start, 320, 234), logo = setOf(logoColours, 79, 20);
    const DspFit fit = optimiere_Palette_fuer_DSP(akt, logo, 120);
    EXPECT_EQ(fit.report[2], "Summe Farben:                     356");
    // With only 120 entries, 20 slots remain for 256 logo colours; threshold, combined palette and
    // pixel mapping must match the reference loop.
    EXPECT_EQ(fit.totalCount, 120);
    const reference::Fit plain = reference::dspFit(akt, logo, 120);
    EXPECT_EQ(fit.threshold, plain.threshold);
    EXPECT_EQ(fit.combined, plain.combined);
    EXPECT_EQ(fit.finalImage, plain.finalImage);
}

TEST(DspFit, MatchesThePlainLoopOnRandomSets) {
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        const ColourSet akt = *buildColourSet(synth::randomPicture(rng, 40, 10, 1 + static_cast<int>(rng() % 120)), kGreyFiller);
        const ColourSet logo = *buildColourSet(synth::randomPicture(rng, 79, 20, 1 + static_cast<int>(rng() % 256)), kWhiteFiller);
        // available runs from akt.count to 256, as rng() % (257 - akt.count) adds 0 up to 256 -
        // akt.count.
        const int available = akt.count + static_cast<int>(rng() % static_cast<unsigned>(257 - akt.count));
        const DspFit fit = optimiere_Palette_fuer_DSP(akt, logo, available);
        const reference::Fit plain = reference::dspFit(akt, logo, available);
        ASSERT_EQ(fit.identical, plain.identical) << round;
        ASSERT_EQ(fit.needed, plain.needed) << round;
        ASSERT_EQ(fit.threshold, plain.threshold) << round;
        ASSERT_EQ(fit.totalCount, plain.total) << round;
        ASSERT_EQ(fit.combined, plain.combined) << round;
        ASSERT_EQ(fit.finalDspPalette, plain.finalDspPalette) << round;
        ASSERT_EQ(fit.finalImage, plain.finalImage) << round;
        ASSERT_LE(fit.totalCount, available);
    }
}

TEST(DspFit, ReportLines) {
    // The arguments fill the seven lines in order.
    const auto lines = dspReport(7, 123, 130, 0, 1000, 12, 5);
    EXPECT_EQ(lines[0], "Anzahl Farben Startbild:            7");
    EXPECT_EQ(lines[1], "Anzahl Farben DSP-Logo:           123");
    EXPECT_EQ(lines[2], "Summe Farben:                     130");
    EXPECT_EQ(lines[3], "davon Identisch:                    0");
    EXPECT_EQ(lines[4], "theoretisch erf. Farbanzahl:      1000");
    EXPECT_EQ(lines[5], "max. erf. Farbdifferenz DSP-Logo:  12");
    EXPECT_EQ(lines[6], "Insgesamt verwendete Farben:        5");
    // Each line is at least 37 characters and its first non-space from column 34 on is its first
    // digit: labels end before column 34 and values start there or later, e.g. 1000 from 34 and 7
    // at 36.
    for (const auto& line : lines) {
        EXPECT_GE(line.size(), 37u);
        EXPECT_EQ(line.find_first_not_of(' ', 34), line.find_first_of("0123456789")) << line;
    }
}

// --- palette strip ---

TEST(PaletteStrip, CellsRoundHalvesToEven) {
    // 319 / 2 = 159.5: the edge rounds to 160; 319 / 4 = 79.75.
    EXPECT_EQ(paletteCell(0, paletteCellWidth(2)), (std::pair{0, 160}));
    EXPECT_EQ(paletteCell(1, paletteCellWidth(2)), (std::pair{160, 319}));
    // For w = 79.75, cell 1 runs from 79.75 -> 80 to 159.5 -> 160 and cell 2 ends at 239.25 ->
    // 239.
    EXPECT_EQ(paletteCell(1, paletteCellWidth(4)), (std::pair{80, 160}));
    EXPECT_EQ(paletteCell(2, paletteCellWidth(4)), (std::pair{160, 239}));
    // 0.5 x 5 = 2.5 -> 2, 0.5 x 7 = 3.5 -> 4
    EXPECT_EQ(paletteCell(5, 0.5), (std::pair{2, 3}));
    EXPECT_EQ(paletteCell(7, 0.5), (std::pair{4, 4}));
    // Zero entries give a width of 0.0 rather than a division by zero.
    EXPECT_EQ(paletteCellWidth(0), 0.0);
    EXPECT_EQ(paletteCell(3, paletteCellWidth(256)).second, 5);  // 4 x 1.24609 = 4.98
}

TEST(PaletteStrip, DrawsUsedEntriesAndUnusedSlots) {
    Palette pal{};
    pal[0] = {1, 2, 3};
    // Only entry 0 is used, so cell 0 is filled with its colour, including row 12 at x = 105;
    // cells 1 and 2 are drawn as unused slots.
    const RgbImage strip = paletteStrip(pal, 1, 3);  // cells 0..106, 106..213, 213..319
    EXPECT_EQ(strip.at(0, 0), (Rgb{1, 2, 3}));
    EXPECT_EQ(strip.at(105, 12), (Rgb{1, 2, 3}));
    EXPECT_EQ(strip.at(106, 6), (Rgb{255, 255, 255}));  // entry 1, odd: white above
    EXPECT_EQ(strip.at(106, 7), (Rgb{0, 0, 0}));
    // Unused slots alternate by entry parity: odd ones are white through row 6 and black from row
    // 7, even ones the reverse.
    EXPECT_EQ(strip.at(318, 6), (Rgb{0, 0, 0}));  // entry 2, even: black above
    EXPECT_EQ(strip.at(318, 12), (Rgb{255, 255, 255}));
}

TEST(PaletteStrip, Readout) {
    // Pixel 0 is (9, 8, 7) and the other nine pixels (1, 1, 1), so entry 0 has one pixel and the
    // set holds two entries.
    ColourSet s = setOf({{9, 8, 7}, {1, 1, 1}}, 10, 1);
    const double w = paletteCellWidth(4);  // 79.75
    EXPECT_EQ(paletteStripEntry(0, w), 0);
    EXPECT_EQ(paletteStripEntry(119, w), 1);  // 119 / 79.75 - 0.5 = 0.99
    EXPECT_EQ(paletteStripEntry(120, w), 1);  // 1.0047
    // x = 10 gives 10 / 79.75 - 0.5 = -0.37, entry 0; positions read one-based, so entry 0 shows
    // "1".
    const StripReadout used = paletteStripReadout(s, 10, w);
    EXPECT_EQ(used.position, "1");
    EXPECT_EQ(used.red, "9");
    EXPECT_EQ(used.pixels, "1");
    const StripReadout unused = paletteStripReadout(s, 200, w);  // 2.007 -> entry 2
    // Entry 2 lies past the set's two entries, so only its position is shown and every other field
    // is "-".
    EXPECT_EQ(unused.position, "3");
    EXPECT_EQ(unused.red, "-");
    EXPECT_EQ(unused.green, "-");
    EXPECT_EQ(unused.blue, "-");
    EXPECT_EQ(unused.pixels, "-");
}

// --- encoder ---

namespace {

std::vector<std::uint8_t> plainIndexImage(std::uint8_t e) { return std::vector<std::uint8_t>(320 * 234, e); }

}  // namespace

TEST(Encoder, OneColourAndPadding) {
    const auto exact = NEU_berechne_Bild(plainIndexImage(0), 936);
    ASSERT_TRUE(exact);
    ASSERT_EQ(exact->size(), 936u);
    // Each of the 234 rows encodes as (0, 255) then (0, 65), four bytes per row.
    for (std::size_t p = 0; p < 936; p += 4) {
        EXPECT_EQ((*exact)[p + 1], 255);
        EXPECT_EQ((*exact)[p + 3], 65);
    }
    const auto padded = NEU_berechne_Bild(plainIndexImage(0), 940);
    ASSERT_TRUE(padded);
    ASSERT_EQ(padded->size(), 940u);
    const Bytes bottom(padded->begin(), padded->begin() + 8);
    // The four extra bytes come from splitting the first row's 255 run into 253 + 1 + 1; from byte
    // 8 on, the output equals the exact code from byte 4.
    EXPECT_EQ(bottom, (Bytes{0, 253, 0, 1, 0, 1, 0, 65}));
    EXPECT_TRUE(std::equal(padded->begin() + 8, padded->end(), exact->begin() + 4));
    EXPECT_FALSE(NEU_berechne_Bild(plainIndexImage(0), 934));  // does not fit
    EXPECT_FALSE(NEU_berechne_Bild(plainIndexImage(0), 939));  // odd
    EXPECT_FALSE(NEU_berechne_Bild(plainIndexImage(0), kMaxImageDataSize + 2));
    const auto full = NEU_berechne_Bild(plainIndexImage(0), kMaxImageDataSize);
    ASSERT_TRUE(full);
    // At kMaxImageDataSize every run byte is 1, so each pixel gets its own pair.
    for (std::size_t p = 1; p < full->size(); p += 2) ASSERT_EQ((*full)[p], 1);
}

TEST(Encoder, BottomRowFirstAndNoSplitWhenExact) {
    auto img = plainIndexImage(1);
    for (int x = 0; x < 320; ++x) img[233 * 320 + x] = static_cast<std::uint8_t>(x < 3 ? 2 : 1);
    const std::size_t size = encodedSize(img, 320, 234);
    const auto code = NEU_berechne_Bild(img, size);
    ASSERT_TRUE(code);
    // The code starts with the bottom row: 3 pixels of entry 2, then 255 + 62 = 317 of entry 1,
    // with no further split when size equals encodedSize.
    EXPECT_EQ(Bytes(code->begin(), code->begin() + 6), (Bytes{2, 3, 1, 255, 1, 62}));
    EXPECT_EQ(code->size(), size);
}

TEST(Encoder, WritesThroughTheAvailableEntries) {
    // Every byte starts as 0xAB, so written bytes that differ from it show up in the change count.
    Bytes flash(0x10000, 0xAB);
    const std::size_t paletteOffset = 0x8000, startOffset = 0x100, dspOffset = 0x9000;
    Palette combined{};
    combined[0] = {1, 2, 3};
    combined[1] = {4, 5, 6};
    combined[2] = {7, 8, 9};
    // The list maps local entry i to firmware entry list[i]: 0 -> 5, 1 -> 9, 2 -> 17.
    const std::vector<std::uint8_t> list = {5, 9, 17};
    Bytes code = {0, 200, 1, 100, 2, 20};
    const Bytes before = flash;
    ASSERT_TRUE(NEU_zu_BIN(flash, startOffset, code, list, combined, 3, paletteOffset).ok());
    EXPECT_EQ(Bytes(flash.begin() + startOffset, flash.begin() + startOffset + 6), (Bytes{5, 200, 9, 100, 17, 20}));
    // Both palettes, the second 0x300 bytes after the first, hold three bytes per entry at 3 *
    // entry: entry 5 at 15, 9 at 27, 17 at 51.
    for (const std::size_t base : {paletteOffset, paletteOffset + 0x300}) {
        EXPECT_EQ(flash[base + 15], 1);
        EXPECT_EQ(flash[base + 27 + 2], 6);
        EXPECT_EQ(flash[base + 51 + 1], 8);
    }
    std::size_t changed = 0;
    for (std::size_t i = 0; i < flash.size(); ++i) changed += flash[i] != before[i];
    // 6 code bytes plus 3 entries x 3 channels x 2 palettes; nothing else differs.
    EXPECT_EQ(changed, 6u + 18u);

    // Pixel 0 uses local entry 0 and the rest entry 2, so the written logo starts with 5 and ends
    // with 17.
    std::vector<std::uint8_t> logo(1580, 2);
    logo[0] = 0;
    ASSERT_TRUE(DSP_zu_BIN(flash, dspOffset, logo, list).ok());
    EXPECT_EQ(flash[dspOffset], 5);
    EXPECT_EQ(flash[dspOffset + 1579], 17);

    // Nothing is written when any part falls outside the image or the list; the message says which.
    const Bytes kept = flash;
    // flash.size() - 4 leaves room for only 4 of the 6 code bytes.
    EXPECT_EQ(NEU_zu_BIN(flash, flash.size() - 4, code, list, combined, 3, paletteOffset).message(), messageText(msg::startImageNotWritten(GraphicsMessage::InvalidStartImageSpace)));
    // Entry 3 in {3, 1} has no list slot; the next call's colour count of 4 also exceeds the three
    // listed entries.
    EXPECT_EQ(NEU_zu_BIN(flash, startOffset, Bytes{3, 1}, list, combined, 3, paletteOffset).message(), messageText(msg::startImageNotWritten(GraphicsMessage::NoAvailableEntries)));
    EXPECT_EQ(NEU_zu_BIN(flash, startOffset, code, list, combined, 4, paletteOffset).message(), messageText(msg::startImageNotWritten(GraphicsMessage::NoAvailableEntries)));
    // Two palettes need 0x600 bytes, one more than remains.
    EXPECT_EQ(NEU_zu_BIN(flash, startOffset, code, list, combined, 3, flash.size() - 0x5FF).message(),
              messageText(msg::startImageNotWritten(GraphicsMessage::PalettesOutside)));
    // Only 1579 bytes remain for the 1580-byte logo; next, a 1579-pixel logo is refused as not
    // fitted.
    EXPECT_EQ(DSP_zu_BIN(flash, flash.size() - 1579, logo, list).message(), messageText(msg::startImageNotWritten(GraphicsMessage::DspLogoOutsideImage)));
    EXPECT_EQ(DSP_zu_BIN(flash, dspOffset, std::vector<std::uint8_t>(1579), list).message(), messageText(msg::startImageNotWritten(GraphicsMessage::NoFittedDspLogo)));
    // Local entry 3 has no list slot.
    logo[7] = 3;
    EXPECT_EQ(DSP_zu_BIN(flash, dspOffset, logo, list).message(), messageText(msg::startImageNotWritten(GraphicsMessage::NoAvailableEntries)));
    // After all seven refusals the flash must be exactly as before.
    EXPECT_EQ(flash, kept);
}

// --- expert selection ---

TEST(ExpertSelection, ClickLimits) {
    // Entries are marked from 255 downward, so rows fill from row 15 up.
    auto selection = [](int count) {
        EntrySelection s;
        for (int i = 0; i < count; ++i) s.flags[static_cast<std::size_t>(255 - i)] = true;  // from the top down
        s.count = count;
        return s;
    };
    struct Case {
        int count, entry;
        bool row, accepted;
        int countAfter;
    };
    // The table pins down the limits: single adds stop at 128 and row adds above 112 (112 + 16 =
    // 128); row removes need 17 and single removes 2, so one entry stays; removing works above
    // 128.
    const Case cases[] = {
        {128, 0, false, false, 128},  // adding at 128: refused
        {128, 255, false, true, 127}, // removing works
        {113, 0, true, false, 113},   // row add above 112: refused
        {112, 0, true, true, 128},    // row 0 holds no available entry: +16
        {17, 255, true, true, 1},     // clears the 16 entries of row 15
        {16, 255, true, false, 16},   // row remove below 17: refused
        {1, 255, false, false, 1},    // the last entry stays
        {2, 255, false, true, 1},
        {200, 0, false, false, 200},  // more than 128 from the file: adding refused
        {200, 100, false, true, 199}, // removing works
        {256, 16, true, true, 240},
    };
    for (const Case& c : cases) {
        EntrySelection s = selection(c.count);
        const EntrySelection before = s;
        EXPECT_EQ(I_Palette_U10MouseDown(s, c.entry, c.row), c.accepted) << c.count << " " << c.entry;
        EXPECT_EQ(s.count, c.countAfter) << c.count << " " << c.entry;
        if (!c.accepted) {
            EXPECT_EQ(s, before);
        }
        int flags = 0;
        // After every click the number of set flags must equal count.
        for (bool f : s.flags) flags += f;
        EXPECT_EQ(flags, s.count);
    }
}

TEST(ExpertSelection, RowModeAndPointer) {
    // A row click sets the whole row to the opposite of the clicked entry, counting only changes.
    EntrySelection s;
    // Entries 32 and 40 lie in row 2 (32 to 47); clicking the unset entry 33 sets the row,
    // counting only the 14 newly set entries: 2 + 14 = 16.
    s.flags[32] = s.flags[40] = true;
    s.count = 2;
    EXPECT_TRUE(I_Palette_U10MouseDown(s, 33, true));
    EXPECT_EQ(s.count, 16);
    for (int e = 32; e < 48; ++e) EXPECT_TRUE(s.flags[static_cast<std::size_t>(e)]);
    EXPECT_TRUE(isRowMode(true, false, false, true, false));
    EXPECT_FALSE(isRowMode(true, false, false, false, true));  // Ctrl + right: single entry
    EXPECT_FALSE(isRowMode(true, true, false, true, false));
    // Entries are numbered 16 per row: (13, 208) gives 15 * 16 + 1 = 241, (208, 0) the last entry
    // of row 0.
    EXPECT_EQ(selectionEntryAt(208, 0), 15);
    EXPECT_EQ(selectionEntryAt(13, 208), 241);
    EXPECT_EQ(selectionEntryAt(12, 12), 0);
}
