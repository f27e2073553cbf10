// "FOTO ANPASSEN" in the start image editor: the photo window driven offscreen through its
// widgets, its road into the editor, and the file it leads to compared with zarvelo-cli
// import-image --fit.

#include "start_image_editor_fixture.hpp"
#include "graphics/photo_fit_session.hpp"
#include "photo/photo_file.hpp"
#include "ui/photo_fit_dialog.hpp"
#include "ui/tf3_startbild.hpp"
#include "ui/tf9_speichern.hpp"
#include "workspace/picture_file.hpp"
#include "cli_runner.hpp"
#include "editor_result.hpp"
#include "message_text.hpp"
#include "workspace/messages.hpp"
#include "synthetic_firmware.hpp"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

using namespace zarvelo;
using test::Sets;

namespace {

// A photo-like picture with grain, larger than the unit's and of another shape.
QImage photoLike(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    unsigned noise = 99;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = static_cast<int>(noise >> 16) % 25 - 12;
            const bool sky = y < h / 2 + (x % 200) / 8;
            image.setPixelColor(x, y, sky ? QColor(std::clamp(80 + y / 5 + grain, 0, 255), 160, 235)
                                          : QColor(std::clamp(170 + grain, 0, 255), 120, std::clamp(30 + x / 9, 0, 255)));
        }
    // A transparent corner: the background colour shows there.
    for (int y = 0; y < h / 5; ++y)
        for (int x = 0; x < w / 5; ++x) image.setPixelColor(x, y, QColor(0, 0, 0, 0));
    return image;
}

// What the user sets in the photo window; the same as command line options.
struct DialogSettings {
    bool logo = false;
    CropMode mode = CropMode::Fill;
    std::optional<Rgb> background;
    int colours = 0;  // 0: as offered
    bool keepLogo = true;
};

class PhotoFitTest : public test::StartImageEditorTest {
protected:
    void SetUp() override {
        StartImageEditorTest::SetUp();
        onOtherModal = [this](QDialog& dialog) {
            auto* save = dynamic_cast<TF9_Speichern*>(&dialog);
            if (!save || savedAs.empty()) return int(QDialog::Rejected);
            platform.answerSave(savedAs);
            save->BB_speichereDatei->click();
            return save->result();
        };
    }

    std::string loadSample(int version) {
        load({.version = version});
        return dir.file("sample" + std::to_string(loads - 1) + ".DNL");
    }
    std::string putPhoto(const std::string& name, const QImage& image) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }
    static void apply(PhotoFitDialog& d, const DialogSettings& s) {
        if (s.logo) d.dspLogoButton->click();
        if (s.mode == CropMode::Fit) d.fitButton->click();
        if (s.mode == CropMode::Stretch) d.stretchButton->click();
        if (s.background) {
            const Rgb chosen = *s.background;
            d.setColourChooser([chosen](Rgb) { return std::optional<Rgb>(chosen); });
            d.backgroundButton->click();
        }
        if (s.colours > 0) d.coloursSpin->setValue(s.colours);
        if (!s.keepLogo) d.keepLogoBox->click();
    }

    std::string savedAs;
};

}  // namespace

