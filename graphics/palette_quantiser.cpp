/*
 * Chooses a palette of at most a given number of colours for a picture. PicturePoints::of converts
 * each distinct colour once into the perceptual space and groups the colours into histogram cells.
 * cellBits picks the cells' resolution so that few-colour pictures keep fine cells. It also
 * weights each pixel by the flatness of its luma neighbourhood. choosePalette then returns the
 * exact colours when they fit; otherwise medianCut splits the cells into boxes whose
 * pixel-weighted means seed kmeans, and the refined centres are converted back to RGB without
 * repeats. nearestPoint is the assignment step kmeans shares with callers.
 */
#include "graphics/palette_quantiser.hpp"

#include <algorithm>
#include <limits>
#include <numeric>

namespace zarvelo {

namespace {

// Cells of 5 bits a channel hold a colourful picture in a few thousand cells; a grey or nearly
// grey one falls into a few dozen of them along the grey axis, too few for the entries it may
// use. Such a picture takes the finest cells that keep the histogram this small.
constexpr int kCoarseBits = 5;
constexpr std::size_t kFineCells = 4096;

// Keeps the top `bits` bits of each channel and packs them red, green, blue. With 5 bits, 0xFF8040
// gives red 31, green 16 and blue 8, so the key is 31 << 10 | 16 << 5 | 8 = 32264.
std::uint32_t cellKey(std::uint32_t rgb, int bits) {
    const int shift = 8 - bits;
    const std::uint32_t mask = (1u << bits) - 1;
    return ((rgb >> (16 + shift)) & mask) << (2 * bits) | ((rgb >> (8 + shift)) & mask) << bits | ((rgb >> shift) & mask);
}

// `sorted`: the picture's distinct colours, ascending.
int cellBits(const std::vector<std::uint32_t>& sorted) {
    // Up to 4096 distinct colours give each colour its own 24-bit cell. Otherwise 7 and then 6
    // bits are tried, and the first that fills no more than 4096 cells wins, with each count
    // stopping early once it passes the limit. The fallback of 5 bits has at most 32768 cells,
    // which still fits the 16-bit cell index in PicturePoints.
    if (sorted.size() <= kFineCells) return 8;
    for (int bits = 7; bits > kCoarseBits; --bits) {
        std::vector<bool> seen(std::size_t{1} << (3 * bits));
        std::size_t count = 0;
        for (const std::uint32_t c : sorted) {
            const std::uint32_t key = cellKey(c, bits);
            if (!seen[key]) {
                seen[key] = true;
                if (++count > kFineCells) break;
            }
        }
        if (count <= kFineCells) return bits;
    }
    return kCoarseBits;
}

// Pixel-weighted sums of a run of cells, enough for the squared error around their mean.
struct Moments {
    double pixels = 0;
    std::array<double, 3> sum{}, sumSq{};

