// A decoded photo's road into the start image editor, as the window and zarvelo-cli take it:
// the pixel limit, transparency, the session with its settings, the import of the fitted
// picture, the editor's written result, and the quality line.

#include "graphics/photo_road.hpp"
#include "graphics/messages.hpp"
#include "graphics/picture_quality.hpp"
#include "editor_result.hpp"
#include "message_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <limits>
#include <string>

using namespace zarvelo;

namespace {

// A photo of another size and shape than the unit's: a gradient sky over darker ground,
// with grain, and a transparent top-left corner.
Photo photoLike(int w, int h) {
    Photo photo{RgbImage(w, h), std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, 255)};
    unsigned noise = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = static_cast<int>(noise >> 16) % 17 - 8;
            const auto v = [&](int base) { return static_cast<std::uint8_t>(std::clamp(base + grain, 0, 255)); };
            photo.picture.set(x, y, y < h / 2 ? Rgb{v(90 + y / 4), v(160), v(230)} : Rgb{v(160), v(110 + x / 20), v(40)});
            if (x < w / 4 && y < h / 3) photo.alpha[static_cast<std::size_t>(y) * w + x] = 0;
        }
    return photo;
}

class PhotoRoadTest : public ::testing::Test {
protected:
    // The editor after the take-over: 40 entries free, room for a plain picture, a DSP logo.
    void SetUp() override { takeOver(true, 6000); }
    static EditorInputs inputs(bool dsp, std::size_t imageDataSize) {
        EditorInputs in;
        in.availableCount = 40;
        for (int i = 0; i < 40; ++i) in.availableEntries[static_cast<std::size_t>(255 - i)] = true;
        in.dspLogoSupported = dsp;
        in.imageDataSize = imageDataSize;
        in.startPicture = RgbImage(kStartImageWidth, kStartImageHeight, Rgb{1, 2, 3});
        if (dsp) in.dspPicture = RgbImage(kDspLogoWidth, kDspLogoHeight, Rgb{0, 0, 255});
        return in;
    }
    void takeOver(bool dsp, std::size_t imageDataSize) {
        editor = StartImageEditor{};
        editor.Zeige_vorhandene_Bilder_an(inputs(dsp, imageDataSize));
    }
    StartImageEditor editor;
};

}  // namespace

