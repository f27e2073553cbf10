#pragma once
// log, exp, pow and cbrt from + - * / alone. The C libraries round the last bit of these
// differently (glibc's FMA variants, musl, MinGW), and where a fit's choice hangs on that bit
// the saved bytes would differ between platforms. These give the same bits everywhere: IEEE
// double arithmetic is exact to the rounding rule, and the core is built without fused
// multiply-adds (-ffp-contract=off). log, exp and cbrt are accurate to a few units in the
// last place, pow to a few dozen (about 1e-14 relatively), far finer than a colour byte.

#include <cstdint>
#include <limits>

namespace zarvelo::portable {

namespace detail {

// std::bit_cast is missing from the libc++ of Emscripten 3.1.6; the builtin behind it is there.
template <class To, class From>
constexpr To bitCast(const From& from) {
    return __builtin_bit_cast(To, from);
}

// ln 2 split so that k * kLn2Hi is exact for |k| < 2^11.
inline constexpr double kLn2Hi = 6.93147180369123816490e-01;
inline constexpr double kLn2Lo = 1.90821492927058770002e-10;
inline constexpr double kSmallestNormal = 2.2250738585072014e-308;

// 2^k for -1022 <= k <= 1023.
constexpr double twoTo(int k) { return bitCast<double>(static_cast<std::uint64_t>(k + 1023) << 52); }

}  // namespace detail

// Natural logarithm of a positive finite x; NaN for x <= 0 or NaN, infinity stays infinity.
constexpr double log(double x) {
    if (!(x > 0)) return x == 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    if (x == std::numeric_limits<double>::infinity()) return x;
    int e = 0;
    if (x < detail::kSmallestNormal) {
        x *= detail::twoTo(54);
        e = -54;
    }
    std::uint64_t bits = detail::bitCast<std::uint64_t>(x);
    e += static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    bits = (bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull;
    double m = detail::bitCast<double>(bits);  // 1 <= m < 2
    if (m > 1.4142135623730951) {
        m *= 0.5;
        ++e;
    }
    // log m = 2 atanh s = 2 (s + s^3/3 + s^5/5 + ...), |s| <= 0.172
    const double s = (m - 1) / (m + 1), s2 = s * s;
    double series = 1.0 / 25;
    for (int k = 23; k >= 3; k -= 2) series = 1.0 / k + s2 * series;
    const double logM = 2 * s + 2 * s * s2 * series;
    return e * detail::kLn2Hi + (e * detail::kLn2Lo + logM);
}

// e^x; 0 below -745, infinity above 709.8.
constexpr double exp(double x) {
    if (x != x) return x;
    if (x > 709.78) return std::numeric_limits<double>::infinity();
    if (x < -745.2) return 0.0;
    const double t = x * 1.4426950408889634;  // x / ln 2
    const int k = static_cast<int>(t < 0 ? t - 0.5 : t + 0.5);
    const double r = (x - k * detail::kLn2Hi) - k * detail::kLn2Lo;  // |r| <= 0.35
    double p = 1.0;
    for (int n = 16; n >= 1; --n) p = 1.0 + p * r / n;
    // Scaled in two steps so that results near the ends of the range stay representable.
    const int k1 = k / 2, k2 = k - k1;
    return p * detail::twoTo(k1) * detail::twoTo(k2);
}

// x^y for x > 0 (x == 0 gives 0 for y > 0).
constexpr double pow(double x, double y) {
    if (x == 0 && y > 0) return 0.0;
    return exp(y * log(x));
}

// Cube root of any finite x.
constexpr double cbrt(double x) {
    if (x == 0 || x != x || x == std::numeric_limits<double>::infinity() || x == -std::numeric_limits<double>::infinity())
        return x;
    const bool negative = x < 0;
    double a = negative ? -x : x;
    double scale = 1.0;
    if (a < detail::kSmallestNormal) {
        a *= detail::twoTo(162);
        scale = detail::twoTo(-54);
    }
    // A first guess from the exponent bits (within a few per cent), then Newton's steps,
    // each squaring the relative error.
    double y = detail::bitCast<double>(detail::bitCast<std::uint64_t>(a) / 3 + 0x2a9f7893782da1ceull);
    for (int i = 0; i < 6; ++i) y = (2 * y + a / (y * y)) / 3;
    return (negative ? -y : y) * scale;
}

}  // namespace zarvelo::portable
