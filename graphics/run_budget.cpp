/*
 * Chooses palette indices for a picture row by row as runs, trading weighted colour error against
 * a price paid for each run, and searches that price until the run pairs fit a budget. setPalette
 * must be called before solve or fit: it converts the palette into the perceptual space and lists,
 * for each cell, the nearest entries, which are the only colours a run may start with there.
 * solveRow finds one row's cheapest runs by dynamic programming, and solve repeats it for every
 * row on its own, since no run crosses a row. fit calls solve at different prices and then spends
 * the leftover pairs through mixRows. bestColour_ and bestStart_ are per-column scratch reused by
 * every row.
 */
#include "graphics/run_budget.hpp"

#include "graphics/portable_math.hpp"
#include "graphics/run_length.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace zarvelo {

// Counts the pairs of an already indexed row, one for each run that forEachRun reports.
std::size_t rowPairs(const std::uint8_t* row, int width) {
    std::size_t pairs = 0;
    forEachRun(row, width, [&](std::uint8_t, int) { ++pairs; });
    return pairs;
}

// Both limits are clamped to 1..256 because a palette index is a byte and solveRow's state arrays
// hold 256 entries.
RunBudgetFitter::RunBudgetFitter(const PicturePoints& points, int candidates, int maxStates)
    : points_(points), candidates_(std::clamp(candidates, 1, 256)), maxStates_(std::clamp(maxStates, 1, 256)) {
    bestColour_.resize(static_cast<std::size_t>(points.width));
    bestStart_.resize(static_cast<std::size_t>(points.width));
}

void RunBudgetFitter::setPalette(const std::vector<Rgb>& palette) {
    palette_.clear();
    for (const Rgb c : palette) palette_.push_back(points_.space.toPoint(c));
    const int k = static_cast<int>(palette_.size());
    // perCell_ is at most the palette size, so with a small palette every cell lists every entry.
    perCell_ = std::min(candidates_, k);
    cellCandidates_.assign(points_.cells.size() * static_cast<std::size_t>(perCell_), 0);
    std::vector<std::pair<float, int>> order(static_cast<std::size_t>(k));
    for (std::size_t c = 0; c < points_.cells.size(); ++c) {
        for (int e = 0; e < k; ++e) order[static_cast<std::size_t>(e)] = {squaredDistance(points_.cells[c].mean, palette_[static_cast<std::size_t>(e)]), e};
        // The pairs sort by distance and then by entry, so equal distances favour the lower index
        // and the lists come out the same everywhere.
        std::partial_sort(order.begin(), order.begin() + perCell_, order.end());
        for (int m = 0; m < perCell_; ++m)
            cellCandidates_[c * static_cast<std::size_t>(perCell_) + static_cast<std::size_t>(m)] =
                static_cast<std::uint8_t>(order[static_cast<std::size_t>(m)].second);
    }
}