// The whole job: load a DNL file, open the editor, fit a photo through "FOTO ANPASSEN",
// accept, "Daten übernehmen", save. The file is byte for byte what import-image --fit writes
// for the same photo and settings, and loading it shows what the editor showed.
TEST_F(PhotoFitTest, WindowsWriteWhatTheCommandLineToolWrites) {
    const std::string jpeg = putPhoto("photo.jpg", photoLike(1200, 700).convertToFormat(QImage::Format_RGB888));
    const std::string png = putPhoto("photo.png", photoLike(500, 900));
    struct Case {
        const char* name;
        int version;
        std::string photo;
        DialogSettings settings;
        QStringList options;
    };
    const Case cases[] = {
        {"JPEG with the defaults", 4, jpeg, {}, {}},
        {"transparent PNG fitted into a border", 2, png, {.mode = CropMode::Fit, .background = Rgb{200, 30, 90}, .colours = 9},
         {"--crop", "fit", "--background", "C81E5A", "--colours", "9"}},
        {"stretched, no DSP logo", 7, jpeg, {.mode = CropMode::Stretch, .background = {}, .colours = 3}, {"--crop", "stretch", "--colours", "3"}},
        {"the DSP logo", 3, png, {.logo = true, .mode = CropMode::Fill, .background = {}, .colours = 4}, {"--logo-colours", "4"}},
        {"every colour to the photo, the DSP logo fitted into them", 5, jpeg, {.logo = false, .mode = CropMode::Fill, .background = {}, .colours = 0, .keepLogo = false},
         {"--no-keep-logo"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tag = std::to_string(n++);
        const std::string input = loadSample(c.version);
        ASSERT_TRUE(ws().fileLoaded());
        RgbImage shown;
        inPhoto = [&](PhotoFitDialog& d) {
            // The logo's colours are offered to keep where there is a logo, and only for a start image.
            EXPECT_EQ(d.keepLogoBox->isVisibleTo(&d), ed().dspLogoSupported);
            EXPECT_TRUE(d.keepLogoBox->isChecked());
            apply(d, c.settings);
            EXPECT_EQ(d.keepLogoBox->isEnabled(), !c.settings.logo);
            d.acceptButton->click();
        };
        inEditor = [&] {
            platform.answerOpen(c.photo);
            tf3->S_Foto_anpassen->click();
            ASSERT_TRUE(platform.messages.empty()) << platform.messages.front();
            shown = editorPicture(ed(), c.settings.logo ? PhotoTarget::DspLogo : PhotoTarget::StartImage);
            tf3->BB_schreibe_NEU_in_BIN->click();
            EXPECT_EQ(tf3->result(), QDialog::Accepted);
        };
        main->Starte_Bildeditor();
        EXPECT_EQ(platform.openRequests.back().filter, photoFileFilter());

        savedAs = dir.file("window" + tag + ".DNL");
        main->DNL_Datei_sichern();
        ASSERT_TRUE(std::filesystem::exists(savedAs));

        const std::string byTool = dir.file("cli" + tag + ".DNL");
        const QStringList args = QStringList{"import-image", QString::fromStdString(input), QString::fromStdString(byTool), "--fit",
                                             c.settings.logo ? "--logo" : "--image", QString::fromStdString(c.photo)} +
                                 c.options;
        const test::CliRun run = test::runCli(args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(test::readFile(savedAs), test::readFile(byTool));

        platform.answerOpen(savedAs);
        main->DNL_Datei_einlesen();
        EXPECT_EQ(c.settings.logo ? ws().dspLogoPreview(true) : ws().startImagePreview(true), shown);
        savedAs.clear();
        inEditor = nullptr;
        inPhoto = nullptr;
    }
}

// "Übernehmen" takes the road of a loaded BMP: the editor's sets are those of importing the
// fitted picture, and the window shows them as after "BILD-DATEI LADEN".
TEST_F(PhotoFitTest, AcceptedPhotoTakesTheRoadOfALoadedPicture) {
    loadSample(4);
    tf3->FormShow();
    const std::string photo = putPhoto("photo.png", photoLike(640, 480));
    StartImageEditor expected = ed();
    Result<Photo> loaded = loadPhotoFile(photo);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    PhotoFitSession session(std::move(loaded).value(), expected);
    session.setZoom(2);
    session.moveFrame(-1000, 1000);  // to the lower left corner
    session.setColours(12);
    const PhotoFitResult fitted = session.fit();
    ASSERT_TRUE(fitted.fit.ok()) << fitted.fit.message();
    ASSERT_EQ(synth::importedAs(expected.importPicture(fitted.fit->picture())), ImportKind::StartImage);

    inPhoto = [&](PhotoFitDialog& d) {
        d.zoomSlider->setValue(200);
        QTest::mousePress(d.cropView, Qt::LeftButton, {}, QPoint(240, 175));
        QTest::mouseMove(d.cropView, QPoint(40, 340));
        QTest::mouseMove(d.cropView, QPoint(0, 351));
        QTest::mouseRelease(d.cropView, Qt::LeftButton, {}, QPoint(0, 351));
        d.coloursSpin->setValue(12);
        EXPECT_EQ(d.session().frame(), session.frame());
        d.acceptButton->click();
    };
    platform.answerOpen(photo);
    tf3->S_Foto_anpassen->click();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(Sets(ed()) == Sets(expected));
    EXPECT_EQ(tf3->TB_Startbild->value(), expected.AKT.count);
    EXPECT_EQ(tf3->L_O_Bild_AnzCol->text().toInt(), expected.O.count);
    EXPECT_FALSE(tf3->takeOverPending());
}

TEST_F(PhotoFitTest, CancelAndRefusalsChangeNothing) {
    loadSample(4);
    tf3->FormShow();
    const std::string photo = putPhoto("photo.png", photoLike(300, 200));
    test::writeFile(dir.file("notes.jpg"), Bytes(64, 'x'));
    const Sets before(ed());

    // "Abbrechen" after changing everything; a cancelled open dialog.
    inPhoto = [&](PhotoFitDialog& d) {
        apply(d, {.logo = true, .mode = CropMode::Fit, .background = Rgb{1, 2, 3}, .colours = 2});
        d.cancelButton->click();
    };
    platform.answerOpen(photo);
    tf3->S_Foto_anpassen->click();
    tf3->S_Foto_anpassen->click();  // no answer: cancelled
    EXPECT_TRUE(Sets(ed()) == before);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.beeps, 0);

    // A file the loader refuses: beep, German message, and the photo window never opens.
    bool opened = false;
    inPhoto = [&](PhotoFitDialog&) { opened = true; };
    platform.answerOpen(dir.file("notes.jpg"));
    tf3->S_Foto_anpassen->click();
    EXPECT_FALSE(opened);
    EXPECT_EQ(platform.beeps, 1);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].find("Das Dateiformat ist unbekannt"), std::string::npos) << platform.messages[0];
    EXPECT_TRUE(Sets(ed()) == before);

    // "BILD-DATEI LADEN" takes a photo too: it opens here, saying why; cancelled, nothing changes.
    QString note;
    inPhoto = [&](PhotoFitDialog& d) {
        note = d.note();
        d.cancelButton->click();
    };
    platform.messages.clear();
    platform.answerOpen(photo);
    tf3->S_oeffne_Grafik_file->click();
    EXPECT_EQ(note.toStdString(), messageText(WorkspaceMessage::PictureFitNotBmp));
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(Sets(ed()) == before);
}

