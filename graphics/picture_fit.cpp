#include "graphics/picture_fit.hpp"

#include "graphics/colour_set.hpp"
#include "graphics/encoder.hpp"
#include "graphics/messages.hpp"
#include "graphics/palette_quantiser.hpp"
#include "graphics/picture_quality.hpp"
#include "graphics/reduction.hpp"
#include "graphics/run_budget.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace zarvelo {

namespace {

// Null when the entry count is usable, otherwise the reason it is not.
std::optional<GraphicsMessage> entriesRefusal(int entries) {
    if (entries < 1) return GraphicsMessage::FitNoEntries;
    if (entries > 256) return GraphicsMessage::FitTooManyEntries;
    return std::nullopt;
}

// A small subject of strong colour that stands apart from the rest (a red ladybird on green
// leaves) is too few pixels for the palette's error sum to give it an entry of its own, yet
// the eye goes straight to it. Pixels far in OKLab from every palette colour are gathered
// into groups of similar colour; each group of a plausible subject's size takes an entry
// (a free one, or the one the picture misses least), and its pixels count more in the fit.
struct Standout {
    std::array<double, 3> lab{};
    std::vector<std::size_t> pixels;
};

constexpr double kStandoutDistance = 0.10;  // OKLab: far from every palette colour
constexpr double kStandoutChroma = 0.08;    // OKLab chroma of a colour, not a tint of grey
constexpr double kGroupRadius = 0.10;       // OKLab: pixels of one subject's colour
constexpr float kStandoutWeight = 4.0f;     // how much more a standout pixel's error counts
constexpr double kStandoutWorth = 16.0;     // an entry is given up only for this much more error saved

std::array<double, 3> okLab(Rgb c) {
    static const PerceptualSpace space{FitColourSpace::OkLab, 1.0f};
    const auto p = space.toPoint(c);
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
}

double labDistanceSq(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

std::vector<Standout> findStandouts(const RgbImage& picture, const std::vector<Rgb>& palette, int most) {
    const std::size_t n = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    // Between a few pixels of noise and an area the palette answers for by its own error sum.
    const std::size_t fewest = std::max<std::size_t>(4, n / 4000), largest = n / 50;
    std::vector<std::array<double, 3>> palLab;
    for (const Rgb c : palette) palLab.push_back(okLab(c));
    struct Far {
        std::array<double, 3> lab;
        std::size_t pixel;
    };
    std::vector<Far> far;
    for (std::size_t i = 0; i < n; ++i) {
        const Rgb c{picture.rgb[3 * i], picture.rgb[3 * i + 1], picture.rgb[3 * i + 2]};
        // Cheap first look: a strong colour has channels far apart.
        if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 32) continue;
        const auto lab = okLab(c);
        if (lab[1] * lab[1] + lab[2] * lab[2] < kStandoutChroma * kStandoutChroma) continue;
        double nearest = std::numeric_limits<double>::infinity();
        for (const auto& p : palLab) nearest = std::min(nearest, labDistanceSq(lab, p));
        if (nearest >= kStandoutDistance * kStandoutDistance) far.push_back({lab, i});
    }
    std::vector<Standout> out;
    std::vector<bool> taken(far.size());
    while (static_cast<int>(out.size()) < most) {
        // The group around the far pixel with the most far pixels near it; the first in
        // reading order on ties. Seeds are sampled, so this stays quick however many there are.
        const std::size_t step = std::max<std::size_t>(1, far.size() / 256);
        std::size_t bestSeed = far.size(), bestCount = 0;
        for (std::size_t s = 0; s < far.size(); s += step) {
            if (taken[s]) continue;
            std::size_t count = 0;
            for (std::size_t j = 0; j < far.size(); ++j)
                if (!taken[j] && labDistanceSq(far[s].lab, far[j].lab) < kGroupRadius * kGroupRadius) ++count;
            if (count > bestCount) {
                bestCount = count;
                bestSeed = s;
            }
        }
        if (bestSeed == far.size() || bestCount < fewest) break;
        Standout group;
        for (std::size_t j = 0; j < far.size(); ++j)
            if (!taken[j] && labDistanceSq(far[bestSeed].lab, far[j].lab) < kGroupRadius * kGroupRadius) {
                taken[j] = true;
                group.pixels.push_back(far[j].pixel);
                for (int a = 0; a < 3; ++a) group.lab[static_cast<std::size_t>(a)] += far[j].lab[static_cast<std::size_t>(a)];
            }
        for (double& v : group.lab) v /= static_cast<double>(group.pixels.size());
        if (group.pixels.size() <= largest) out.push_back(std::move(group));
    }
    return out;
}

// Gives each standout group an entry of the palette and weights its pixels up.
void keepStandouts(const RgbImage& picture, PicturePoints& points, std::vector<Rgb>& palette, int entries) {
    // One entry in six at most, and none when there are too few to spare one.
    const int most = entries / 6;
    if (most < 1 || palette.empty()) return;
    const std::vector<Standout> standouts = findStandouts(picture, palette, most);
    if (standouts.empty()) return;
    static const PerceptualSpace ok{FitColourSpace::OkLab, 1.0f};
    std::vector<bool> fixed(palette.size());
    for (const Standout& s : standouts) {
        const Rgb colour = ok.toRgb({static_cast<float>(255 * s.lab[0]), static_cast<float>(255 * s.lab[1]),
                                     static_cast<float>(255 * s.lab[2])});
        if (std::find(palette.begin(), palette.end(), colour) != palette.end()) continue;
        if (static_cast<int>(palette.size()) < entries) {
            palette.push_back(colour);
            fixed.push_back(true);
        } else {
            // The entry whose pixels lose least by going to their next nearest colour.
            std::vector<std::array<float, 3>> pal;
            for (const Rgb c : palette) pal.push_back(points.space.toPoint(c));
            std::vector<double> loss(palette.size());
            for (const ColourCell& cell : points.cells) {
                float d1 = std::numeric_limits<float>::infinity(), d2 = d1;
                std::size_t first = 0;
                for (std::size_t e = 0; e < pal.size(); ++e) {
                    const float d = squaredDistance(cell.mean, pal[e]);
                    if (d < d1) {
                        d2 = d1;
                        d1 = d;
                        first = e;
                    } else if (d < d2) {
                        d2 = d;
                    }
                }
                loss[first] += static_cast<double>(cell.pixels) * (d2 - d1);
            }
            std::size_t drop = palette.size();
            for (std::size_t e = 0; e < palette.size(); ++e)
                if (!fixed[e] && (drop == palette.size() || loss[e] < loss[drop])) drop = e;
            if (drop == palette.size()) break;
            // The subject's error without an entry of its own, against what the picture loses.
            double saved = 0;
            for (const std::size_t i : s.pixels) {
                const std::array<float, 3> p{points.point[0][i], points.point[1][i], points.point[2][i]};
                saved += squaredDistance(p, pal[static_cast<std::size_t>(nearestPoint(pal, p))]);
            }
            if (kStandoutWorth * saved < loss[drop]) continue;
            palette[drop] = colour;
            fixed[drop] = true;
        }
        for (const std::size_t i : s.pixels) points.weight[i] = std::max(points.weight[i], kStandoutWeight);
    }
}

// Each palette colour moved to the mean of the pixels it got; colours left without pixels
// take the mean of the runs that miss their pixels most, where another colour helps most.
// Entries from `movable` on are kept as they are.
std::vector<Rgb> refinePalette(const PicturePoints& points, const RunAssignment& a, const std::vector<Rgb>& palette,
                               std::size_t movable) {
    const std::size_t k = palette.size();
    std::vector<std::array<double, 4>> sums(k, std::array<double, 4>{});
    for (std::size_t i = 0; i < a.index.size(); ++i) {
        auto& s = sums[a.index[i]];
        const double w = points.weight[i];
        for (int c = 0; c < 3; ++c) s[static_cast<std::size_t>(c)] += w * points.point[static_cast<std::size_t>(c)][i];
        s[3] += w;
    }
    std::vector<Rgb> out(palette);
    std::vector<std::size_t> unused;
    for (std::size_t e = 0; e < std::min(k, movable); ++e) {
        if (sums[e][3] == 0) {
            unused.push_back(e);
            continue;
        }
        out[e] = points.space.toRgb({static_cast<float>(sums[e][0] / sums[e][3]), static_cast<float>(sums[e][1] / sums[e][3]),
                                     static_cast<float>(sums[e][2] / sums[e][3])});
    }
    if (unused.empty()) return out;

    struct Run {
        double error;
        std::array<float, 3> mean;
        std::size_t order;  // position in the picture: equal errors go in reading order
    };
    std::vector<Run> runs;
    const int w = points.width;
    std::vector<std::array<float, 3>> palPoints;
    for (const Rgb c : palette) palPoints.push_back(points.space.toPoint(c));
    for (int y = 0; y < points.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w;) {
            const std::uint8_t e = a.index[row + static_cast<std::size_t>(x)];
            int n = 0;
            std::array<double, 3> sum{};
            double error = 0, weights = 0;
            while (x + n < w && a.index[row + static_cast<std::size_t>(x + n)] == e) {
                const std::size_t i = row + static_cast<std::size_t>(x + n);
                const std::array<float, 3> p = {points.point[0][i], points.point[1][i], points.point[2][i]};
                const double wi = points.weight[i];
                for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += wi * p[static_cast<std::size_t>(c)];
                error += wi * squaredDistance(p, palPoints[e]);
                weights += wi;
                ++n;
            }
            runs.push_back({error,
                            {static_cast<float>(sum[0] / weights), static_cast<float>(sum[1] / weights),
                             static_cast<float>(sum[2] / weights)},
                            runs.size()});
            x += n;
        }
    }
    const std::size_t take = std::min(unused.size(), runs.size());
    std::partial_sort(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(take), runs.end(),
                      [](const Run& x, const Run& y) { return x.error > y.error || (x.error == y.error && x.order < y.order); });
    for (std::size_t u = 0; u < take; ++u) out[unused[u]] = points.space.toRgb(runs[u].mean);
    return out;
}