// States are the colours whose run may still be going on at this pixel. A state costing
// at least the cheapest one plus the run price can never win (starting that colour afresh
// from the cheapest state is no dearer), so it is dropped; that keeps the states few.
void RunBudgetFitter::solveRow(int y, float price, std::uint8_t* out, std::size_t& pairs, double& distortion) {
    const int w = points_.width;
    const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    const float* p0 = points_.point[0].data() + base;
    const float* p1 = points_.point[1].data() + base;
    const float* p2 = points_.point[2].data() + base;
    const std::uint16_t* cellOf = points_.cellOf.data() + base;
    const float* weight = points_.weight.data() + base;
    const auto* pal = palette_.data();

    // Each colour has at most one state, and slot maps a colour to its state index (-1 when none),
    // so there are never more than 256 states. stateStart is where that state's current run began.
    int stateColour[256];
    float stateCost[256];
    int stateStart[256];
    std::int16_t slot[256];
    std::fill(std::begin(slot), std::end(slot), std::int16_t{-1});
    int states = 0;
    // bestBefore is the cheapest cost of the row up to the previous pixel. At x = 0 it is 0, so a
    // first run costs the price plus its distance.
    float bestBefore = 0;
    for (int x = 0; x < w; ++x) {
        const float a = p0[x], b = p1[x], c = p2[x], wx = weight[x];
        auto distance = [&](int k) {
            const float d0 = a - pal[k][0], d1 = b - pal[k][1], d2 = c - pal[k][2];
            return wx * (d0 * d0 + d1 * d1 + d2 * d2);
        };
        // Every live run continues through this pixel and pays its weighted distance here.
        for (int s = 0; s < states; ++s) stateCost[s] += distance(stateColour[s]);
        const float startCost = bestBefore + price;
        const std::uint8_t* cand = cellCandidates_.data() + static_cast<std::size_t>(cellOf[x]) * static_cast<std::size_t>(perCell_);
        for (int m = 0; m < perCell_; ++m) {
            const int k = cand[m];
            // A colour that is already followed is not restarted. The pruning below keeps a state
            // only while it is cheaper than the best plus the price, so continuing it is never
            // dearer than a fresh start.
            if (slot[k] >= 0) continue;
            slot[k] = static_cast<std::int16_t>(states);
            stateColour[states] = k;
            stateCost[states] = startCost + distance(k);
            stateStart[states] = x;
            ++states;
        }
        int best = 0;
        for (int s = 1; s < states; ++s)
            if (stateCost[s] < stateCost[best]) best = s;
        const float bestCost = stateCost[best];
        // The cheapest state at x records how the best row prefix ending at x finishes: the colour
        // of its last run and where that run starts. The backtrack below reads these records.
        bestColour_[static_cast<std::size_t>(x)] = stateColour[best];
        bestStart_[static_cast<std::size_t>(x)] = stateStart[best];
        const float limit = bestCost + price;
        int kept = 0;
        for (int s = 0; s < states; ++s) {
            if (stateCost[s] < limit || s == best) {
                stateColour[kept] = stateColour[s];
                stateCost[kept] = stateCost[s];
                stateStart[kept] = stateStart[s];
                slot[stateColour[kept]] = static_cast<std::int16_t>(kept);
                ++kept;
            } else {
                slot[stateColour[s]] = -1;
            }
        }
        if (kept > maxStates_) {
            // Only the cheapest states go on; the others would need long runs to catch up.
            int order[256];
            std::iota(order, order + kept, 0);
            // Ties are broken by colour, so the states that survive do not depend on the order
            // they were found in.
            std::nth_element(order, order + maxStates_, order + kept, [&](int u, int v) {
                return stateCost[u] < stateCost[v] || (stateCost[u] == stateCost[v] && stateColour[u] < stateColour[v]);
            });
            // Sorting the kept indices ascending gives order[s] >= s, so the compaction below
            // moves each state only to a lower or equal position and never overwrites one it has
            // still to read.
            std::sort(order, order + maxStates_);
            for (int s = maxStates_; s < kept; ++s) slot[stateColour[order[s]]] = -1;
            for (int s = 0; s < maxStates_; ++s) {
                const int from = order[s];
                stateColour[s] = stateColour[from];
                stateCost[s] = stateCost[from];
                stateStart[s] = stateStart[from];
                slot[stateColour[s]] = static_cast<std::int16_t>(s);
            }
            kept = maxStates_;
        }
        states = kept;
        bestBefore = bestCost;
    }

    pairs = 0;
    distortion = 0;
    // Backtrack from the row's end. The run ending at end starts at bestStart_[end], and the best
    // prefix before it ended at start - 1, whose own record continues the chain.
    for (int end = w - 1; end >= 0;) {
        const int k = bestColour_[static_cast<std::size_t>(end)];
        const int start = bestStart_[static_cast<std::size_t>(end)];
        for (int x = start; x <= end; ++x) {
            out[x] = static_cast<std::uint8_t>(k);
            const float d0 = p0[x] - pal[k][0], d1 = p1[x] - pal[k][1], d2 = p2[x] - pal[k][2];
            distortion += weight[x] * (d0 * d0 + d1 * d1 + d2 * d2);
        }
        // A run longer than 255 pixels takes several pairs; for example, 300 pixels give (300 +
        // 254) / 255 = 2. The distortion is summed again in double from the chosen runs.
        pairs += static_cast<std::size_t>((end - start + 1 + 254) / 255);
        end = start - 1;
    }
}

RunAssignment RunBudgetFitter::solve(double price) {
    RunAssignment r;
    const int h = points_.height, w = points_.width;
    r.index.resize(points_.size());
    r.rowPairs.resize(static_cast<std::size_t>(h));
    r.rowDistortion.resize(static_cast<std::size_t>(h));
    // The rows are solved independently and their pairs and distortions are simply added.
    for (int y = 0; y < h; ++y) {
        solveRow(y, static_cast<float>(price), r.index.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                 r.rowPairs[static_cast<std::size_t>(y)], r.rowDistortion[static_cast<std::size_t>(y)]);
        r.pairs += r.rowPairs[static_cast<std::size_t>(y)];
        r.distortion += r.rowDistortion[static_cast<std::size_t>(y)];
    }
    return r;
}