    void add(const ColourCell& c) {
        pixels += c.pixels;
        for (int a = 0; a < 3; ++a) {
            sum[a] += c.pointSum[a];
            // Treats all of a cell's pixels as lying at its mean, so this adds pixels * mean^2;
            // the spread inside a cell is not counted.
            sumSq[a] += c.pointSum[a] * c.mean[a];
        }
    }
    // The sum of squares minus sum^2 / pixels is pixels times the variance along axis a. Two
    // one-pixel cells at 0 and 10 give 100 - 100 / 2 = 50.
    double error(int a) const { return pixels > 0 ? sumSq[a] - sum[a] * sum[a] / pixels : 0.0; }
    double error() const { return error(0) + error(1) + error(2); }
    std::array<float, 3> mean() const {
        return {static_cast<float>(sum[0] / pixels), static_cast<float>(sum[1] / pixels), static_cast<float>(sum[2] / pixels)};
    }
};

struct Box {
    std::size_t begin = 0, end = 0;  // range of `order`
    Moments moments;
};

Moments momentsOf(const std::vector<ColourCell>& cells, const std::vector<std::uint32_t>& order, std::size_t b, std::size_t e) {
    Moments m;
    for (std::size_t i = b; i < e; ++i) m.add(cells[order[i]]);
    return m;
}

// Cuts the cells into up to `count` boxes, always the box whose cut lowers the error most
// along its widest axis, at the best place along that axis.
std::vector<std::array<float, 3>> medianCut(const std::vector<ColourCell>& cells, int count) {
    std::vector<std::uint32_t> order(cells.size());
    std::iota(order.begin(), order.end(), 0u);
    std::vector<Box> boxes = {{0, order.size(), momentsOf(cells, order, 0, order.size())}};
    // Each round splits one box. The box picked is the one with the largest error among those
    // holding at least two cells and a nonzero error.
    while (static_cast<int>(boxes.size()) < count) {
        int pick = -1;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
            if (boxes[i].end - boxes[i].begin > 1 && boxes[i].moments.error() > 0 &&
                (pick < 0 || boxes[i].moments.error() > boxes[pick].moments.error()))
                pick = i;
        // No box can be split any more, so fewer than `count` centres are returned; this happens
        // when the picture has fewer cells than the palette has entries.
        if (pick < 0) break;
        Box& box = boxes[static_cast<std::size_t>(pick)];
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (box.moments.error(a) > box.moments.error(axis)) axis = a;
        const auto first = order.begin() + static_cast<std::ptrdiff_t>(box.begin);
        const auto last = order.begin() + static_cast<std::ptrdiff_t>(box.end);
        // A stable sort keeps cells with equal coordinates in their earlier order, so the same
        // picture always gives the same cuts.
        std::stable_sort(first, last, [&](std::uint32_t x, std::uint32_t y) { return cells[x].mean[axis] < cells[y].mean[axis]; });
        Moments left;
        double bestError = std::numeric_limits<double>::infinity();
        std::size_t cut = box.begin + 1;
        // Tries every cut that leaves at least one cell on each side. The right half's moments are
        // the box's moments minus the running left sums, so each cut costs one add instead of a
        // pass over the box.
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            left.add(cells[order[i]]);
            Moments right = box.moments;
            for (int a = 0; a < 3; ++a) {
                right.sum[a] -= left.sum[a];
                right.sumSq[a] -= left.sumSq[a];
            }
            right.pixels -= left.pixels;
            const double e = left.error() + right.error();
            if (e < bestError) {
                bestError = e;
                cut = i + 1;
            }
        }
        // Both halves are summed again from their cells rather than kept from the subtractions.
        // `box` refers into `boxes`, so it is finished before push_back, which may reallocate the
        // vector.
        Box upper{cut, box.end, momentsOf(cells, order, cut, box.end)};
        box.end = cut;
        box.moments = momentsOf(cells, order, box.begin, cut);
        boxes.push_back(upper);
    }
    std::vector<std::array<float, 3>> centres;
    for (const Box& b : boxes) centres.push_back(b.moments.mean());
    return centres;
}

// Each round gives every cell, weighted by its pixel count, to its nearest centre and moves each
// centre to the weighted mean of its cells. A centre that wins no cell stays where it is, and
// rounds stop early once no centre moves.
void kmeans(const std::vector<ColourCell>& cells, std::vector<std::array<float, 3>>& centres, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        std::vector<Moments> sums(centres.size());
        for (const ColourCell& c : cells) sums[static_cast<std::size_t>(nearestPoint(centres, c.mean))].add(c);
        bool moved = false;
        for (std::size_t k = 0; k < centres.size(); ++k)
            if (sums[k].pixels > 0) {
                const auto m = sums[k].mean();
                moved = moved || m != centres[k];
                centres[k] = m;
            }
        if (!moved) break;
    }
}

}  // namespace

int nearestPoint(const std::vector<std::array<float, 3>>& palette, const std::array<float, 3>& p) {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k < palette.size(); ++k) {
        const float d = squaredDistance(palette[k], p);
        // A strict comparison keeps the first of several equally near points, so ties go to the
        // lowest index; an empty palette gives 0.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(k);
        }
    }
    return best;
}

namespace {

// 1 / (2 var + c2) of the luma in the 7 x 7 window around each pixel (clipped at the
// borders), the factor by which SSIM divides an error's variance, mixed with plain weight 1.
std::vector<float> structureWeights(const RgbImage& picture, float structure) {
    const int w = picture.width, h = picture.height;
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<float> out(n, 1.0f);
    // With structure 0 every pixel weighs 1, and an empty picture needs no windows.
    if (structure <= 0 || n == 0) return out;
    // Integral images of luma and its square.
    const std::size_t stride = static_cast<std::size_t>(w) + 1;
    std::vector<double> sum(stride * (static_cast<std::size_t>(h) + 1)), sumSq(sum.size());
    for (int y = 0; y < h; ++y) {
        double rowSum = 0, rowSq = 0;
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
            const double l = 0.299 * picture.rgb[i] + 0.587 * picture.rgb[i + 1] + 0.114 * picture.rgb[i + 2];
            rowSum += l;
            rowSq += l * l;
            const std::size_t at = (static_cast<std::size_t>(y) + 1) * stride + static_cast<std::size_t>(x) + 1;
            // Each integral-image entry is the one above it plus the running row sum, so
            // sum[y+1][x+1] holds the luma of every pixel at or above row y and at or left of
            // column x.
            sum[at] = sum[at - stride] + rowSum;
            sumSq[at] = sumSq[at - stride] + rowSq;
        }
    }
    // The SSIM stabilising constant for 8-bit values, (0.03 * 255)^2, keeps a perfectly flat
    // window from dividing by zero.
    constexpr double c2 = (0.03 * 255) * (0.03 * 255);
    constexpr int r = 3;
    std::vector<double> raw(n);
    double total = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Windows are clipped at the borders, so the corner pixel (0, 0) averages a 4 x 4
            // window of 16 pixels instead of 7 x 7.
            const std::size_t x0 = static_cast<std::size_t>(std::max(x - r, 0)), x1 = static_cast<std::size_t>(std::min(x + r + 1, w));
            const std::size_t y0 = static_cast<std::size_t>(std::max(y - r, 0)), y1 = static_cast<std::size_t>(std::min(y + r + 1, h));
            const double count = static_cast<double>((x1 - x0) * (y1 - y0));
            auto box = [&](const std::vector<double>& v) {
                return v[y1 * stride + x1] - v[y0 * stride + x1] - v[y1 * stride + x0] + v[y0 * stride + x0];
            };
            const double mean = box(sum) / count;
            const double var = std::max(box(sumSq) / count - mean * mean, 0.0);
            const double v = 1.0 / (2 * var + c2);
            raw[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = v;
            total += v;
        }
    // Scales the raw weights so that they average exactly 1; total cannot be zero because each raw
    // weight is positive.
    const double scale = static_cast<double>(n) / total;
    // Blends the plain weight 1 with the normalised one; with structure 0.5, a pixel whose raw
    // weight is twice the mean gets 0.5 + 0.5 * 2 = 1.5.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>((1 - structure) + structure * raw[i] * scale);
    return out;
}

}  // namespace