// With the runs fixed, the colours and the runs' choices are refined in turn (k-means over
// the runs): each colour moves to the mean of its runs' pixels, then each run takes the
// colour that suits its pixels best. Neither step adds a run, so the code still fits.
void polishRuns(const PicturePoints& points, RunAssignment& a, std::vector<Rgb>& palette, int iterations,
                std::size_t movable) {
    struct Run {
        std::size_t begin = 0;
        int length = 0;
        double weights = 0;          // sum of the pixels' weights w
        std::array<double, 3> sum{};  // sum of w p
    };
    std::vector<Run> runs;
    const int w = points.width;
    for (int y = 0; y < points.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w;) {
            Run r;
            r.begin = row + static_cast<std::size_t>(x);
            const std::uint8_t e = a.index[r.begin];
            for (; x < w && a.index[row + static_cast<std::size_t>(x)] == e; ++x, ++r.length) {
                const std::size_t i = row + static_cast<std::size_t>(x);
                const double wi = points.weight[i];
                for (std::size_t c = 0; c < 3; ++c) r.sum[c] += wi * points.point[c][i];
                r.weights += wi;
            }
            runs.push_back(r);
        }
    }
    const std::size_t k = palette.size();
    std::vector<std::uint8_t> colour(runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r) colour[r] = a.index[runs[r].begin];
    std::vector<std::array<float, 3>> pal(k);
    for (int it = 0; it < iterations; ++it) {
        std::vector<std::array<double, 4>> sums(k, std::array<double, 4>{});
        for (std::size_t r = 0; r < runs.size(); ++r) {
            auto& s = sums[colour[r]];
            for (std::size_t c = 0; c < 3; ++c) s[c] += runs[r].sum[c];
            s[3] += runs[r].weights;
        }
        for (std::size_t e = 0; e < std::min(k, movable); ++e)
            if (sums[e][3] > 0)
                palette[e] = points.space.toRgb({static_cast<float>(sums[e][0] / sums[e][3]), static_cast<float>(sums[e][1] / sums[e][3]),
                                                 static_cast<float>(sums[e][2] / sums[e][3])});
        for (std::size_t e = 0; e < k; ++e) pal[e] = points.space.toPoint(palette[e]);
        // A run's mean lies near its colour, so only that colour's nearest neighbours are tried.
        const std::size_t tried = std::min<std::size_t>(k, 12);
        std::vector<std::uint8_t> near(k * tried);
        std::vector<std::pair<float, std::size_t>> order(k);
        for (std::size_t e = 0; e < k; ++e) {
            for (std::size_t f = 0; f < k; ++f) order[f] = {squaredDistance(pal[e], pal[f]), f};
            std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(tried), order.end());
            for (std::size_t m = 0; m < tried; ++m) near[e * tried + m] = static_cast<std::uint8_t>(order[m].second);
        }
        bool changed = false;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const Run& run = runs[r];
            // The run's error w |p - c|^2 summed, less the part that is the same for every c.
            auto cost = [&](std::size_t e) {
                const auto& c = pal[e];
                return run.weights * (static_cast<double>(c[0]) * c[0] + static_cast<double>(c[1]) * c[1] + static_cast<double>(c[2]) * c[2]) -
                       2 * (c[0] * run.sum[0] + c[1] * run.sum[1] + c[2] * run.sum[2]);
            };
            std::size_t best = colour[r];
            double bestCost = cost(best);
            for (std::size_t m = 0; m < tried; ++m) {
                const std::size_t e = near[colour[r] * tried + m];
                const double c = cost(e);
                // A clear margin, so rounding never makes the choice swing back and forth.
                if (c < bestCost - 1e-9 * run.weights) {
                    bestCost = c;
                    best = e;
                }
            }
            if (best != colour[r]) {
                colour[r] = static_cast<std::uint8_t>(best);
                changed = true;
            }
        }
        if (!changed) break;
    }
    for (std::size_t r = 0; r < runs.size(); ++r)
        std::fill_n(a.index.begin() + static_cast<std::ptrdiff_t>(runs[r].begin), runs[r].length, colour[r]);
}