TEST(PhotoSize, LimitsBeforeAndAfterDecoding) {
    struct Case {
        int width, height;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {1, 1, ""},
        {10000, 5000, ""},  // exactly 50 megapixels
        {0, 10, "Das Bild hat keine Pixel."},
        {10, 0, "Das Bild hat keine Pixel."},
        {-3, 5, "Das Bild hat keine Pixel."},
        {10000, 5001, "Das Bild ist mit 10000 x 5001 Pixeln zu groß (höchstens 50 Megapixel)."},
        // The product does not fit in an int.
        {std::numeric_limits<int>::max(), 2, "Das Bild ist mit 2147483647 x 2 Pixeln zu groß (höchstens 50 Megapixel)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Status s = checkPhotoSize(c.width, c.height);
        EXPECT_EQ(s.message(), c.message);
        EXPECT_EQ(s.ok(), *c.message == '\0');
    }
}

TEST(PhotoTransparency, OnlyATransparentPixelKeepsTheAlpha) {
    Photo photo{RgbImage(3, 1), {255, 255, 255}};
    dropOpaqueAlpha(photo);
    EXPECT_FALSE(photo.hasAlpha());
    photo.alpha = {255, 254, 255};
    dropOpaqueAlpha(photo);
    EXPECT_EQ(photo.alpha, (std::vector<std::uint8_t>{255, 254, 255}));
}

// The whole road for each target and crop mode: the settings reach the session, the fitted
// picture is what the editor holds and writes, and the other picture keeps its state.
TEST_F(PhotoRoadTest, DecodedPhotoInEditorsResultOut) {
    struct Case {
        const char* name;
        PhotoSettings settings;
        int width, height;
    };
    const Rgb pink{200, 30, 90};
    const Case cases[] = {
        {"start image, defaults", {}, 900, 500},
        {"start image fitted into a border", {PhotoTarget::StartImage, CropMode::Fit, pink, 9}, 500, 900},
        {"start image stretched", {PhotoTarget::StartImage, CropMode::Stretch, {}, 3}, 640, 200},
        {"DSP logo", {PhotoTarget::DspLogo, CropMode::Fill, pink, 4}, 300, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const bool logo = c.settings.target == PhotoTarget::DspLogo;
        const RgbImage startBefore = editor.pictureLeft, logoBefore = editor.dspLeft;
        ASSERT_TRUE(checkPhotoTarget(editor, c.settings.target).ok());
        const PhotoFitSession session = photoSession(photoLike(c.width, c.height), editor, c.settings);
        EXPECT_EQ(session.target(), c.settings.target);
        EXPECT_EQ(session.mode(), c.settings.mode);
        EXPECT_EQ(session.colours(), c.settings.colours > 0 ? c.settings.colours : 40);
        const PhotoFitResult fitted = session.fit();
        ASSERT_TRUE(fitted.fit.ok()) << fitted.fit.message();
        // The transparent corner shows the background colour, in every mode.
        EXPECT_EQ(fitted.scaled.at(0, 0), c.settings.background);

        const Result<FittedPhoto> imported = importFittedPhoto(editor, fitted);
        ASSERT_TRUE(imported.ok()) << imported.message();
        EXPECT_EQ(imported->kind, logo ? ImportKind::DspLogo : ImportKind::StartImage);
        EXPECT_EQ(imported->scaled, fitted.scaled);
        EXPECT_EQ(logo ? editor.dspLeft : editor.pictureLeft, fitted.fit->picture());
        EXPECT_EQ(logo ? editor.pictureLeft : editor.dspLeft, logo ? startBefore : logoBefore);
        if (!logo) {
            // Nothing left to merge: the editor writes the fitted picture as it is.
            EXPECT_EQ(editor.AKT.count, static_cast<int>(fitted.fit->palette.size()));
            const auto written = synth::editorResult(editor);
            ASSERT_TRUE(written.has_value());
            EXPECT_EQ(written->shown, fitted.fit->picture());
            EXPECT_LE(editor.AKT.count, session.colours());
        } else {
            EXPECT_LE(editor.AKT_DSP.count, 4);
        }
        EXPECT_EQ(editorPicture(editor, c.settings.target).width, logo ? kDspLogoWidth : kStartImageWidth);
    }
}

// A photo as the start image on a version with a DSP logo: the logo's colours share the
// palette, and the fit keeps them among the entries, so the logo stays exactly as it was.
// Given every entry, the fit would leave the editor to exchange the logo's colours for the
// photo's.
TEST_F(PhotoRoadTest, TheDspLogoKeepsItsColoursWhenAPhotoBecomesTheStartImage) {
    EditorInputs in = inputs(true, 6000);
    const Rgb logoColours[] = {{255, 0, 255}, {0, 255, 0}, {255, 255, 0}, {0, 0, 0}, {255, 255, 255}, {0, 128, 255}};
    for (int y = 0; y < kDspLogoHeight; ++y)
        for (int x = 0; x < kDspLogoWidth; ++x) in.dspPicture.set(x, y, logoColours[(x / 7 + y / 5) % 6]);
    const auto fresh = [&] {
        StartImageEditor e;
        e.Zeige_vorhandene_Bilder_an(in);
        return e;
    };
    const Photo photo = photoLike(900, 500);

    StartImageEditor kept = fresh();
    const RgbImage logoBefore = editorPicture(kept, PhotoTarget::DspLogo);
    const PhotoFitSession session = photoSession(photo, kept, {});
    EXPECT_EQ(session.keptColours().size(), 6u);
    EXPECT_EQ(session.keptCount(), 6);
    EXPECT_EQ(photoSession(photo, kept, {PhotoTarget::StartImage, CropMode::Fill, {}, 6}).keptCount(), 0);
    EXPECT_EQ(photoSession(photo, kept, {PhotoTarget::DspLogo, CropMode::Fill, {}, 0}).keptCount(), 0);
    ASSERT_TRUE(importFittedPhoto(kept, session.fit()).ok());
    EXPECT_FALSE(logoColoursReplaced(kept).has_value());
    EXPECT_EQ(editorPicture(kept, PhotoTarget::DspLogo), logoBefore);
    ASSERT_TRUE(synth::editorResult(kept).has_value());

    // Every entry to the photo, as the user may choose: the logo pays for it.
    StartImageEditor given = fresh();
    PhotoSettings giving;
    giving.keepLogoColours = false;
    const PhotoFitSession givingSession = photoSession(photo, given, giving);
    EXPECT_TRUE(givingSession.keptColours().empty());
    EXPECT_EQ(givingSession.keptCount(), 0);
    const PhotoFitResult all = givingSession.fit();
    ASSERT_TRUE(all.fit.ok());
    EXPECT_EQ(all.fit->picture(), fitScaledPhoto(session.scaled(), PhotoTarget::StartImage, 6000, 40, {}, 0).fit->picture());
    ASSERT_TRUE(importFittedPhoto(given, all).ok());
    EXPECT_TRUE(logoColoursReplaced(given).has_value());

    // Fewer colours asked for than the logo has: no room to keep them, the editor fits the logo.
    StartImageEditor few = fresh();
    ASSERT_TRUE(importFittedPhoto(few, photoSession(photo, few, {PhotoTarget::StartImage, CropMode::Fill, {}, 6}).fit()).ok());
    EXPECT_LE(few.AKT.count, 6);

    // A photo as the DSP logo takes the start image's colours as they are, with room for the
    // entries left beside them: the editor exchanges nothing, and the logo the unit shows is
    // the fitted one the photo window showed. Even with no entry left, and with fewer colours asked for.
    for (const auto& [startColours, colours] : {std::pair{10, 0}, std::pair{40, 0}, std::pair{10, 3}}) {
        SCOPED_TRACE(std::to_string(startColours) + " start image colours, " + std::to_string(colours) + " logo colours");
        EditorInputs many = in;
        many.startPicture = RgbImage(kStartImageWidth, kStartImageHeight);
        for (int y = 0; y < kStartImageHeight; ++y)
            for (int x = 0; x < kStartImageWidth; ++x) {
                const int band = x * startColours / kStartImageWidth;
                many.startPicture.set(x, y, {static_cast<std::uint8_t>(band * 6), static_cast<std::uint8_t>(255 - band * 6), 90});
            }
        StartImageEditor logoEditor;
        logoEditor.Zeige_vorhandene_Bilder_an(many);
        const PhotoFitSession logoSession = photoSession(photo, logoEditor, {PhotoTarget::DspLogo, CropMode::Fill, {}, colours});
        EXPECT_EQ(logoSession.logoRoom(), 40 - logoEditor.AKT.count);
        const PhotoFitResult logoFit = logoSession.fit();
        ASSERT_TRUE(logoFit.fit.ok()) << logoFit.fit.message();
        if (colours > 0) {
            EXPECT_LE(logoFit.fit->palette.size(), static_cast<std::size_t>(colours));
        }
        ASSERT_TRUE(importFittedPhoto(logoEditor, logoFit).ok());
        EXPECT_FALSE(logoColoursReplaced(logoEditor).has_value());
        EXPECT_EQ(editorPicture(logoEditor, PhotoTarget::DspLogo), logoFit.fit->picture());
    }

    // A version without a DSP logo keeps nothing.
    in.dspLogoSupported = false;
    StartImageEditor none = fresh();
    EXPECT_TRUE(photoSession(photo, none, {}).keptColours().empty());
}

TEST_F(PhotoRoadTest, RefusalsLeaveTheEditorAsItWas) {
    // No DSP logo on this version: refused before any file is read.
    takeOver(false, 6000);
    EXPECT_EQ(checkPhotoTarget(editor, PhotoTarget::DspLogo).message(), messageText(GraphicsMessage::NoDspLogoSupport));
    EXPECT_TRUE(checkPhotoTarget(editor, PhotoTarget::StartImage).ok());

    // A space too small for even one colour: the fit's message, nothing imported.
    takeOver(true, 10);
    const RgbImage startBefore = editor.pictureLeft;
    const int countBefore = editor.AKT.count;
    const PhotoFitResult failed = photoSession(photoLike(400, 300), editor, {}).fit();
    ASSERT_FALSE(failed.fit.ok());
    const Result<FittedPhoto> refused = importFittedPhoto(editor, failed);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.message(), messageText(GraphicsMessage::FitSpaceTooSmall));
    EXPECT_EQ(editor.pictureLeft, startBefore);
    EXPECT_EQ(editor.AKT.count, countBefore);
}

TEST_F(PhotoRoadTest, QualityLineMeasuresTheEditorsPictureAgainstTheScaledPhoto) {
    const PhotoFitResult fitted = photoSession(photoLike(900, 500), editor, {PhotoTarget::StartImage, CropMode::Fill, {}, 5}).fit();
    const Result<FittedPhoto> imported = importFittedPhoto(editor, fitted);
    ASSERT_TRUE(imported.ok()) << imported.message();
    const RgbImage written = editorPicture(editor, PhotoTarget::StartImage);
    EXPECT_EQ(photoQualityLine(editor, imported.value()),
              "Startbild angepasst: Ähnlichkeit (SSIM) " + fixedDecimals(ssim(written, fitted.scaled), 4) + ", PSNR " +
                  fixedDecimals(psnr(written, fitted.scaled), 2) + " dB");

    // Measured against itself: a perfect score and no finite PSNR.
    const FittedPhoto logo{ImportKind::DspLogo, editorPicture(editor, PhotoTarget::DspLogo)};
    EXPECT_EQ(photoQualityLine(editor, logo), "DSP-Logo angepasst: Ähnlichkeit (SSIM) 1.0000, PSNR unendlich");
}

TEST(FixedDecimals, RoundsAnExactHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0.03125, 4, "0.0313"},   // exact half: up, where printf would go to the even digit
        {-0.03125, 4, "-0.0313"},
        {20.125, 2, "20.13"},
        {0.96875, 4, "0.9688"},
        {99.99995, 4, "99.9999"},  // the double lies just below the half
        {0.99995, 4, "1.0000"},    // and this one just above
        {99.999, 2, "100.00"},     // carried into a new digit
        {31.4, 2, "31.40"},
        {0.0, 4, "0.0000"},
        {-0.0, 4, "0.0000"},
        {-1e-9, 4, "-0.0000"},
        {123456.789, 2, "123456.79"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fixedDecimals(c.value, c.decimals), c.text);
    }
}

// The windowed program and zarvelo-cli take the user's locale; a decimal comma there must
// not reach the line.
TEST(FixedDecimals, KeepsThePointInAGermanLocale) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    const std::string text = fixedDecimals(20.125, 2);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(text, "20.13");
}