TEST_F(PhotoFitTest, EnterAcceptsAndEscapeAsksOnlyAfterAChange) {
    loadSample(4);
    tf3->FormShow();
    const std::string photo = putPhoto("photo.png", photoLike(300, 200));
    const Sets before(ed());
    const std::string question =
        "Der angepasste Bildausschnitt wurde noch nicht übernommen. Soll er verworfen werden?";

    // Unchanged: Escape closes without a question.
    inPhoto = [&](PhotoFitDialog& d) {
        d.show();
        settle(d, [&] { return d.busy(); });
        QTest::keyClick(d.zoomSlider, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    };
    platform.answerOpen(photo);
    tf3->S_Foto_anpassen->click();
    EXPECT_TRUE(platform.discardQuestions.empty());

    // Changed: Escape and closing ask; kept, then thrown away.
    inPhoto = [&](PhotoFitDialog& d) {
        d.show();
        d.fitButton->click();
        settle(d, [&] { return d.busy(); });
        QTest::keyClick(d.zoomSlider, Qt::Key_Escape);
        d.close();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(platform.discardQuestions, (std::vector<std::string>{question, question}));
        platform.discardAnswers = {true};
        QTest::keyClick(d.fitButton, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
    };
    platform.answerOpen(photo);
    tf3->S_Foto_anpassen->click();
    EXPECT_TRUE(Sets(ed()) == before);
    EXPECT_FALSE(ed().edited);

    // Enter takes the photo, whichever control has the focus.
    platform.discardQuestions.clear();
    inPhoto = [&](PhotoFitDialog& d) {
        d.show();
        d.fitButton->click();
        d.fitButton->setFocus();
        QTest::keyClick(d.fitButton, Qt::Key_Return);
        settle(d, [&] { return d.acceptPending(); });
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    platform.answerOpen(photo);
    tf3->S_Foto_anpassen->click();
    EXPECT_TRUE(platform.discardQuestions.empty());
    EXPECT_FALSE(Sets(ed()) == before);
    EXPECT_TRUE(ed().edited);
}

// While the photo is read only Abbrechen can take the focus, and the window system puts it
// there; once the photo has come, Enter takes it instead of throwing it away.
TEST_F(PhotoFitTest, EnterTakesThePhotoRightAfterItHasCome) {
    loadSample(4);
    const std::string photo = putPhoto("photo.png", photoLike(300, 200));
    std::promise<void> release;
    const std::shared_future<void> read = release.get_future().share();
    PhotoFitDialog d(
        [photo, read](const PhotoFitDialog::PreviewSink& look) {
            read.wait();
            return loadPhotoFile(photo, look);
        },
        ed(), PhotoSettings{}, QString());
    d.show();
    QApplication::setActiveWindow(&d);
    const bool active = QTest::qWaitForWindowActive(&d);
    d.cancelButton->setFocus();
    const bool cancelFocused = QApplication::focusWidget() == d.cancelButton;
    release.set_value();
    ASSERT_TRUE(active);
    ASSERT_TRUE(cancelFocused);
    settle(d, [&] { return d.busy(); });
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_NE(focus, d.cancelButton);
    QTest::keyClick(focus, Qt::Key_Return);
    settle(d, [&] { return d.acceptPending(); });
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// The window follows the frame and the settings: the preview and "Ähnlichkeit" are the
// session's, the fit runs beside the window, and no fit outlives it.
TEST_F(PhotoFitTest, PreviewFollowsTheFrameAndSettings) {
    loadSample(7);  // no DSP logo
    tf3->FormShow();
    Result<Photo> loaded = loadPhotoFile(putPhoto("photo.png", photoLike(800, 600)));
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    PhotoFitSession session(std::move(loaded).value(), ed());
    {
        PhotoFitDialog d(session);
        EXPECT_FALSE(d.dspLogoButton->isVisibleTo(&d));
        EXPECT_EQ(d.coloursSpin->maximum(), ed().availableCount);
        EXPECT_EQ(d.coloursSpin->value(), ed().availableCount);
        EXPECT_EQ(d.coloursSpin->minimum(), 1);

        // Three wheel notches zoom in by 1.25 each.
        QWheelEvent wheel(QPointF(100, 100), d.cropView->mapToGlobal(QPointF(100, 100)), {}, QPoint(0, 360), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(d.cropView, &wheel);
        EXPECT_EQ(d.zoomSlider->value(), 195);
        d.stretchButton->click();
        session.setZoom(1.95);
        session.setMode(CropMode::Stretch);
        EXPECT_EQ(d.session().frame(), session.frame());

        ASSERT_TRUE(QTest::qWaitFor([&] { return !d.fitPending(); }, 20000));
        const PhotoFitResult expected = session.fit();
        EXPECT_EQ(d.similarityLabel->text(),
                  QString::fromUtf8("Ähnlichkeit: %1 %").arg(std::lround(expected.similarity * 100)));
        // The preview is the fitted picture, enlarged to fill the view and centred: the middle
        // of each unit pixel's block shows that pixel.
        const RgbImage fitted = expected.fit->picture();
        const auto expectPreview = [&] {
            const QImage canvas = d.resultView->canvas();
            EXPECT_EQ(canvas.size(), d.resultView->size());
            const double factor = std::min(double(canvas.width()) / fitted.width, double(canvas.height()) / fitted.height);
            ASSERT_GE(factor, 0.75);
            const QPointF origin((canvas.width() - fitted.width * factor) / 2, (canvas.height() - fitted.height * factor) / 2);
            for (const QPoint p : {QPoint(0, 0), QPoint(160, 116), QPoint(319, 233)}) {
                const Rgb c = fitted.at(p.x(), p.y());
                const QPointF centre = origin + QPointF((p.x() + 0.5) * factor, (p.y() + 0.5) * factor);
                // The canvas pixel the centre lies in (rounding could take the next block's).
                const QPoint at(static_cast<int>(std::floor(centre.x())), static_cast<int>(std::floor(centre.y())));
                EXPECT_EQ(canvas.pixelColor(at), QColor(c.r, c.g, c.b)) << p.x() << "," << p.y();
            }
        };
        expectPreview();
        // A window made larger draws the preview again at the view's new size.
        d.show();
        const QSize before = d.resultView->size();
        d.resize(d.width() + 320, d.height() + 240);
        QApplication::processEvents();
        EXPECT_GT(d.resultView->width() * d.resultView->height(), before.width() * before.height());
        expectPreview();

        // A change, and Escape while it is fitted: the fit is dropped, the settings go back to
        // the shown picture's, and nothing the late fit brings changes that.
        const QImage shown = d.resultView->canvas();
        const QString similarity = d.similarityLabel->text();
        const CropFrame frame = d.session().frame();
        d.zoomSlider->setValue(300);
        d.coloursSpin->setValue(5);
        QApplication::processEvents();
        EXPECT_TRUE(d.fitPending());
        EXPECT_TRUE(d.busy());
        d.reject();
        EXPECT_TRUE(d.isVisible() || !d.isHidden() || d.result() == QDialog::Rejected);
        EXPECT_FALSE(d.fitPending());
        EXPECT_EQ(d.zoomSlider->value(), 195);
        EXPECT_EQ(d.coloursSpin->value(), ed().availableCount);
        EXPECT_EQ(d.session().frame(), frame);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d.fitRunning(); }, 20000));
        QApplication::processEvents();
        EXPECT_EQ(d.resultView->canvas(), shown);
        EXPECT_EQ(d.similarityLabel->text(), similarity);
        d.acceptButton->click();  // what is shown is what is taken, at once
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.acceptedResult().fit->picture(), fitted);
    }
}

// A photo large enough to be scaled from a halving: the window reads and fits it while the
// event loop runs (a timer keeps firing), and what it hands over is byte for byte what the
// core road gives for the same photo, frame and settings, as zarvelo-cli takes it.
TEST_F(PhotoFitTest, TheWindowNeverWaitsAndGivesWhatTheCoreRoadGives) {
    loadSample(4);
    tf3->FormShow();
    const std::string path = putPhoto("large.jpg", photoLike(2400, 1800).convertToFormat(QImage::Format_RGB888));
    PhotoFitDialog d([path] { return loadPhotoFile(path); }, ed(), zarvelo::PhotoSettings{}, {});
    int ticks = 0, busyTicks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (d.busy()) ++busyTicks;
    });
    timer.start(1);
    EXPECT_TRUE(d.loading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.loading() && !d.busy(); }, 60000));
    EXPECT_GT(busyTicks, 0) << "the events stood still while the photo was read and fitted";

    // A frame move, then only the colour count: each fitted while events run.
    const int movedTicks = busyTicks;
    emit d.cropView->frameDragged(150, 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.busy(); }, 60000));
    EXPECT_GT(busyTicks, movedTicks);
    d.coloursSpin->setValue(ed().availableCount - 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.busy(); }, 60000));
    d.acceptButton->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);

    Result<Photo> photo = loadPhotoFile(path);
    ASSERT_TRUE(photo.ok());
    PhotoFitSession core = photoSession(std::move(photo).value(), ed(), zarvelo::PhotoSettings{});
    ASSERT_GT(core.pyramid()->levelFor(core.frame(), kStartImageWidth, kStartImageHeight), 0);
    core.moveFrame(150, 40);
    core.setColours(ed().availableCount - 5);
    const PhotoFitResult expected = core.fit();
    const PhotoFitResult& taken = d.acceptedResult();
    EXPECT_EQ(taken.scaled, expected.scaled);
    ASSERT_TRUE(taken.fit.ok() && expected.fit.ok());
    EXPECT_EQ(taken.fit->picture(), expected.fit->picture());
    EXPECT_EQ(taken.fit->palette, expected.fit->palette);
}