PicturePoints PicturePoints::of(const RgbImage& picture, const PerceptualSpace& space, float structure) {
    PicturePoints pts;
    pts.width = picture.width;
    pts.height = picture.height;
    pts.space = space;
    const std::size_t n = static_cast<std::size_t>(picture.width) * picture.height;
    for (auto& axis : pts.point) axis.resize(n);
    pts.cellOf.resize(n);

    std::vector<std::uint32_t> colours(n);
    // Packs each pixel as 0xRRGGBB, so sorting the values orders colours by red, then green, then
    // blue.
    for (std::size_t i = 0; i < n; ++i)
        colours[i] = static_cast<std::uint32_t>(picture.rgb[3 * i]) << 16 | picture.rgb[3 * i + 1] << 8 | picture.rgb[3 * i + 2];
    std::vector<std::uint32_t> sorted = colours;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // The exact colours are kept only when there are at most 256 of them; otherwise `distinct`
    // stays empty.
    if (sorted.size() <= 256)
        for (std::uint32_t c : sorted)
            pts.distinct.push_back({static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});

    // Each distinct colour is converted once; photos repeat colours often enough for this to pay.
    std::vector<std::array<float, 3>> pointOfColour(sorted.size());
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        const std::uint32_t c = sorted[k];
        pointOfColour[k] = space.toPoint({static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
    }
    // Cells numbered in key order, so the result does not depend on pixel order.
    const int bits = cellBits(sorted);
    std::vector<std::uint32_t> keys(sorted.size());
    for (std::size_t k = 0; k < sorted.size(); ++k) keys[k] = cellKey(sorted[k], bits);
    std::vector<std::uint32_t> cellKeys = keys;
    std::sort(cellKeys.begin(), cellKeys.end());
    cellKeys.erase(std::unique(cellKeys.begin(), cellKeys.end()), cellKeys.end());
    std::vector<std::uint16_t> cellOfColour(sorted.size());
    for (std::size_t k = 0; k < sorted.size(); ++k)
        cellOfColour[k] = static_cast<std::uint16_t>(std::lower_bound(cellKeys.begin(), cellKeys.end(), keys[k]) - cellKeys.begin());
    pts.cells.resize(cellKeys.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Finds each pixel's colour by binary search in the sorted colours, which reuses the point
        // and cell worked out once for that colour.
        const std::size_t k = static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), colours[i]) - sorted.begin());
        const auto& p = pointOfColour[k];
        for (int a = 0; a < 3; ++a) pts.point[a][i] = p[a];
        const std::uint16_t id = cellOfColour[k];
        pts.cellOf[i] = id;
        ColourCell& cell = pts.cells[id];
        ++cell.pixels;
        for (int a = 0; a < 3; ++a) cell.pointSum[a] += p[a];
    }
    for (ColourCell& cell : pts.cells)
        for (int a = 0; a < 3; ++a) cell.mean[a] = static_cast<float>(cell.pointSum[a] / cell.pixels);
    pts.weight = structureWeights(picture, structure);
    return pts;
}

std::vector<Rgb> choosePalette(const PicturePoints& points, int entries, int kmeansRounds) {
    // The exact colours are returned only when `distinct` was filled, meaning at most 256 colours,
    // and they fit into `entries`.
    if (!points.distinct.empty() && static_cast<int>(points.distinct.size()) <= entries) return points.distinct;
    std::vector<std::array<float, 3>> centres = medianCut(points.cells, entries);
    kmeans(points.cells, centres, kmeansRounds);
    std::vector<Rgb> palette;
    for (const auto& c : centres) {
        const Rgb rgb = points.space.toRgb(c);
        // Different centres can round to the same bytes, so repeats are dropped and the palette
        // may have fewer than `entries` colours.
        if (std::find(palette.begin(), palette.end(), rgb) == palette.end()) palette.push_back(rgb);
    }
    return palette;
}

}  // namespace zarvelo
