// Photos of every format the libraries add (HEIC, AVIF, JPEG XL) with their turn, and every
// picture's colours in sRGB: ICC profiles, the PNG gamma, the EXIF-only Adobe RGB marking, the
// turn after the conversion. The files are made at test time by the encoders and ImageMagick;
// a missing tool skips its case. The colours are measured as the mean CIEDE2000 distance to
// ImageMagick's (lcms2) conversion of the same file.
#include "graphics/photo_pyramid.hpp"
#include "photo/photo_file.hpp"
#include "test_files.hpp"

#include <QImage>

#include <lcms2.h>

#include <cstdio>

#include <jpeglib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

using namespace zarvelo;
using test::TempDir;

namespace {

// The profiles come from colord-data's directory; SetUp skips every test of the fixture when any
// of the three is absent, so the paths are only read once they are known to exist.
const std::string kIcc = "/usr/share/color/icc/";
const std::string kSrgb = kIcc + "colord/sRGB.icc", kAdobe = kIcc + "colord/AdobeRGB1998.icc",
                  kProPhoto = kIcc + "colord/ProPhotoRGB.icc";

bool have(const std::string& path) { return std::filesystem::exists(path); }

// The tool's output goes to /dev/null so it does not mix with the measurements the tests print;
// the result is true only when the shell reports exit status zero.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// CIELAB coordinates relative to the D65 white, as toLab makes them from 8-bit sRGB.
struct Lab {
    double l, a, b;
};

// Decodes each 8-bit channel to linear light, takes XYZ with the sRGB/D65 matrix, divides X and Z
// by the D65 white and applies the Lab function. For white (255, 255, 255) the linear values are
// 1, so X is 0.95047 / 0.95047 = 1 and Y and Z are 1 as well; f gives 1, hence L = 100 and a = b =
// 0.
Lab toLab(Rgb c) {
    auto linear = [](std::uint8_t v) {
        const double s = v / 255.0;
        // The piecewise sRGB curve. A value of 10 gives s = 0.0392, below 0.04045, so it takes the
        // linear branch; 128 gives s = 0.502 and the power branch.
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // Below (6/29)^3 = 216/24389 the cube root gives way to the linear segment, which joins it at
    // the threshold. At t = 0, f is 16/116, so black gets L = 0.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 with all three weighting factors at 1. Hue angles are in radians, and the formula's
// degree constants are converted through `deg`.
double deltaE00(Lab p, Lab q) {
    using std::atan2, std::cos, std::exp, std::pow, std::sin, std::sqrt;
    constexpr double pi = std::numbers::pi, deg = pi / 180;
    const double c1 = sqrt(p.a * p.a + p.b * p.b), c2 = sqrt(q.a * q.a + q.b * q.b), cm = (c1 + c2) / 2;
    // Stretches a* for colours of low mean chroma. At cm = 0, g is 0.5 and a* is scaled by 1.5; as
    // the chroma grows well past 25, g falls towards 0.
    const double g = 0.5 * (1 - sqrt(pow(cm, 7) / (pow(cm, 7) + pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double C1 = sqrt(a1 * a1 + p.b * p.b), C2 = sqrt(a2 * a2 + q.b * q.b);
    // An achromatic colour gets hue 0. Any other colour gets its angle moved into [0, 2π).
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = atan2(b, a);
        return h < 0 ? h + 2 * pi : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    double dh = 0;
    // When either chroma is zero the hue difference stays 0, so only lightness and chroma count.
    if (C1 * C2 != 0) {
        dh = h2 - h1;
        // Wraps the difference into [-π, π]. For hues of 350° and 10°, h2 - h1 = -340°, which
        // becomes 20°.
        if (dh > pi) dh -= 2 * pi;
        else if (dh < -pi) dh += 2 * pi;
    }
    const double dL = q.l - p.l, dC = C2 - C1, dH = 2 * sqrt(C1 * C2) * sin(dh / 2);
    const double Lm = (p.l + q.l) / 2, Cm = (C1 + C2) / 2;
    // With a zero chroma the mean stays the plain sum, which is the other colour's hue, since the
    // grey one's hue is 0.
    double hm = h1 + h2;
    if (C1 * C2 != 0) {
        // Hues more than π apart are averaged the short way round. For 350° and 10° the sum is
        // 360°, which is not below 2π, so it drops to 0°, and halving gives 0° rather than 180°.
        if (std::abs(h1 - h2) > pi) hm += hm < 2 * pi ? 2 * pi : -2 * pi;
        hm /= 2;
    }
    const double t = 1 - 0.17 * cos(hm - 30 * deg) + 0.24 * cos(2 * hm) + 0.32 * cos(3 * hm + 6 * deg) - 0.20 * cos(4 * hm - 63 * deg);
    // The rotation is at most 30°, reached where the mean hue is 275°, and it fades with a 25°
    // width on either side.
    const double dTheta = 30 * deg * exp(-pow((hm / deg - 275) / 25, 2));
    const double rc = 2 * sqrt(pow(Cm, 7) / (pow(Cm, 7) + pow(25.0, 7)));
    // The lightness weight is 1 at L = 50 and grows towards the ends of the scale.
    const double sl = 1 + 0.015 * (Lm - 50) * (Lm - 50) / sqrt(20 + (Lm - 50) * (Lm - 50));
    const double sc = 1 + 0.045 * Cm, sh = 1 + 0.015 * Cm * t, rt = -sin(2 * dTheta) * rc;
    // The rt term couples the chroma and hue differences, so the result is not a plain Euclidean
    // distance.
    return sqrt(pow(dL / sl, 2) + pow(dC / sc, 2) + pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

// The mean CIEDE2000 distance between two pictures of the same size.
double meanDeltaE(const RgbImage& a, const RgbImage& b) {
    // A size mismatch is recorded as a failure. The huge return value then skips the per-pixel
    // loop and fails any upper bound the caller checks.
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    if (a.width != b.width || a.height != b.height) return 1e9;
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) sum += deltaE00(toLab(a.at(x, y)), toLab(b.at(x, y)));
    // The pixel count is formed in double, so the width times the height cannot overflow int.
    return sum / (double(a.width) * a.height);
}

// A picture file's pixels as they stand, without any colour management.
RgbImage rawPixels(const std::string& path) {
    // A file Qt cannot read gives a null image. The result is then a 0 x 0 picture, and meanDeltaE
    // reports the mismatch. The conversion to RGB888 drops any alpha.
    const QImage image = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB888);
    RgbImage picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            picture.set(x, y, Rgb{std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))});
        }
    return picture;
}

// Width and height swap, and pixel (x, y) goes to (height-1-y, x). In a 64 x 32 picture the
// top-left pixel lands at (31, 0), the top-right corner of the 32-wide result.
RgbImage turnedClockwise(const RgbImage& p) {
    RgbImage out(p.height, p.width);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) out.set(p.height - 1 - y, x, p.at(x, y));
    return out;
}

class PhotoColoursTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is not installed";
        if (!have(kSrgb) || !have(kAdobe) || !have(kProPhoto)) GTEST_SKIP() << "colord-data's ICC profiles are missing";
    }
    // Every colour of a 16-step cube, in a 64 x 64 picture.
    std::string cube(const std::string& name, const std::string& options) {
        // The options stand between the hald source and the output, and the file's extension
        // decides its format. A failed command is recorded, but the path is still returned, so the
        // test goes on and fails at loading.
        const std::string path = dir.file(name);
        EXPECT_TRUE(run("convert hald:4 " + options + " " + path)) << path;
        return path;
    }
    // ImageMagick's conversion of `path` to sRGB.
    RgbImage reference(const std::string& path) {
        // Always writes reference.png, so its pixels must be read back before the next call
        // overwrites them. "-profile sRGB" converts from the file's embedded profile.
        const std::string out = dir.file("reference.png");
        EXPECT_TRUE(run("convert " + path + " -profile " + kSrgb + " -depth 8 " + out));
        return rawPixels(out);
    }
    TempDir dir;
};

}  // namespace

