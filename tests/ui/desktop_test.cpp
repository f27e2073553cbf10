// The program as the desktop starts it: a file named on the command line or dropped on the
// main window goes through exactly what "DNL-DATEI laden" does, and every window carries
// the program's icon.

#include "ui/app_icon.hpp"
#include "message_text.hpp"
#include "ui/main_window.hpp"
#include "ui/program_windows.hpp"
#include "flash/messages.hpp"
#include "scripted_platform.hpp"
#include "synthetic_firmware.hpp"
#include "test_files.hpp"
#include "ui/resources_init.hpp"
#include "ui/tf10_farbpalette.hpp"
#include "ui/tf2_farbeditor.hpp"
#include "ui/tf3_startbild.hpp"
#include "ui/tf4_texte.hpp"
#include "ui/tf5_versionsinfo.hpp"
#include "ui/tf6_unterstuetzt.hpp"
#include "ui/tf7_haupthilfe.hpp"
#include "ui/tf8_startinfo.hpp"
#include "ui/tf9_speichern.hpp"
#include "ui_tf1_hauptseite.h"

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <memory>

using namespace zarvelo;
using test::TempDir;
using test::writeFile;

namespace {

// One running program: its windows, a scripted platform, and every modal window it showed
// together with whether a file was loaded at that moment.
struct Program {
    // Builds one program against the scripted platform. Resources are set up before the windows
    // are made, the pause is set to zero, and every modal window is routed through the runner
    // below instead of a real event loop.
    Program() {
        ensureResources();
        windows = std::make_unique<ProgramWindows>(platform);
        main = &windows->main();
        main->setPauseMilliseconds(0);
        // The runner records the dialog and whether a file was loaded at that moment, then answers
        // Rejected at once. No test ever waits on a window, and the command-line test can check
        // that the start notice came before the load.
        main->setModalRunner([this](QDialog& dialog) {
            shown.push_back({&dialog, main->workspace().fileLoaded()});
            return int(QDialog::Rejected);
        });
    }
    // The destructor body runs before any member is destroyed, so main still points into the live
    // windows when the shown main window is hidden.
    ~Program() { main->hide(); }