// Keeps only the colours in use, each once, numbered in order of first use.
PictureFit compact(int width, int height, const std::vector<std::uint8_t>& index, const std::vector<Rgb>& palette) {
    PictureFit fit;
    fit.width = width;
    fit.height = height;
    fit.index.resize(index.size());
    std::array<int, 256> map;
    map.fill(-1);
    for (std::size_t i = 0; i < index.size(); ++i) {
        int& m = map[index[i]];
        if (m < 0) {
            const Rgb c = palette[index[i]];
            const auto at = std::find(fit.palette.begin(), fit.palette.end(), c);
            m = static_cast<int>(at - fit.palette.begin());
            if (at == fit.palette.end()) fit.palette.push_back(c);
        }
        fit.index[i] = static_cast<std::uint8_t>(m);
    }
    return fit;
}

std::size_t pairsOf(const PictureFit& fit) {
    std::size_t pairs = 0;
    for (int y = 0; y < fit.height; ++y) pairs += rowPairs(fit.index.data() + static_cast<std::size_t>(y) * fit.width, fit.width);
    return pairs;
}

// The whole picture in its mean colour: two runs per row, which any valid space holds.
PictureFit oneColour(const RgbImage& picture) {
    std::array<unsigned long long, 3> sum{};
    const std::size_t n = static_cast<std::size_t>(picture.width) * picture.height;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t c = 0; c < 3; ++c) sum[c] += picture.rgb[3 * i + c];
    const Rgb mean{static_cast<std::uint8_t>((sum[0] + n / 2) / n), static_cast<std::uint8_t>((sum[1] + n / 2) / n),
                   static_cast<std::uint8_t>((sum[2] + n / 2) / n)};
    return compact(picture.width, picture.height, std::vector<std::uint8_t>(n, 0), {mean});
}