namespace {

// Starting from the rows of `fitting`, takes rows of `richer` (more pairs, less distortion)
// while the pairs stay within the budget, those that gain most per extra pair first.
void mixRows(RunAssignment& fitting, const RunAssignment& richer, std::size_t maxPairs, int width) {
    const std::size_t h = fitting.rowPairs.size();
    std::vector<std::size_t> order;
    for (std::size_t y = 0; y < h; ++y)
        if (richer.rowDistortion[y] < fitting.rowDistortion[y]) order.push_back(y);
    auto gainPerPair = [&](std::size_t y) {
        const double extra = static_cast<double>(richer.rowPairs[y]) - static_cast<double>(fitting.rowPairs[y]);
        const double gain = fitting.rowDistortion[y] - richer.rowDistortion[y];
        // A row that gains without extra pairs sorts first with infinite gain, and the stable sort
        // keeps ties in row order. For example, a gain of 120 for 3 extra pairs ranks at 40 per
        // pair.
        return extra <= 0 ? std::numeric_limits<double>::infinity() : gain / extra;
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return gainPerPair(a) > gainPerPair(b); });
    for (const std::size_t y : order) {
        const std::size_t pairs = fitting.pairs - fitting.rowPairs[y] + richer.rowPairs[y];
        // A row that would overshoot the budget is skipped rather than ending the loop, so a
        // cheaper row later in the order may still fit.
        if (pairs > maxPairs) continue;
        fitting.pairs = pairs;
        fitting.distortion += richer.rowDistortion[y] - fitting.rowDistortion[y];
        fitting.rowPairs[y] = richer.rowPairs[y];
        fitting.rowDistortion[y] = richer.rowDistortion[y];
        std::copy_n(richer.index.begin() + static_cast<std::ptrdiff_t>(y * static_cast<std::size_t>(width)), width,
                    fitting.index.begin() + static_cast<std::ptrdiff_t>(y * static_cast<std::size_t>(width)));
    }
}

}  // namespace

RunAssignment RunBudgetFitter::fit(std::size_t maxPairs, double& price, double closeness) {
    // At price 0 nothing discourages a new run, so this is the richest assignment. If even it
    // fits, no search is needed.
    RunAssignment free = solve(0.0);
    if (free.pairs <= maxPairs) {
        price = 0;
        return free;
    }
    // The pairs fall roughly as a power of the price, so the price is searched on a
    // logarithmic scale: extrapolated until the budget is bracketed (`low` gives too many
    // pairs, `high` fits), then interpolated, ending when the fitting side uses nearly all.
    const double target = static_cast<double>(maxPairs) * 0.998;
    double low = 0, high = 0;
    RunAssignment richer = std::move(free), fitting;
    // A price passed in from an earlier call starts the search; otherwise it starts at 300.
    double p = price > 0 ? price : 300.0;
    double slope = 0.65;  // -d log(pairs) / d log(price), measured on photographs
    double lastPrice = 0, lastPairs = 0;
    for (int step = 0; step < 16; ++step) {
        RunAssignment r = solve(p);
        const double pairs = static_cast<double>(r.pairs);
        if (lastPrice > 0 && p != lastPrice && pairs != lastPairs && pairs > 0 && lastPairs > 0)
            slope = std::clamp(-portable::log(pairs / lastPairs) / portable::log(p / lastPrice), 0.2, 3.0);
        lastPrice = p;
        lastPairs = pairs;
        if (r.pairs <= maxPairs) {
            high = p;
            fitting = std::move(r);
        } else {
            low = p;
            richer = std::move(r);
        }
        // The search stops once the fitting side uses at least the fraction `closeness` of the
        // budget, or once the bracket is narrower than 1%.
        if (high > 0 && static_cast<double>(fitting.pairs) >= closeness * static_cast<double>(maxPairs)) break;
        if (high > 0 && low > 0 && high / low < 1.01) break;
        // For example, 20000 pairs against a target of 10000 with slope 0.65 multiplies the price
        // by 2^(1/0.65) ≈ 2.9, so 300 becomes about 870.
        double next = p * portable::pow(pairs / target, 1.0 / slope);
        if (high > 0 && low > 0) {
            // Stay well inside the bracket so it always shrinks.
            const double l = portable::log(low), h = portable::log(high);
            next = portable::exp(std::clamp(portable::log(next), l + 0.1 * (h - l), h - 0.1 * (h - l)));
        } else if (high > 0) {
            next = std::min(next, high / 1.05);
        } else {
            // Before a bracket exists, the price moves at least 5% per step: upward while nothing
            // fits, downward once only a fitting price is known.
            next = std::max(next, p * 1.05);
        }
        p = next;
    }
    if (fitting.index.empty()) {
        // Rare: keep raising the price until one colour per row is all that is left.
        for (high = std::max(p, 1.0); fitting.index.empty() || fitting.pairs > maxPairs; high *= 4) {
            fitting = solve(high);
            // This bound ends the loop even when no price fits.
            if (high > 1e30) break;
        }
    }
    // richer holds the overshooting solve at the highest price tried, or the price-0 solve, so it
    // is the closest too-rich assignment to borrow rows from.
    mixRows(fitting, richer, maxPairs, points_.width);
    // The fitting price is returned through `price` so a later call can start its search from it.
    price = high;
    return fitting;
}

}  // namespace zarvelo
