// zarvelo-cli import-image: the start image editor driven from a script.
#include "graphics/photo_fit_session.hpp"
#include "graphics/photo_road.hpp"
#include "graphics/picture_quality.hpp"
#include "photo/photo_file.hpp"
#include "workspace/start_image_handover.hpp"
#include "cli_runner.hpp"
#include "synthetic_firmware.hpp"
#include "editor_result.hpp"
#include "test_pictures.hpp"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarvelo;

namespace {

// Copies the RGB rows straight into an RGB888 image, whose byte order matches, and saves it as
// BMP. A failed save fails the test, but the path is still returned.
QString putBmp(const QTemporaryDir& dir, const QString& name, const RgbImage& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGB888);
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.rgb.data() + picture.offset(0, y), static_cast<std::size_t>(picture.width) * 3, image.scanLine(y));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

// Reads the whole file as Bytes, for a byte-for-byte comparison with Workspace::rebuilt output.
Bytes readBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

// Pixel p takes index p % colours. Red is five times that index and green is 200 minus it, so for
// 40 colours red runs 0 to 195 and green 200 to 161. Green alone keeps every index distinct.
RgbImage logoOf(int colours) {
    RgbImage logo(79, 20);
    for (int p = 0; p < 1580; ++p)
        logo.set(p % 79, p / 79, {static_cast<std::uint8_t>(p % colours * 5), static_cast<std::uint8_t>(200 - p % colours), 40});
    return logo;
}

}  // namespace