// How close the classic road must come to the fit before more of its colour counts are tried.
constexpr double kClassicNear = 0.01;

// The road a patient user takes by hand: the picture reduced to `colours` colours without
// dithering, then the editor's pairwise merging until the code fits and the entries suffice.
// Flat artwork with hard edges sometimes comes out better this way.
std::optional<PictureFit> classicRoad(const RgbImage& picture, const PicturePoints& points, int colours,
                                      std::size_t imageDataSize, int entries, int kmeansRounds) {
    const std::vector<Rgb> palette = choosePalette(points, colours, kmeansRounds);
    std::vector<std::array<float, 3>> palPoints;
    for (const Rgb c : palette) palPoints.push_back(points.space.toPoint(c));
    RgbImage reduced(picture.width, picture.height);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Rgb c = palette[static_cast<std::size_t>(nearestPoint(palPoints, {points.point[0][i], points.point[1][i], points.point[2][i]}))];
        reduced.rgb[3 * i] = c.r;
        reduced.rgb[3 * i + 1] = c.g;
        reduced.rgb[3 * i + 2] = c.b;
    }
    const auto original = OriginalBild_FarbPal(reduced);
    if (!original) return std::nullopt;
    const MergeSequence merges = MergeSequence::compute(*original);
    const int k = std::clamp(std::max(mergesToFit(*original, merges, imageDataSize), original->count - entries), 0, merges.size());
    const ColourSet set = merges.apply(*original, k);
    if (set.count > entries || encodedSize(set) > imageDataSize) return std::nullopt;
    return compact(picture.width, picture.height, set.index, std::vector<Rgb>(set.palette.begin(), set.palette.begin() + set.count));
}

