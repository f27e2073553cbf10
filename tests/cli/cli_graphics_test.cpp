// zarvelo-cli on the pictures, palettes and grid patch.
#include "workspace/workspace.hpp"
#include "message_text.hpp"
#include "flash/firmware_versions.hpp"
#include "graphics/grid.hpp"
#include "graphics/messages.hpp"
#include "cli_runner.hpp"
#include "synthetic_firmware.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarvelo;

namespace {

// Returns stdout parsed as a JSON object. A non-zero exit fails the test and shows the tool's
// stderr. Output that does not parse gives an empty object, so the caller's key checks fail too.
QJsonObject info(const QString& path) {
    const test::CliRun r = test::runCli({"info", path, "--json"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out).object();
}

// The picture of a BMP file as the core's RGB picture.
RgbImage readBmp(const QString& path) {
    // Converting to RGB888 lets any BMP depth be compared with the workspace previews. An
    // unreadable file gives a null image, and so a 0 by 0 picture.
    const QImage image = QImage(path, "BMP").convertToFormat(QImage::Format_RGB888);
    RgbImage out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            out.set(x, y, {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)), static_cast<std::uint8_t>(qBlue(c))});
        }
    return out;
}

}  // namespace

// Each sample is also loaded into a Workspace, so colour and entry counts are checked against the
// core rather than fixed numbers. The printed offset is four past the synthetic start image
// header.
TEST(CliGraphics, InfoJsonDescribesPicturesPalettesAndGrid) {
    QTemporaryDir dir;
    struct Case {
        synth::Options options;
        QJsonValue grid, dspColours;
        const char* dayNight;
    };
    // A QJsonValue() expectation means the key must be present with a null value, which the
    // contains checks below insist on. Version 11 expects null for both grid and logo colours.
    const Case cases[] = {
        {{.version = 2}, "active", 16, "differs"},
        {{.version = 3, .grid = synth::GridData::Inactive, .night = synth::NightPalette::SameAsDay}, "inactive", 16, "identical"},
        {{.version = 1, .grid = synth::GridData::Foreign, .night = synth::NightPalette::DiffersUnused}, "inactive", QJsonValue(), "none"},
        {{.version = 11}, QJsonValue(), QJsonValue(), "differs"},
    };
    for (const auto& c : cases) {
        const auto sample = synth::makeSample(c.options);
        Workspace ws;
        ASSERT_TRUE(ws.loadBytes(sample.dnl, "x").ok());
        const QJsonObject o = info(test::writeTemp(dir, "a.DNL", sample.dnl));
        const int v = c.options.version;
        EXPECT_EQ(o["start_image_offset"].toInteger(), static_cast<qint64>(sample.startImageHeader + 4)) << v;
        EXPECT_EQ(o["image_data_size"].toInteger(), static_cast<qint64>(sample.imageDataSize)) << v;
        EXPECT_EQ(o["start_image_colours"].toInt(), ws.startImageColourCount()) << v;
        EXPECT_GT(o["start_image_colours"].toInt(), 1) << v;
        EXPECT_EQ(o["dsp_logo_colours"], c.dspColours) << v;
        EXPECT_TRUE(o.contains("dsp_logo_colours")) << v;
        EXPECT_EQ(o["grid"], c.grid) << v;
        EXPECT_TRUE(o.contains("grid")) << v;
        EXPECT_EQ(o["day_night"].toString(), c.dayNight) << v;
        EXPECT_EQ(o["available_entries"].toInt(), ws.availableCount()) << v;
    }
    // A sample built with allEntries must report 256 available entries.
    EXPECT_EQ(info(test::writeTemp(dir, "all.DNL", synth::makeSample({.version = 12, .allEntries = true}).dnl))["available_entries"].toInt(),
              256);
}

TEST(CliGraphics, SaveWritesTheGridFormFirst) {
    QTemporaryDir dir;
    const auto sample = synth::makeSample({.version = 5});
    const QString in = test::writeTemp(dir, "in.DNL", sample.dnl);
    const QString off = dir.filePath("off.DNL");
    // --grid off together with --colour-mode day must give an inactive grid and identical day and
    // night palettes.
    ASSERT_EQ(test::runCli({"save", in, off, "--grid", "off", "--colour-mode", "day"}).exitCode, 0);
    EXPECT_EQ(info(off)["grid"].toString(), "inactive");
    EXPECT_EQ(info(off)["day_night"].toString(), "identical");

    // The same as the workspace does: grid, colour mode, rebuild.
    Workspace ws;
    ASSERT_TRUE(ws.loadBytes(sample.dnl, "x").ok());
    // The grid change comes before the AlwaysDay rebuild, and the CLI's file must equal these
    // bytes exactly.
    ASSERT_TRUE(ws.BIN_Gitter(false).ok());
    const Bytes rebuilt = ws.rebuilt(ColourMode::AlwaysDay).dnl;
    QFile f(off);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(reinterpret_cast<const char*>(rebuilt.data()), static_cast<qsizetype>(rebuilt.size())));

    const QString on = dir.filePath("on.DNL");
    // Switching the saved off file back on shows the grid patch can be reversed through the CLI.
    ASSERT_EQ(test::runCli({"save", off, on, "--grid", "on"}).exitCode, 0);
    EXPECT_EQ(info(on)["grid"].toString(), "active");

    // An unknown --grid value is a wrong call with exit 2. A version 7 sample without a grid patch
    // is a refusal with exit 1: stderr holds exactly the NoGridPatch text and no output file is
    // created.
    EXPECT_EQ(test::runCli({"save", in, dir.filePath("x.DNL"), "--grid", "maybe"}).exitCode, 2);
    const test::CliRun noGrid = test::runCli({"save", test::writeTemp(dir, "audi.DNL", synth::makeSample({.version = 7}).dnl), dir.filePath("y.DNL"), "--grid", "on"});
    EXPECT_EQ(noGrid.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(noGrid.err).trimmed().toStdString(), messageText(GraphicsMessage::NoGridPatch));
    EXPECT_FALSE(QFile::exists(dir.filePath("y.DNL")));
}

