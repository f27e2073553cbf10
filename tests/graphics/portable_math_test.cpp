#include "graphics/portable_math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace zarvelo {
namespace {

// Units in the last place between two doubles of the same sign.
double ulps(double a, double b) { return std::fabs(a - b) / (std::nextafter(std::fabs(b), INFINITY) - std::fabs(b)); }

struct Case {
    const char* name;
    std::function<double(double)> portable, reference;
    double from, to;
    double maxUlps;
};

// Stepping geometrically covers every binade of the range the fits use and beyond.
// pow is exp(y log x): the rounding of log x grows with |y log x|, a few dozen ulps at most here.
TEST(PortableMath, CloseToTheCLibrary) {
    const Case cases[] = {
        {"log", [](double x) { return portable::log(x); }, [](double x) { return std::log(x); }, 1e-300, 1e300, 4},
        {"exp", [](double x) { return portable::exp(x); }, [](double x) { return std::exp(x); }, -700, 700, 4},
        {"cbrt", [](double x) { return portable::cbrt(x); }, [](double x) { return std::cbrt(x); }, 1e-300, 1e300, 4},
        {"cbrt of negatives", [](double x) { return portable::cbrt(-x); }, [](double x) { return std::cbrt(-x); }, 1e-300, 1e300, 4},
        {"pow 2.4", [](double x) { return portable::pow(x, 2.4); }, [](double x) { return std::pow(x, 2.4); }, 1e-6, 1.0, 64},
        {"pow 1/2.4", [](double x) { return portable::pow(x, 1.0 / 2.4); }, [](double x) { return std::pow(x, 1.0 / 2.4); }, 1e-6, 1.0, 64},
    };
    for (const Case& c : cases) {
        const bool linear = c.from < 0;
        double worst = 0, at = 0;
        for (int i = 0; i <= 20000; ++i) {
            const double t = i / 20000.0;
            const double x = linear ? c.from + t * (c.to - c.from) : c.from * std::pow(c.to / c.from, t);
            const double u = ulps(c.portable(x), c.reference(x));
            if (u > worst) worst = u, at = x;
        }
        EXPECT_LE(worst, c.maxUlps) << c.name << " at " << at;
    }
}

TEST(PortableMath, EdgesAndExactValues) {
    EXPECT_EQ(portable::cbrt(27.0), 3.0);
    EXPECT_EQ(portable::cbrt(-8.0), -2.0);
    EXPECT_EQ(portable::cbrt(0.0), 0.0);
    EXPECT_EQ(portable::log(1.0), 0.0);
    EXPECT_EQ(portable::exp(0.0), 1.0);
    EXPECT_EQ(portable::pow(0.0, 2.4), 0.0);
    EXPECT_TRUE(std::isinf(portable::exp(710.0)));
    EXPECT_EQ(portable::exp(-746.0), 0.0);
    EXPECT_TRUE(std::isnan(portable::log(-1.0)));
    EXPECT_TRUE(std::isinf(portable::log(0.0)) && portable::log(0.0) < 0);
    EXPECT_NEAR(portable::cbrt(5e-320), std::cbrt(5e-320), 1e-120);  // subnormal input
}

// The compiler's own evaluation gives the bits the program computes at run time: the
// functions depend on nothing but IEEE arithmetic.
TEST(PortableMath, CompileTimeEqualsRunTime) {
    constexpr double atCompileTime[] = {portable::log(0.3), portable::exp(-2.5), portable::pow(0.7, 2.4), portable::cbrt(0.123)};
    volatile double x[] = {0.3, -2.5, 0.7, 0.123};
    const double atRunTime[] = {portable::log(x[0]), portable::exp(x[1]), portable::pow(x[2], 2.4), portable::cbrt(x[3])};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(atCompileTime[i], atRunTime[i]) << i;
}

}  // namespace
}  // namespace zarvelo