bool wellFormed(const RgbImage& picture) {
    return picture.rgb.size() == static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3;
}

// Null when the picture has the size asked for and the entry count is usable, otherwise the reason.
std::optional<GraphicsMessage> pictureRefusal(const RgbImage& picture, int width, int height, GraphicsMessage wrongSize,
                                              int entries) {
    if (picture.width != width || picture.height != height || !wellFormed(picture)) return wrongSize;
    return entriesRefusal(entries);
}

}  // namespace

RgbImage PictureFit::picture() const {
    RgbImage out(width, height);
    for (std::size_t i = 0; i < index.size(); ++i) {
        const Rgb c = palette[index[i]];
        out.rgb[3 * i] = c.r;
        out.rgb[3 * i + 1] = c.g;
        out.rgb[3 * i + 2] = c.b;
    }
    return out;
}

Result<PictureFit> fitStartImage(const RgbImage& picture, std::size_t imageDataSize, int entries) {
    return fitStartImage(picture, imageDataSize, entries, FitSettings{});
}

Result<PictureFit> fitStartImage(const RgbImage& picture, std::size_t imageDataSize, int entries,
                                 const FitSettings& settings) {
    return fitStartImage(picture, imageDataSize, entries, settings, {});
}

Result<PictureFit> fitStartImage(const RgbImage& picture, std::size_t imageDataSize, int entries,
                                 const FitSettings& settings, const std::vector<Rgb>& kept) {
    if (const auto why =
            pictureRefusal(picture, kStartImageWidth, kStartImageHeight, GraphicsMessage::FitNotStartImageSize, entries))
        return Status::failure(*why);
    if (imageDataSize % 2 != 0 || imageDataSize > kMaxImageDataSize)
        return Status::failure(GraphicsMessage::InvalidStartImageSpace);
    if (imageDataSize < kMinImageDataSize) return Status::failure(GraphicsMessage::FitSpaceTooSmall);

    const std::size_t maxPairs = imageDataSize / 2;
    // Colours that cost no entry of their own stand behind the chosen ones and never move;
    // the picture's own colours are the entries left beside them.
    std::vector<Rgb> keep;
    for (const Rgb c : kept)
        if (std::find(keep.begin(), keep.end(), c) == keep.end()) keep.push_back(c);
    if (static_cast<int>(keep.size()) >= entries) keep.clear();
    const int own = entries - static_cast<int>(keep.size());
    PicturePoints points = PicturePoints::of(picture, settings.space, settings.structure);
    std::vector<Rgb> palette = choosePalette(points, own, settings.kmeansRounds);
    if (settings.standouts) keepStandouts(picture, points, palette, own);
    const std::size_t movable = palette.size();
    palette.insert(palette.end(), keep.begin(), keep.end());
    RunBudgetFitter fitter(points, settings.candidates, settings.states);
    double price = 0;
    // Every round's result is a candidate; the most similar one (SSIM) is kept.
    PictureFit fit;
    double similarity = -2;
    const int rounds = std::max(settings.rounds, 1);
    for (int round = 0; round < rounds; ++round) {
        fitter.setPalette(palette);
        // The rounds before the last only steer the palette; a rougher price does for them.
        RunAssignment a = fitter.fit(maxPairs, price, round + 1 < rounds ? 0.97 : 0.995);
        polishRuns(points, a, palette, settings.polish, movable);
        if (a.pairs <= maxPairs) {
            PictureFit candidate = compact(picture.width, picture.height, a.index, palette);
            const double s = ssim(candidate.picture(), picture);
            // Merging equal colours only joins runs; the check guards the promise all the same.
            if (s > similarity && pairsOf(candidate) <= maxPairs) {
                similarity = s;
                fit = std::move(candidate);
            }
        }
        if (round + 1 < rounds) palette = refinePalette(points, a, palette, movable);
    }
    if (fit.index.empty()) fit = oneColour(picture);
    if (settings.classicRoad) {
        // Taken only when clearly more similar: the fit keeps far more of the colours.
        const double fitSimilarity = similarity;
        double bestSimilarity = similarity + 0.002, bestClassic = -2;
        auto tryClassic = [&](int colours, int kmeansRounds) {
            auto classic = classicRoad(picture, points, colours, imageDataSize, own, kmeansRounds);
            if (!classic) return;
            const double s = ssim(classic->picture(), picture);
            bestClassic = std::max(bestClassic, s);
            if (s > bestSimilarity && pairsOf(*classic) <= maxPairs) {
                bestSimilarity = s;
                fit = std::move(*classic);
            }
        };
        for (const int colours : {8, 16, 32}) tryClassic(colours, settings.kmeansRounds);
        // Where the merging goes depends unevenly on the colours it starts from, so when the
        // classic road comes near the fit (few entries, little space) the counts in between
        // are worth their time too, and so are the median cut's colours as they are: k-means
        // draws them towards the crowded middle, and the merging then keeps less contrast.
        if (bestClassic > fitSimilarity - kClassicNear) {
            for (const int colours : {12, 24, 64}) tryClassic(colours, settings.kmeansRounds);
            for (const int colours : {8, 16, 32}) tryClassic(colours, 0);
        }
    }
    return fit;
}