// A large JPEG shows a first look (decoded small) and its fit at once, marked as such, while
// the photo is read; nothing of it can be accepted, and the look is replaced by the photo's own
// fit, byte for byte what the core road gives.
TEST_F(PhotoFitTest, FirstLookIsShownThenReplacedByThePhoto) {
    loadSample(4);
    tf3->FormShow();
    const std::string path = putPhoto("large.jpg", photoLike(2400, 1800).convertToFormat(QImage::Format_RGB888));
    auto release = std::make_shared<std::atomic<bool>>(false);
    struct Release {
        std::shared_ptr<std::atomic<bool>> flag;
        ~Release() { *flag = true; }
    } releaseAtEnd{release};
    PhotoFitDialog d(
        [path, release](const PhotoFitDialog::PreviewSink& look) {
            Result<Photo> photo = loadPhotoFile(path, look);
            while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return photo;
        },
        ed(), zarvelo::PhotoSettings{}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.previewShown(); }, 60000));
    EXPECT_TRUE(d.loading());
    EXPECT_TRUE(d.showingFirstLook());
    EXPECT_FALSE(d.acceptButton->isEnabled());
    EXPECT_TRUE(d.colourCountLabel->text().contains(QStringLiteral("erster Blick"))) << d.colourCountLabel->text().toStdString();
    EXPECT_TRUE(d.similarityLabel->text().contains(QStringLiteral("%")));

    *release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.loading() && !d.busy(); }, 60000));
    EXPECT_FALSE(d.showingFirstLook());
    EXPECT_FALSE(d.colourCountLabel->text().contains(QStringLiteral("erster Blick")));
    d.acceptButton->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);

    Result<Photo> photo = loadPhotoFile(path);
    ASSERT_TRUE(photo.ok());
    const PhotoFitResult expected = photoSession(std::move(photo).value(), ed(), zarvelo::PhotoSettings{}).fit();
    const PhotoFitResult& taken = d.acceptedResult();
    EXPECT_EQ(taken.scaled, expected.scaled);
    ASSERT_TRUE(taken.fit.ok() && expected.fit.ok());
    EXPECT_EQ(taken.fit->picture(), expected.fit->picture());
    EXPECT_EQ(taken.fit->palette, expected.fit->palette);
}