    Workspace& ws() { return main->workspace(); }
    Ui::TF1_Hauptseite& ui() { return main->ui(); }
    // Runs a fixed three rounds of pending events, so work that a handler posts for later, such as
    // the load queued behind the start notice, has run before the checks.
    void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    // Declared before windows: ProgramWindows receives it in its constructor, and members are
    // destroyed in reverse order, so the platform outlives the windows.
    test::ScriptedPlatform platform;
    std::unique_ptr<ProgramWindows> windows;
    TF1_Hauptseite* main = nullptr;
    struct Shown {
        QDialog* dialog;
        bool fileLoadedThen;
    };
    std::vector<Shown> shown;
};

// Collects the version-info list's lines in order, so two programs can be compared line by line.
QStringList infoLines(Program& p) {
    QStringList lines;
    for (int i = 0; i < p.ui().LB_Versionstexte->count(); ++i) lines << p.ui().LB_Versionstexte->item(i)->text();
    return lines;
}

// Everything a user or a later command can see of a load: messages, document, page and
// the file the open dialog proposes next.
void expectSameStateAs(Program& actual, Program& reference) {
    EXPECT_EQ(actual.platform.messages, reference.platform.messages);
    EXPECT_EQ(actual.platform.beeps, reference.platform.beeps);
    EXPECT_EQ(actual.ws().fileLoaded(), reference.ws().fileLoaded());
    EXPECT_EQ(actual.ws().fileName(), reference.ws().fileName());
    EXPECT_EQ(actual.ws().versionIndex(), reference.ws().versionIndex());
    EXPECT_TRUE(actual.ws().dnl() == reference.ws().dnl());
    EXPECT_TRUE(actual.ws().flash() == reference.ws().flash());
    EXPECT_EQ(actual.main->dayView(), reference.main->dayView());
    EXPECT_EQ(actual.windows->windows().startbild->takeOverPending(),
              reference.windows->windows().startbild->takeOverPending());
    EXPECT_EQ(actual.ui().S_speichere_DNL_file->isEnabled(), reference.ui().S_speichere_DNL_file->isEnabled());
    // isVisibleTo is measured against each program's own main window. The reference program is
    // never shown, so plain isVisible would be false for it whatever it loaded.
    EXPECT_EQ(actual.ui().P_DNL_Grafik->isVisibleTo(actual.main), reference.ui().P_DNL_Grafik->isVisibleTo(reference.main));
    EXPECT_EQ(infoLines(actual), infoLines(reference));
    EXPECT_TRUE(actual.ui().I_BIN_Bild_Grafik->canvas() == reference.ui().I_BIN_Bild_Grafik->canvas());

    // The open dialog starts from the file just tried, whichever road it came by.
    for (Program* p : {&actual, &reference}) {
        // The open dialog is answered with "cancelled", so this call only records an open request
        // and loads nothing. The last request's proposed name is then compared between the two
        // programs.
        p->platform.answerOpen(std::nullopt);
        p->main->DNL_Datei_einlesen();
    }
    // The reference always has requests, one from loadThroughDialog and one from the call above.
    // Only the program under test may have none before that call.
    ASSERT_FALSE(actual.platform.openRequests.empty());
    EXPECT_EQ(actual.platform.openRequests.back().initialName, reference.platform.openRequests.back().initialName);
}

struct FileCase {
    const char* name;
    std::function<void(const std::string& path)> make;  // writes the file (or leaves it missing)
    // Whether the program should end with a file loaded; when false, exactly one message is
    // expected.
    bool loads;
    std::optional<std::string> message;  // the program's own message; none for the system's text
};

// There are three cases: a valid version-2 sample, the same sample with one bit flipped in one
// byte so its checksum no longer matches, and a path that is never written. The checksum case
// expects the program's composed message. The missing file expects the system's text, checked only
// for the file name.
std::vector<FileCase> fileCases() {
    return {
        {"good", [](const std::string& path) { writeFile(path, synth::makeSample({.version = 2}).dnl); }, true, std::nullopt},
        {"checksum_error",
         [](const std::string& path) {
             Bytes dnl = synth::makeSample({.version = 2}).dnl;
             dnl[100] ^= 0x01;
             writeFile(path, dnl);
         },
         false, messageText(FlashMessage::ChecksumRefused, Message(FlashMessage::ChecksumError),
                            Message(FlashMessage::ChecksumMismatch))},
        {"missing", [](const std::string&) {}, false, std::nullopt},
    };
}

// The reference: the same file through the open dialog of a fresh program.
void loadThroughDialog(Program& reference, const std::string& path) {
    reference.platform.answerOpen(path);
    reference.main->DNL_Datei_einlesen();
}

// Each parameterised test gets its own temporary directory, so the cases never see each other's
// files.
class OpenRoads : public ::testing::TestWithParam<FileCase> {
protected:
    TempDir dir;
};

}  // namespace

TEST_P(OpenRoads, CommandLineFileOpensAfterTheStartNoticeLikeTheOpenDialog) {
    const std::string path = dir.file("V2DG2322.DNL");
    GetParam().make(path);

    Program program;
    // The file is handed over before the window is shown. Nothing should load until the start
    // notice has gone through the modal runner.
    program.main->openAfterStartNotice(path);
    program.main->show();
    EXPECT_FALSE(program.ws().fileLoaded()) << "nothing is loaded before the start-up notice";
    program.settle();

    // The first modal window must be the start notice, and no file may have been loaded while it
    // showed. This pins the order: notice first, load after.
    ASSERT_FALSE(program.shown.empty());
    EXPECT_EQ(program.shown.front().dialog, program.windows->windows().startInfo);
    EXPECT_FALSE(program.shown.front().fileLoadedThen);
    EXPECT_EQ(program.ws().fileLoaded(), GetParam().loads);
    if (!GetParam().loads) {
        ASSERT_EQ(program.platform.messages.size(), 1u);
        if (GetParam().message) EXPECT_EQ(program.platform.messages.front(), *GetParam().message);
        else EXPECT_NE(program.platform.messages.front().find("V2DG2322.DNL"), std::string::npos);
        EXPECT_FALSE(program.ui().S_speichere_DNL_file->isEnabled());
        EXPECT_FALSE(program.ui().P_DNL_Grafik->isVisibleTo(program.main));
    }
    // A command-line file bypasses the open dialog entirely, yet the state afterwards must still
    // match a dialog load.
    EXPECT_TRUE(program.platform.openRequests.empty()) << "no open dialog for a file named on the command line";

    Program reference;
    loadThroughDialog(reference, path);
    expectSameStateAs(program, reference);
}