Result<PictureFit> fitDspLogo(const RgbImage& picture, int entries) {
    return fitDspLogo(picture, entries, FitSettings{});
}

Result<PictureFit> fitDspLogo(const RgbImage& picture, int entries, const FitSettings& settings) {
    if (const auto why =
            pictureRefusal(picture, kDspLogoWidth, kDspLogoHeight, GraphicsMessage::FitNotDspLogoSize, entries))
        return Status::failure(*why);
    PicturePoints points = PicturePoints::of(picture, settings.space);
    std::vector<Rgb> palette = choosePalette(points, entries, settings.kmeansRounds);
    if (settings.standouts) keepStandouts(picture, points, palette, entries);
    std::vector<std::array<float, 3>> palPoints;
    for (const Rgb c : palette) palPoints.push_back(settings.space.toPoint(c));
    std::vector<std::uint8_t> index(points.size());
    for (std::size_t i = 0; i < index.size(); ++i)
        index[i] = static_cast<std::uint8_t>(nearestPoint(palPoints, {points.point[0][i], points.point[1][i], points.point[2][i]}));
    return compact(picture.width, picture.height, index, palette);
}

Result<PictureFit> fitDspLogo(const RgbImage& picture, int entries, const FitSettings& settings,
                              const std::vector<Rgb>& shared, int room) {
    if (shared.empty()) return fitDspLogo(picture, entries, settings);
    if (const auto why =
            pictureRefusal(picture, kDspLogoWidth, kDspLogoHeight, GraphicsMessage::FitNotDspLogoSize, entries))
        return Status::failure(*why);
    std::vector<Rgb> fixed;
    for (const Rgb c : shared)
        if (std::find(fixed.begin(), fixed.end(), c) == fixed.end() && fixed.size() < 256) fixed.push_back(c);
    PicturePoints points = PicturePoints::of(picture, settings.space);
    // The logo's own colours first, then the shared ones, which never move.
    const int own = std::clamp(std::min(room, entries), 0, 256 - static_cast<int>(fixed.size()));
    std::vector<Rgb> palette;
    if (own > 0) {
        palette = choosePalette(points, own, settings.kmeansRounds);
        if (settings.standouts) keepStandouts(picture, points, palette, own);
    }
    const std::size_t movable = palette.size();
    palette.insert(palette.end(), fixed.begin(), fixed.end());
    std::vector<std::array<float, 3>> pal;
    for (const Rgb c : palette) pal.push_back(settings.space.toPoint(c));
    const std::size_t n = points.size();
    const auto pointAt = [&](std::size_t i) { return std::array<float, 3>{points.point[0][i], points.point[1][i], points.point[2][i]}; };
    std::vector<std::uint8_t> index(n);
    std::vector<bool> active(palette.size(), true);
    const auto assign = [&] {
        for (std::size_t i = 0; i < n; ++i) {
            float best = std::numeric_limits<float>::infinity();
            for (std::size_t e = 0; e < pal.size(); ++e) {
                if (!active[e]) continue;
                const float d = squaredDistance(pointAt(i), pal[e]);
                if (d < best) {
                    best = d;
                    index[i] = static_cast<std::uint8_t>(e);
                }
            }
        }
    };
    // The own colours settle where the shared ones leave the logo's pixels worst served.
    for (int round = 0; round < 4 && movable > 0; ++round) {
        assign();
        std::vector<std::array<double, 4>> sums(movable, std::array<double, 4>{});
        for (std::size_t i = 0; i < n; ++i) {
            if (index[i] >= movable) continue;
            auto& s = sums[index[i]];
            for (std::size_t c = 0; c < 3; ++c) s[c] += points.point[c][i];
            s[3] += 1;
        }
        for (std::size_t e = 0; e < movable; ++e)
            if (sums[e][3] > 0) {
                palette[e] = settings.space.toRgb({static_cast<float>(sums[e][0] / sums[e][3]), static_cast<float>(sums[e][1] / sums[e][3]),
                                                   static_cast<float>(sums[e][2] / sums[e][3])});
                pal[e] = settings.space.toPoint(palette[e]);
            }
    }
    assign();
    // At most `entries` colours in use: the colour whose pixels lose least by going to their
    // next nearest leaves, until the count is kept.
    for (;;) {
        std::vector<double> loss(palette.size(), 0);
        std::vector<bool> used(palette.size(), false);
        int inUse = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (!used[index[i]]) {
                used[index[i]] = true;
                ++inUse;
            }
        if (inUse <= entries) break;
        for (std::size_t i = 0; i < n; ++i) {
            const float d1 = squaredDistance(pointAt(i), pal[index[i]]);
            float d2 = std::numeric_limits<float>::infinity();
            for (std::size_t e = 0; e < pal.size(); ++e)
                if (active[e] && e != index[i]) d2 = std::min(d2, squaredDistance(pointAt(i), pal[e]));
            loss[index[i]] += static_cast<double>(d2 - d1);
        }
        std::size_t drop = palette.size();
        for (std::size_t e = 0; e < palette.size(); ++e)
            if (used[e] && (drop == palette.size() || loss[e] < loss[drop])) drop = e;
        active[drop] = false;
        assign();
    }
    return compact(picture.width, picture.height, index, palette);
}

}  // namespace zarvelo