TEST(CliImportImage, WritesWhatTheEditorWrites) {
    QTemporaryDir dir;
    const auto sample = synth::makeSample({.version = 2});
    // 118 colours in bands, two runs per row: fits the sample's space, only the entries limit it.
    RgbImage photo(320, 234);
    // Red steps every four rows, giving 59 values from 0 to 232, and green switches at x = 100, so
    // there are 59 * 2 = 118 colours.
    for (int y = 0; y < 234; ++y)
        for (int x = 0; x < 320; ++x)
            photo.set(x, y, {static_cast<std::uint8_t>(y / 4 * 4), static_cast<std::uint8_t>(x < 100 ? 20 : 90), 150});
    const RgbImage logo = logoOf(40);
    const QString out = dir.filePath("out.DNL");
    // The CLI asks for 30 start image colours and reduces the 40-colour logo to 8. The report line
    // pads the logo count into a column.
    const test::CliRun r = test::runCli({"import-image", test::writeTemp(dir, "in.DNL", sample.dnl), out, "--image", putBmp(dir, "p.bmp", photo),
                       "--colours", "30", "--logo", putBmp(dir, "l.bmp", logo), "--logo-colours", "8"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Anzahl Farben DSP-Logo:             8"));

    // The same steps in the editor session, by hand.
    Workspace ws;
    ASSERT_TRUE(ws.loadBytes(sample.dnl, "in.DNL").ok());
    StartImageEditor ed;
    ed.Zeige_vorhandene_Bilder_an(editorInputs(ws));
    // The kind each import is taken as is asserted: StartImage for the 320 by 234 photo and
    // DspLogo for the 79 by 20 logo.
    ASSERT_EQ(synth::importedAs(ed.importPicture(photo)), ImportKind::StartImage);
    ASSERT_EQ(synth::importedAs(ed.importPicture(logo)), ImportKind::DspLogo);
    // These two calls match --colours 30 and --logo-colours 8, and AKT.count confirms that 30
    // colours were kept before writing.
    ed.TB_StartbildChange(30);
    ed.reduceLogoTo(8);
    ASSERT_EQ(ed.AKT.count, 30);
    ASSERT_TRUE(BB_schreibe_NEU_in_BINClick(ws, ed).ok());
    // The CLI's file must equal the rebuild after BB_schreibe_NEU_in_BINClick. Reloading it must
    // show 30 colours in an image data area of unchanged size.
    EXPECT_EQ(readBytes(out), ws.rebuilt(ColourMode::Normal).dnl);

    Workspace written;
    ASSERT_TRUE(written.loadFile(out.toStdString()).ok());
    EXPECT_EQ(written.startImageColourCount(), 30);
    EXPECT_EQ(written.imageDataSize(), sample.imageDataSize);
}

TEST(CliImportImage, WithoutPicturesWritesTheTakenOverImage) {
    QTemporaryDir dir;
    const auto sample = synth::makeSample({.version = 6});
    const QString out = dir.filePath("out.DNL");
    // With neither --image nor --logo, the picture taken over from the input is written back, so
    // the day preview must be unchanged.
    const test::CliRun r = test::runCli({"import-image", test::writeTemp(dir, "in.DNL", sample.dnl), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Workspace before, after;
    ASSERT_TRUE(before.loadBytes(sample.dnl, "in.DNL").ok());
    ASSERT_TRUE(after.loadFile(out.toStdString()).ok());
    EXPECT_EQ(after.startImagePreview(true), before.startImagePreview(true));
}

TEST(CliImportImage, Refusals) {
    QTemporaryDir dir;
    const QString withDsp = test::writeTemp(dir, "v2.DNL", synth::makeSample({.version = 2}).dnl);
    const QString withoutDsp = test::writeTemp(dir, "v1.DNL", synth::makeSample({.version = 1}).dnl);
    const QString noHeader = test::writeTemp(dir, "nh.DNL", synth::makeSample({.version = 2, .imageHeader = false}).dnl);
    // At 320 by 235 the height is also wrong, yet the expected text is the colour one, so colours
    // are counted before the size is checked. The 257 pixels set in row 0 all differ, with i >> 8
    // separating 0 from 256.
    RgbImage tooMany(320, 235);
    for (int i = 0; i < 257; ++i) tooMany.set(i % 320, i / 320, {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 3});
    const QString tooManyPath = putBmp(dir, "many.bmp", tooMany);
    // At 79 by 21 the picture is one row taller than the logo and matches neither allowed size.
    const QString wrongSize = putBmp(dir, "size.bmp", RgbImage(79, 21, Rgb{1, 2, 3}));
    const QString logo = putBmp(dir, "logo.bmp", logoOf(5));
    const QString notAPicture = test::writeTemp(dir, "x.bmp", Bytes(100, 0x42));
    // A start picture whose last rows are missing from the file.
    QByteArray cut = test::readAll(putBmp(dir, "full.bmp", RgbImage(320, 234, Rgb{9, 8, 7})));
    // A 24-bit row of 320 pixels is 960 bytes with no padding, so chopping 9600 bytes removes
    // exactly ten rows.
    cut.chop(320 * 3 * 10);
    const QString truncated = test::writeTemp(dir, "cut.bmp", Bytes(cut.begin(), cut.end()));
    const QString out = dir.filePath("out.DNL");
    struct Case {
        QStringList args;
        int exitCode;
        QString message;
    };
    const QString sizeMessage = QString::fromUtf8(
        "Das Bild hat nicht die erforderliche Größe.\n\r\r        Startbild: 320 x 234 Pixel\n\r        DSP-Logo:  79 x  20 Pixel");
    // Exit 1 is a refusal of the input and exit 2 a wrong call, and the message only has to appear
    // somewhere in stderr. Asking for logo colours on a version without a logo is refused even
    // when no logo file is given.
    const Case cases[] = {
        {{withDsp, out, "--image", tooManyPath}, 1,
         QString::fromUtf8("Das Bild hat mehr als 256 Farben und wird von dieser Anwendung nicht unterstützt.")},
        {{withDsp, out, "--image", wrongSize}, 1, sizeMessage},
        {{withoutDsp, out, "--logo", logo}, 1, QString::fromUtf8("Diese Navi-Version unterstützt kein DSP-Logo.")},
        {{withoutDsp, out, "--logo-colours", "3"}, 1, QString::fromUtf8("Diese Navi-Version unterstützt kein DSP-Logo.")},
        {{withDsp, out, "--image", notAPicture}, 1, "kann nicht gelesen werden"},
        {{withDsp, out, "--image", truncated}, 1, QString::fromUtf8("kürzer, als der Kopf der BMP-Grafik angibt")},
        {{noHeader, out}, 1, "kein Startbild gefunden"},
        {{withDsp, out, "--colours", "0"}, 2, "--colours"},
        {{withDsp, out, "--colours", "viele"}, 2, "--colours"},
        {{withDsp, out, "--logo-colours", "257"}, 2, "--logo-colours"},
        {{withDsp}, 2, "import-image"},
    };
    // Every case writes to the same out path, which must not exist afterwards.
    for (const Case& c : cases) {
        const test::CliRun r = test::runCli(QStringList{"import-image"} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.message)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.args.join(' ').toStdString();
    }
}

namespace {

// A photo-like picture larger than the unit's: a sky gradient over a darker ground, with grain.
QString putPhoto(const QTemporaryDir& dir, const QString& name, int w, int h, const char* format = nullptr) {
    QImage image(w, h, QImage::Format_RGB888);
    unsigned noise = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A linear congruential generator seeded with 7 gives the same grain on every call.
            // The bits from 16 up, taken modulo 21, give a shift of -10 to 10.
            noise = noise * 1103515245u + 12345u;
            const int grain = static_cast<int>(noise >> 16) % 21 - 10;
            // The sky boundary drops one row every ten columns: in a 900 by 500 photo it lies at y
            // = 250 on the left and at y = 339 on the right edge.
            const bool sky = y < h / 2 + x / 10;
            image.setPixelColor(x, y, sky ? QColor(std::clamp(90 + y / 4 + grain, 0, 255), 150, 230)
                                          : QColor(160, std::clamp(110 + grain, 0, 255), std::clamp(40 + x / 8, 0, 255)));
        }
    const QString path = dir.filePath(name);
    // A null format lets QImage::save choose the format from the file suffix.
    EXPECT_TRUE(image.save(path, format));
    return path;
}

}  // namespace

// --fit takes photos of any size and format; the file is what the photo session and the
// editor write for the same settings, and loading it shows the fitted picture.
TEST(CliImportImage, FitWritesWhatThePhotoSessionWrites) {
    QTemporaryDir dir;
    const auto sample = synth::makeSample({.version = 2});
    // Neither photo has the size of the unit's pictures, so only the --fit road can take them.
    const QString photo = putPhoto(dir, "photo.png", 900, 500);
    const QString logo = putPhoto(dir, "logo.jpg", 300, 120, "JPG");
    const QString out = dir.filePath("out.DNL");
    const test::CliRun r =
        test::runCli({"import-image", test::writeTemp(dir, "in.DNL", sample.dnl), out, "--fit", "--image", photo, "--crop", "fit",
                      "--background", "#10a0C0", "--colours", "7", "--logo", logo, "--logo-colours", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    Workspace ws;
    ASSERT_TRUE(ws.loadBytes(sample.dnl, "in.DNL").ok());
    StartImageEditor ed;
    ed.Zeige_vorhandene_Bilder_an(editorInputs(ws));
    // The logo first, so the start image keeps the new logo's colours among its 7.
    Result<Photo> logoLoaded = loadPhotoFile(logo.toStdString());
    ASSERT_TRUE(logoLoaded.ok()) << logoLoaded.message();
    PhotoFitSession logoSession(std::move(logoLoaded).value(), ed);
    logoSession.setTarget(PhotoTarget::DspLogo);
    logoSession.setMode(CropMode::Fit);  // --crop and --background hold for both photos
    logoSession.setBackground({0x10, 0xA0, 0xC0});
    logoSession.setColours(5);
    const PhotoFitResult logoFit = logoSession.fit();
    ASSERT_TRUE(logoFit.fit.ok()) << logoFit.fit.message();
    ASSERT_EQ(synth::importedAs(ed.importPicture(logoFit.fit->picture())), ImportKind::DspLogo);
    Result<Photo> photoLoaded = loadPhotoFile(photo.toStdString());
    ASSERT_TRUE(photoLoaded.ok()) << photoLoaded.message();
    PhotoFitSession picture(std::move(photoLoaded).value(), ed);
    picture.setMode(CropMode::Fit);
    picture.setBackground({0x10, 0xA0, 0xC0});
    picture.setColours(7);
    // keptColours must already hold as many colours as the fitted logo's palette before the start
    // image is fitted.
    EXPECT_EQ(picture.keptColours().size(), logoFit.fit->palette.size());
    const PhotoFitResult fitted = picture.fit();
    ASSERT_TRUE(fitted.fit.ok()) << fitted.fit.message();
    // The fitted palette may come out smaller than 7 but must not exceed it.
    EXPECT_LE(fitted.fit->palette.size(), 7u);
    EXPECT_EQ(fitted.scaled.at(0, 0), (Rgb{0x10, 0xA0, 0xC0}));  // the border of "einpassen"
    ASSERT_EQ(synth::importedAs(ed.importPicture(fitted.fit->picture())), ImportKind::StartImage);
    // logoColoursReplaced must stay empty, meaning the start image fit changed none of the logo's
    // colours.
    EXPECT_FALSE(logoColoursReplaced(ed).has_value());
    // The editor's picture is taken before writing. The reloaded day preview must equal it and
    // hold at most 7 colours.
    const RgbImage written = editorPicture(ed, PhotoTarget::StartImage);
    ASSERT_TRUE(BB_schreibe_NEU_in_BINClick(ws, ed).ok());
    EXPECT_EQ(readBytes(out), ws.rebuilt(ColourMode::Normal).dnl);
    Workspace loaded;
    ASSERT_TRUE(loaded.loadFile(out.toStdString()).ok());
    EXPECT_EQ(loaded.startImagePreview(true), written);
    EXPECT_LE(loaded.startImageColourCount(), 7);
    // The CLI must print the same SSIM, to four decimals, between the written picture and the
    // session's scaled one. For the logo only the label is checked.
    const QString expectedQuality = QString::fromUtf8("Startbild angepasst: Ähnlichkeit (SSIM) ") +
                                    QString::number(ssim(written, fitted.scaled), 'f', 4);
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(expectedQuality)) << r.out.toStdString();
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QString::fromUtf8("DSP-Logo angepasst: Ähnlichkeit (SSIM) ")));
}

TEST(CliImportImage, FitRefusals) {
    QTemporaryDir dir;
    const QString withDsp = test::writeTemp(dir, "v2.DNL", synth::makeSample({.version = 2}).dnl);
    const QString withoutDsp = test::writeTemp(dir, "v1.DNL", synth::makeSample({.version = 1}).dnl);
    const QString photo = putPhoto(dir, "p.png", 40, 30);
    // Text saved under a .jpg name, so the format must be recognised from the content, not the
    // suffix.
    const QString text = test::writeTemp(dir, "notes.jpg", Bytes(100, 'x'));
    const QString out = dir.filePath("out.DNL");
    struct Case {
        QStringList args;
        int exitCode;
        QString message;
    };
    // Bad option values, and fit-only options given without --fit, are wrong calls with exit 2. A
    // five-digit background is refused just like a word.
    const Case cases[] = {
        {{withDsp, out, "--fit", "--image", photo, "--crop", "zoom"}, 2, "--crop kennt fill, fit und stretch."},
        {{withDsp, out, "--fit", "--image", photo, "--background", "blau"}, 2, "--background erwartet"},
        {{withDsp, out, "--fit", "--image", photo, "--background", "12345"}, 2, "--background erwartet"},
        {{withDsp, out, "--fit", "--image", photo, "--colours", "0"}, 2, "--colours"},
        {{withDsp, out, "--image", photo, "--crop", "fill"}, 2, "nur zusammen mit --fit"},
        {{withDsp, out, "--background", "000000"}, 2, "nur zusammen mit --fit"},
        {{withDsp, out, "--image", photo, "--no-keep-logo"}, 2, "nur zusammen mit --fit"},
        {{withDsp, out, "--fit"}, 2, "--fit braucht ein Foto"},
        {{withoutDsp, out, "--fit", "--logo", photo}, 1, QString::fromUtf8("Diese Navi-Version unterstützt kein DSP-Logo.")},
        {{withDsp, out, "--fit", "--image", dir.filePath("none.jpg")}, 1, "Die Datei gibt es nicht."},
        {{withDsp, out, "--fit", "--image", text}, 1, "Das Dateiformat ist unbekannt"},
        // Without --fit the photo road is not taken: the size rule of the BMP road holds.
        {{withDsp, out, "--image", photo}, 1, "Die Grafik-Datei"},
    };
    // As in Refusals, the message only has to appear in stderr, and no case may create the output
    // file.
    for (const Case& c : cases) {
        const test::CliRun r = test::runCli(QStringList{"import-image"} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.message)) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.args.join(' ').toStdString();
    }
}