// The first -profile tags the untagged hald as sRGB, and the second converts it into the wide
// space and embeds that profile. Each file therefore holds wide-gamut values that need converting
// back.
TEST_F(PhotoColoursTest, ProfilesAreConvertedToSrgb) {
    struct Case {
        const char* name;
        std::string options;
    };
    const Case cases[] = {
        {"adobe.jpg", "-profile " + kSrgb + " -profile " + kAdobe + " -quality 98"},
        {"prophoto16.tif", "-depth 16 -profile " + kSrgb + " -profile " + kProPhoto},
        {"adobe.png", "-profile " + kSrgb + " -profile " + kAdobe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = cube(c.name, c.options);
        const Result<Photo> loaded = loadPhotoFile(path);
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        const RgbImage expected = reference(path);
        const double converted = meanDeltaE(loaded->picture, expected);
        // Both distances are printed so the margin can be read from the test output.
        std::printf("%s: mean dE00 %.3f (unconverted %.3f)\n", c.name, converted, meanDeltaE(rawPixels(path), expected));
        EXPECT_LT(converted, 0.5);
        EXPECT_GT(meanDeltaE(rawPixels(path), expected), 2.0) << "the case must tell a conversion from none";
    }
}

namespace {

// `jpeg` with an EXIF block after its start marker: the orientation, and optionally the
// camera's Adobe RGB marking (colour space "uncalibrated", interoperability index "R03").
Bytes withExif(const Bytes& jpeg, std::uint16_t orientation, bool adobe) {
    // Big-endian writers, matching the "MM" byte order the TIFF header declares.
    auto be16 = [](Bytes& b, std::uint16_t v) { b.insert(b.end(), {std::uint8_t(v >> 8), std::uint8_t(v)}); };
    auto be32 = [](Bytes& b, std::uint32_t v) {
        b.insert(b.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
    };
    // A 12-byte IFD entry. A SHORT value is left-justified in the 4-byte value field and padded
    // with zero.
    auto entry = [&](Bytes& b, std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value, bool shortValue) {
        be16(b, tag), be16(b, type), be32(b, count);
        if (shortValue) be16(b, static_cast<std::uint16_t>(value)), be16(b, 0);
        else be32(b, value);
    };
    // IFD0 at 8 (2 entries, 30 bytes), the EXIF IFD at 38 (2 entries), the interoperability IFD at 68.
    Bytes tiff = {'M', 'M', 0, 42, 0, 0, 0, 8};
    be16(tiff, 2);
    // Orientation (0x0112), SHORT. In the other loader tests, 6 means turned clockwise.
    entry(tiff, 0x0112, 3, 1, orientation, true);
    // Pointer to the EXIF IFD, a LONG offset counted from the start of the TIFF header rather than
    // from the JPEG.
    entry(tiff, 0x8769, 4, 1, 38, false);
    be32(tiff, 0);
    be16(tiff, 2);
    // ColorSpace (0xA001): 1 marks sRGB, 0xFFFF uncalibrated.
    entry(tiff, 0xA001, 3, 1, adobe ? 0xFFFF : 1, true);
    // Pointer (0xA005) to the interoperability IFD.
    entry(tiff, 0xA005, 4, 1, 68, false);
    be32(tiff, 0);
    be16(tiff, 1);
    // The interoperability index, tag 1 of type ASCII with a count of 4; its four bytes fit inline
    // in the value field.
    be16(tiff, 0x0001), be16(tiff, 2), be32(tiff, 4);
    tiff.insert(tiff.end(), {'R', '0', adobe ? std::uint8_t('3') : std::uint8_t('9'), 0});
    be32(tiff, 0);
    Bytes app1 = {'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    // Keeps the two-byte start marker, puts the APP1 segment right after it and then the rest of
    // the JPEG. The segment length counts its own two bytes but not the marker.
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), {0xFF, 0xE1});
    be16(out, static_cast<std::uint16_t>(app1.size() + 2));
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

}  // namespace

// Qt forgets the colour space when it turns a picture: the conversion must come first.
TEST_F(PhotoColoursTest, TurnedAndExifMarkedPhotosAreConvertedToo) {
    // The reference comes from the file that carries the profile. The plain file has the same
    // Adobe RGB values with the ICC profile stripped by "+profile icc", so only an EXIF marking
    // can tell its colour space.
    const std::string adobe = cube("adobe.jpg", "-profile " + kSrgb + " -profile " + kAdobe + " -quality 98");
    const RgbImage expected = reference(adobe);
    const Bytes withProfile = test::readFile(adobe);
    const std::string plain = cube("plain.jpg", "-profile " + kSrgb + " -profile " + kAdobe + " +profile icc -quality 98");
    const Bytes withoutProfile = test::readFile(plain);
    struct Case {
        const char* name;
        Bytes file;
        bool turned;
        double maxDeltaE;
    };
    const Case cases[] = {
        {"profile, turned clockwise", withExif(withProfile, 6, false), true, 0.5},
        {"EXIF says Adobe RGB", withExif(withoutProfile, 1, true), false, 0.5},
        {"EXIF says Adobe RGB, turned clockwise", withExif(withoutProfile, 6, true), true, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes to the same path, replacing the previous case's file.
        const std::string path = dir.file("case.jpg");
        test::writeFile(path, c.file);
        const Result<Photo> loaded = loadPhotoFile(path);
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        // The cube is 64 x 64, so a missing turn leaves the size unchanged. Only the colours at
        // the swapped positions reveal it.
        const double dE = meanDeltaE(loaded->picture, c.turned ? turnedClockwise(expected) : expected);
        std::printf("%s: mean dE00 %.3f\n", c.name, dE);
        EXPECT_LT(dE, c.maxDeltaE);
    }
    // Without the marking the same pixels count as sRGB and stay as they are.
    const std::string path = dir.file("srgb.jpg");
    test::writeFile(path, withExif(withoutProfile, 1, false));
    const Result<Photo> loaded = loadPhotoFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    // The expected pixels are the plain file's raw decode: the loader must change nothing here.
    EXPECT_LT(meanDeltaE(loaded->picture, rawPixels(plain)), 0.05);
}

// A first look, decoded small, has the photo's colours and turn: it stays near the halving of
// the full decode, far from the unconverted pixels.
TEST_F(PhotoColoursTest, FirstLookHasTheColoursAndTurnOfThePhoto) {
    // The point filter with "!" stretches the cube to exactly 1600 x 1200 without blending
    // colours. That is large enough for the loader to produce a first look.
    const std::string adobe = cube("big.jpg", "-filter point -resize 1600x1200! -profile " + kSrgb + " -profile " + kAdobe + " -quality 98");
    const std::string plain = cube("bigplain.jpg", "-filter point -resize 1600x1200! -profile " + kSrgb + " -profile " + kAdobe +
                                                       " +profile icc -quality 98");
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"profile, turned clockwise", withExif(test::readFile(adobe), 6, false)},
        {"EXIF says Adobe RGB", withExif(test::readFile(plain), 1, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("look.jpg");
        test::writeFile(path, c.file);
        std::optional<PhotoPreview> look;
        // The callback stores the preview. Its presence is only checked once loading returns.
        const Result<Photo> loaded = loadPhotoFile(path, [&](PhotoPreview p) { look = std::move(p); });
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        ASSERT_TRUE(look.has_value());
        // The look is measured against the halved full photo, after asserting that both have the
        // same size.
        const RgbImage full = halved(*loaded).picture;
        ASSERT_EQ(look->photo.picture.width, full.width);
        ASSERT_EQ(look->photo.picture.height, full.height);
        const double dE = meanDeltaE(look->photo.picture, full);
        Photo raw;
        raw.picture = rawPixels(path);  // neither converted nor turned
        const RgbImage rawHalf = halved(raw).picture;
        std::printf("%s: first look mean dE00 %.3f to the full decode\n", c.name, dE);
        EXPECT_LT(dE, 1.0);
        // The raw decode is not turned. For the clockwise case it is 1600 wide against the photo's
        // 1200, so the unconverted comparison runs only where the widths match.
        if (rawHalf.width == full.width) {
            EXPECT_GT(meanDeltaE(look->photo.picture, rawHalf), 2.0);
        }
    }
}

// The files the libraries read, made by their own encoders from an Adobe RGB picture with its
// profile, losslessly so the colours alone are measured; AVIF also with the irot turn.
TEST_F(PhotoColoursTest, HeicAvifAndJpegXlAreReadWithProfileAndTurn) {
    // The source is an Adobe RGB PNG carrying its profile; every encoder starts from it.
    const std::string source = cube("source.png", "-profile " + kSrgb + " -profile " + kAdobe);
    const RgbImage expected = reference(source);
    struct Case {
        const char* tool;
        const char* name;
        std::string arguments;
        bool turned;
    };
    const Case cases[] = {
        {"/usr/bin/heif-enc", "photo.heic", "-q 98 -p chroma=444 -o", false},
        {"/usr/bin/avifenc", "photo.avif", "-l", false},
        {"/usr/bin/avifenc", "turned.avif", "-l --irot 3", true},  // a quarter turn anticlockwise, three times
        {"/usr/bin/cjxl", "photo.jxl", "-d 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!have(c.tool)) {
            std::printf("%s skipped: %s is not installed\n", c.name, c.tool);
            continue;
        }
        const std::string path = dir.file(c.name);
        // heif-enc takes its options, "-o" and the output before the input, while the other tools
        // take the input, then the output, then the options.
        const std::string command = std::string(c.tool) + (std::string(c.tool).ends_with("heif-enc")
                                                               ? " " + c.arguments + " " + path + " " + source
                                                               : " " + source + " " + path + " " + c.arguments);
        // For avifenc the options go first, so that command is rebuilt as the tool, its options,
        // the source and then the output.
        const std::string reordered = std::string(c.tool).ends_with("avifenc")
                                          ? std::string(c.tool) + " " + c.arguments + " " + source + " " + path
                                          : command;
        ASSERT_TRUE(run(reordered)) << reordered;
        const Result<Photo> loaded = loadPhotoFile(path);
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        // "--irot 3" is three anticlockwise quarter turns, which is one clockwise turn, so that
        // case is compared with the clockwise turn of the reference.
        const double dE = meanDeltaE(loaded->picture, c.turned ? turnedClockwise(expected) : expected);
        std::printf("%s: mean dE00 %.3f\n", c.name, dE);
        EXPECT_LT(dE, 0.5);
    }
}

namespace {

// A print profile of our own making (ImageMagick has none to give): inks with dot gain on a
// slightly warm paper, a black that is not quite neutral, so the plain conversion misses it.
bool writePrintProfile(const std::string& path) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile(), lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    // Maps four 16-bit inks to an sRGB colour. K follows a 0.8 power, and each colourant leaves 1
    // - ink^0.7 of its channel. With no ink the colour is the paper (0.98, 0.96, 0.90); full K
    // alone gives the black (0.08, 0.07, 0.10). That colour is then turned into encoded Lab.
    auto sampler = [](const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) -> cmsInt32Number {
        double rgb[3];
        const double k = std::pow(in[3] / 65535.0, 0.8);
        const double paper[3] = {0.98, 0.96, 0.90}, black[3] = {0.08, 0.07, 0.10};
        for (int c = 0; c < 3; ++c) {
            const double left = 1 - std::pow(in[c] / 65535.0, 0.7);
            rgb[c] = (paper[c] * left) * (1 - k) + black[c] * k * left;
        }
        cmsCIELab l;
        // The cargo is the sRGB-to-Lab transform passed to the grid sampler below.
        cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), rgb, &l, 1);
        cmsFloat2LabEncoded(out, &l);
        // A nonzero return lets lcms go on sampling the rest of the grid.
        return 1;
    };
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    // A v4 profile matches the v4 Lab encoding that cmsFloat2LabEncoded writes into the grid.
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    // 11 points on each of the 4 inputs gives 11^4 = 14641 grid nodes, each with 3 Lab outputs.
    cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 11, 4, 3, nullptr);
    cmsStageSampleCLut16bit(grid, sampler, toLab, 0);
    // As an lutAtoBType holds it: curves, grid, curves.
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    cmsPipelineInsertStage(lut, cmsAT_END, grid);
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsMLU* name = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(name, "en", "US", "Test print");
    // The && stops at the first failing step, so the profile is only saved when all three tags
    // were written. The frees below run either way; lcms copies tag data on writing, so freeing
    // the pipeline and the name afterwards is sound.
    const bool ok = cmsWriteTag(profile, cmsSigAToB0Tag, lut) && cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ()) &&
                    cmsWriteTag(profile, cmsSigProfileDescriptionTag, name) && cmsSaveProfileToFile(profile, path.c_str());
    cmsMLUfree(name);
    cmsPipelineFree(lut);
    cmsCloseProfile(profile);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return ok;
}