TEST_P(OpenRoads, DroppedFileLoadsLikeTheOpenDialog) {
    const std::string path = dir.file("V2DG2322.DNL");
    GetParam().make(path);

    Program program;
    // With the start notice off, no modal window comes between showing the window and the drop.
    program.main->setStartNoticeEnabled(false);
    program.main->show();
    program.settle();
    EXPECT_TRUE(program.main->acceptDrops());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    // The enter event must be accepted, or a desktop would not deliver the drop at all; both
    // events share the same mime data.
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(program.main, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(program.main, &drop);
    EXPECT_TRUE(drop.isAccepted());
    program.settle();

    EXPECT_EQ(program.ws().fileLoaded(), GetParam().loads);
    // A drop that fails to load shows exactly one message, the same as the dialog road.
    EXPECT_EQ(program.platform.messages.size(), GetParam().loads ? 0u : 1u);

    Program reference;
    loadThroughDialog(reference, path);
    expectSameStateAs(program, reference);
}

// The case name becomes the test-name suffix, e.g.
// Files/OpenRoads.DroppedFileLoadsLikeTheOpenDialog/checksum_error.
INSTANTIATE_TEST_SUITE_P(Files, OpenRoads, ::testing::ValuesIn(fileCases()),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

// Each refused drop gets a fresh program. Neither the enter nor the drop may be accepted, nothing
// may load, and there are neither messages nor beeps.
TEST(DesktopDrop, OtherDropsAreRefusedWithoutAMessage) {
    TempDir dir;
    const std::string dnl = dir.file("A.DNL");
    writeFile(dnl, synth::makeSample({.version = 2}).dnl);
    const std::string second = dir.file("B.dnl");
    writeFile(second, synth::makeSample({.version = 3}).dnl);
    const std::string bmp = dir.file("BILD.BMP");
    writeFile(bmp, Bytes(100, 0));

    struct Refused {
        const char* what;
        std::function<void(QMimeData&)> fill;
        // Only the last case sets this, so the others are dropped with no other window open.
        bool whileAnotherWindowIsOpen = false;
    };
    const std::vector<Refused> cases = {
        {"two DNL files",
         [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(QString::fromStdString(dnl)), QUrl::fromLocalFile(QString::fromStdString(second))}); }},
        {"a picture", [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(QString::fromStdString(bmp))}); }},
        {"a remote file", [](QMimeData& d) { d.setUrls({QUrl(QStringLiteral("https://www.zarvelo.example/A.DNL"))}); }},
        {"plain text naming a file", [&](QMimeData& d) { d.setText(QString::fromStdString(dnl)); }},
        {"a DNL file while another window is open",
         [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(QString::fromStdString(dnl))}); }, true},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        Program program;
        program.main->setStartNoticeEnabled(false);
        QMimeData data;
        c.fill(data);
        // The dialog is created for every case, parented to the main window, but shown modally
        // only where the case asks for it.
        QDialog other(program.main);
        if (c.whileAnotherWindowIsOpen) {
            other.setModal(true);
            other.show();
            // Confirms the extra window really is the active modal widget, so the refusal in that
            // case is attributable to it.
            ASSERT_EQ(QApplication::activeModalWidget(), &other);
        }
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(program.main, &enter);
        EXPECT_FALSE(enter.isAccepted());
        // The drop is sent even though enter was refused, so the drop handler's own refusal is
        // checked too.
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(program.main, &drop);
        EXPECT_FALSE(drop.isAccepted());
        program.settle();
        EXPECT_FALSE(program.ws().fileLoaded());
        EXPECT_TRUE(program.platform.messages.empty());
        EXPECT_EQ(program.platform.beeps, 0);
    }
}

TEST(DesktopIcon, EveryWindowShowsTheProgramIcon) {
    test::ScriptedPlatform platform;
    ProgramWindows windows(platform);
    const SecondaryWindows& w = windows.windows();
    const QIcon icon = applicationIcon();
    // The icon must offer each of these square sizes, not just scale one picture.
    for (int size : {16, 32, 48, 256}) EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    const QImage expected = icon.pixmap(32, 32).toImage();
    // A null expected image would make the comparisons below pass trivially for windows without an
    // icon.
    ASSERT_FALSE(expected.isNull());
    // Covers the main window and all nine secondary windows, each compared pixel for pixel at
    // 32×32.
    for (QWidget* window : std::initializer_list<QWidget*>{&windows.main(), w.farbeditor, w.startbild, w.texte,
                                                           w.versionsInfo, w.unterstuetzt, w.hauptHilfe, w.startInfo,
                                                           w.speichern, w.farbpalette}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_TRUE(window->windowIcon().pixmap(32, 32).toImage() == expected);
    }
}