TEST(CliGraphics, SaveCorrectsDayAndNightAsTheMainPageDoes) {
    QTemporaryDir dir;
    const auto sample = synth::makeSample({.version = 3, .night = synth::NightPalette::Darker});
    const QString in = test::writeTemp(dir, "in.DNL", sample.dnl);
    ASSERT_EQ(info(in)["day_night"].toString(), "differs");
    const QString out = dir.filePath("out.DNL");
    // After --fix-day-night the palettes must no longer be reported as differing. The bytes must
    // equal P_FixTagNachtClick(true) followed by a Normal rebuild.
    ASSERT_EQ(test::runCli({"save", in, out, "--fix-day-night"}).exitCode, 0);
    EXPECT_NE(info(out)["day_night"].toString(), "differs");

    Workspace ws;
    ASSERT_TRUE(ws.loadBytes(sample.dnl, "x").ok());
    ASSERT_TRUE(ws.P_FixTagNachtClick(true).ok());
    const Bytes rebuilt = ws.rebuilt(ColourMode::Normal).dnl;
    EXPECT_EQ(test::readAll(out), QByteArray(reinterpret_cast<const char*>(rebuilt.data()), static_cast<qsizetype>(rebuilt.size())));
}

TEST(CliGraphics, ExportedPreviewsAreThePicturesInAllColours) {
    QTemporaryDir dir;
    const auto sample = synth::makeSample({.version = 3});
    Workspace ws;
    ASSERT_TRUE(ws.loadBytes(sample.dnl, "x").ok());
    const QString in = test::writeTemp(dir, "in.DNL", sample.dnl);
    for (bool night : {false, true}) {
        // Day runs pass no flag and night runs add --night. The previews take true for day, hence
        // the !night below.
        QStringList image = {"export-image", in, dir.filePath("bild.bmp")}, logo = {"export-logo", in, dir.filePath("logo.bmp")};
        if (night) {
            image << "--night";
            logo << "--night";
        }
        ASSERT_EQ(test::runCli(image).exitCode, 0);
        ASSERT_EQ(test::runCli(logo).exitCode, 0);
        const RgbImage picture = readBmp(dir.filePath("bild.bmp"));
        EXPECT_EQ(picture, ws.startImagePreview(!night)) << night;
        // A pixel traced by hand: row 233, column 0 of the 320-wide indexed start image is byte
        // 233 * 320 = 74560, looked up in the palette for that time of day.
        EXPECT_EQ(picture.at(0, 233), (night ? ws.nightPalette() : ws.dayPalette())[sample.startImage[233 * 320]]);
        EXPECT_EQ(readBmp(dir.filePath("logo.bmp")), ws.dspLogoPreview(!night)) << night;
        EXPECT_EQ(QImage(dir.filePath("logo.bmp")).size(), QSize(79, 20));
    }
    QFile bmp(dir.filePath("bild.bmp"));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    // In a BMP file the first two bytes are BM and the 16-bit value at offset 28 is the bits per
    // pixel, so 24 means true colour with no palette.
    const QByteArray header = bmp.read(30);
    EXPECT_EQ(header.left(2), "BM");
    EXPECT_EQ(static_cast<int>(header[28]), 24);  // bits per pixel
}

TEST(CliGraphics, ExportRefusals) {
    QTemporaryDir dir;
    const QString audi = test::writeTemp(dir, "audi.DNL", synth::makeSample({.version = 6}).dnl);
    // Version 6 has no DSP logo, so the run must exit with 1, print the exact German sentence and
    // create no logo file.
    const test::CliRun noLogo = test::runCli({"export-logo", audi, dir.filePath("logo.bmp")});
    EXPECT_EQ(noLogo.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(noLogo.err).trimmed(), "Diese Softwareversion hat kein DSP-Logo.");
    EXPECT_FALSE(QFile::exists(dir.filePath("logo.bmp")));

    // A file that cannot be written leaves what was there.
    QDir(dir.path()).mkdir("ordner");
    // Writing onto an existing directory, or into a folder that does not exist, is refused with
    // exit 1, and the directory stays as it was.
    EXPECT_EQ(test::runCli({"export-image", audi, dir.filePath("ordner")}).exitCode, 1);
    EXPECT_TRUE(QFileInfo(dir.filePath("ordner")).isDir());
    EXPECT_EQ(test::runCli({"export-image", audi, dir.filePath("fehlt/bild.bmp")}).exitCode, 1);

    // Too few or too many arguments are wrong calls, with exit 2.
    EXPECT_EQ(test::runCli({"export-image", audi}).exitCode, 2);
    EXPECT_EQ(test::runCli({"export-logo", audi, "a", "b"}).exitCode, 2);
}