// The inks (C, M, Y, K a pixel) as a JPEG that stores them plainly: no Adobe marker, not inverted.
// ImageMagick always writes the Adobe kind.
bool writePlainCmykJpeg(const std::string& path, const Bytes& inks, int width, int height) {
    // `inks` must hold width × height × 4 bytes, one row after another.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    // Set after the defaults, so the four components are coded unchanged, without a YCCK
    // transform.
    jpeg_set_colorspace(&info, JCS_CMYK);
    // Without the Adobe marker a reader takes the values as plain CMYK, not inverted.
    info.write_Adobe_marker = FALSE;
    jpeg_set_quality(&info, 98, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's API takes non-const rows; it only reads them. Each row starts at next_scanline
        // × width × 4 bytes.
        JSAMPROW row = const_cast<JSAMPLE*>(inks.data() + std::size_t{info.next_scanline} * 4 * static_cast<std::size_t>(width));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing flushes the buffered data, so a failed close is reported as failure.
    return std::fclose(file) == 0;
}

}  // namespace

// CMYK JPEGs as ImageMagick writes them (Adobe-inverted), the same inks stored plainly without
// the Adobe marker, and with a print profile; each against ImageMagick's own conversion.
TEST_F(PhotoColoursTest, CmykJpegsOfEveryKind) {
    const std::string adobe = cube("adobe-cmyk.jpg", "-colorspace CMYK -quality 98");
    const std::string inks = dir.file("inks.cmyk"), plain = dir.file("plain-cmyk.jpg");
    // Raw 8-bit CMYK from ImageMagick's naive conversion: 64 × 64 × 4 = 16384 bytes.
    ASSERT_TRUE(run("convert hald:4 -colorspace CMYK -depth 8 cmyk:" + inks));
    std::ifstream in(inks, std::ios::binary);
    ASSERT_TRUE(writePlainCmykJpeg(plain, Bytes(std::istreambuf_iterator<char>(in), {}), 64, 64));
    const std::string icc = dir.file("print.icc");
    ASSERT_TRUE(writePrintProfile(icc));
    // The naive CMYK values get the print profile attached, so only a loader that applies the
    // profile comes near ImageMagick's conversion of the same file.
    const std::string printed = cube("print-cmyk.jpg", "-colorspace CMYK -profile " + icc + " -quality 98");

    // Like reference, this writes reference.png. Each case's expected pixels are read while the
    // array is built, before the next call replaces the file.
    auto converted = [&](const std::string& options) {
        const std::string out = dir.file("reference.png");
        EXPECT_TRUE(run("convert " + options + " -depth 8 " + out));
        return rawPixels(out);
    };
    struct Case {
        const char* name;
        std::string path;
        RgbImage expected;
        bool readerWrong;  // the toolkit's reader alone gets it wrong
    };
    const Case cases[] = {
        {"Adobe-inverted, no profile", adobe, converted(adobe + " -colorspace sRGB"), false},
        {"plain, no profile", plain, converted("-size 64x64 -depth 8 cmyk:" + inks + " -colorspace sRGB"), true},
        {"print profile", printed, reference(printed), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Photo> loaded = loadPhotoFile(c.path);
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        // `reader` is the toolkit's decode with no colour handling, kept to show what the loader
        // adds.
        const double distance = meanDeltaE(loaded->picture, c.expected), reader = meanDeltaE(rawPixels(c.path), c.expected);
        std::printf("CMYK %s: mean dE00 %.3f (the reader alone %.3f)\n", c.name, distance, reader);
        EXPECT_LT(distance, 0.5);
        // The Adobe case is skipped here because the toolkit's reader already decodes it right, so
        // a large distance cannot be required there.
        if (c.readerWrong) {
            EXPECT_GT(reader, 2.0) << "the case must tell a conversion from none";
        }
    }
}
