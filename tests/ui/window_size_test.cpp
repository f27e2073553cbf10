// Every window on small screens and with longer texts: nothing falls off the screen, no text
// is cut, and the resizable windows give the extra space to their lists and previews.

#include "program_windows_fixture.hpp"
#include "synthetic_firmware.hpp"
#include "graphics/photo_fit_session.hpp"
#include "photo/photo_file.hpp"
#include "ui/photo_fit_dialog.hpp"
#include "ui/text_import_report.hpp"
#include "ui/tf10_farbpalette.hpp"
#include "ui/tf2_farbeditor.hpp"
#include "ui/tf3_startbild.hpp"
#include "ui/tf4_texte.hpp"
#include "ui/tf5_versionsinfo.hpp"
#include "ui/tf6_unterstuetzt.hpp"
#include "ui/tf7_haupthilfe.hpp"
#include "ui/tf8_startinfo.hpp"
#include "ui/tf9_speichern.hpp"
#include "ui/window_frame.hpp"
#include "ui_tf1_hauptseite.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zarvelo;

namespace {

// Logical screen sizes less a task bar, and the title bar and frame a window system adds.
struct Screen {
    const char* name;
    QSize room;
};
constexpr int kTitleBar = 32, kFrame = 8;
const Screen kScreens[] = {
    {"1366 x 768 at scale 1", QSize(1366, 768 - 40)},
    {"1600 x 1000 at scale 2", QSize(800, 500 - 40)},
};

// The widgets whose text a user reads, when they are shown.
std::vector<QWidget*> textWidgets(QWidget* window) {
    std::vector<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && l->pixmap().isNull()) out.push_back(w);
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) out.push_back(w);
        else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().trimmed().isEmpty()) out.push_back(w);
    }
    return out;
}

// Half as long again, without spaces so the words stay words.
QString longer(const QString& text) {
    QString extra;
    for (QChar c : text)
        if (c.isLetter()) extra += c;
    extra = extra.left(std::max<qsizetype>(2, text.size() / 2));
    return text + extra;
}

void lengthenTexts(QWidget* window) {
    for (QWidget* w : textWidgets(window)) {
        if (auto* l = qobject_cast<QLabel*>(w)) l->setText(longer(l->text()));
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(longer(b->text()));
        else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(longer(g->title()));
    }
}

// A text is cut when its widget is narrower or lower than the text needs.
std::vector<std::string> cutTexts(QWidget* window) {
    std::vector<std::string> out;
    for (QWidget* w : textWidgets(window)) {
        auto* label = qobject_cast<QLabel*>(w);
        const QSize need = label && label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : w->minimumSizeHint();
        if (w->width() < need.width() || w->height() < need.height())
            out.push_back(w->objectName().toStdString() + " " + std::to_string(w->width()) + "x" + std::to_string(w->height()) +
                          " needs " + std::to_string(need.width()) + "x" + std::to_string(need.height()));
    }
    return out;
}

void settle(QWidget* window) {
    window->show();
    QApplication::processEvents();
    if (QLayout* layout = window->layout()) layout->activate();
    QApplication::processEvents();
    // A text set by the last events (the photo window's similarity, from its worker) is laid
    // out by a posted request; run it before the sizes are read.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

class WindowSizeTest : public test::ProgramWindowsTest {
protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        // The largest version: start image, DSP logo and the grid overlays.
        const std::string path = dir.file("V2DG2322.DNL");
        test::writeFile(path, synth::makeSample({.version = 4}).dnl);
        platform.answerOpen(path);
        main->DNL_Datei_einlesen();
        ASSERT_TRUE(main->workspace().fileLoaded());
        const SecondaryWindows& w = windows->windows();
        w.startbild->FormShow();
        w.texte->FormShow();
        Photo photo;
        photo.picture = RgbImage(640, 480);
        photoDialog = std::make_unique<PhotoFitDialog>(PhotoFitSession(std::move(photo), w.startbild->editor()));
        report = std::make_unique<TextImportReport>(w.texte);
    }
    void TearDown() override {
        photoDialog.reset();
        report.reset();
        ProgramWindowsTest::TearDown();
    }

    struct Named {
        const char* name;
        QWidget* window;
    };
    std::vector<Named> all() const {
        const SecondaryWindows& w = windows->windows();
        return {{"main window", main},          {"colour editor", w.farbeditor},   {"start image editor", w.startbild},
                {"text editor", w.texte},       {"version info", w.versionsInfo},  {"supported versions", w.unterstuetzt},
                {"help", w.hauptHilfe},         {"start notice", w.startInfo},     {"save dialog", w.speichern},
                {"palette selection", w.farbpalette}, {"photo window", photoDialog.get()}, {"import report", report.get()}};
    }

    std::unique_ptr<PhotoFitDialog> photoDialog;
    std::unique_ptr<TextImportReport> report;
};

// Each window's least size and frame fit both screens, and at the size it opens with no
// text is cut and it is on the screen.
TEST_F(WindowSizeTest, EveryWindowFitsTheSmallScreens) {
    for (const auto& [name, window] : all()) {
        settle(window);
        const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
        for (const Screen& screen : kScreens) {
            EXPECT_LE(least.width() + 2 * kFrame, screen.room.width()) << name << " on " << screen.name;
            EXPECT_LE(least.height() + kTitleBar + kFrame, screen.room.height()) << name << " on " << screen.name;
        }
        EXPECT_EQ(cutTexts(window), std::vector<std::string>{}) << name;
        window->hide();
    }
}

// Texts half as long again (as another language may need) are never cut: the window grows
// or its contents scroll.
TEST_F(WindowSizeTest, LongerTextsAreNeverCut) {
    for (const auto& [name, window] : all()) {
        settle(window);
        ASSERT_FALSE(textWidgets(window).empty()) << name;
        lengthenTexts(window);
        window->hide();
        settle(window);
        EXPECT_EQ(cutTexts(window), std::vector<std::string>{}) << name;
        window->hide();
    }
}

// The text editor and the photo window can be made larger, and their list and previews
// take the space; the fixed windows stay as large as their contents.
TEST_F(WindowSizeTest, ResizableWindowsGiveTheSpaceToTheirContents) {
    const SecondaryWindows& w = windows->windows();
    struct Case {
        const char* name;
        QWidget* window;
        std::vector<QWidget*> growing;
    };
    const Case cases[] = {
        {"text editor", w.texte, {w.texte->LB_Texte}},
        {"photo window", photoDialog.get(), {photoDialog->cropView, photoDialog->resultView}},
        {"help", w.hauptHilfe, {w.hauptHilfe->RE_Hilfe}},
    };
    for (const Case& c : cases) {
        settle(c.window);
        std::vector<QSize> before;
        for (QWidget* g : c.growing) before.push_back(g->size());
        c.window->resize(c.window->size() + QSize(240, 160));
        settle(c.window);
        for (std::size_t k = 0; k < c.growing.size(); ++k) {
            EXPECT_GT(c.growing[k]->width(), before[k].width()) << c.name << " " << c.growing[k]->objectName().toStdString();
            EXPECT_GT(c.growing[k]->height(), before[k].height()) << c.name << " " << c.growing[k]->objectName().toStdString();
        }
        c.window->hide();
    }
    for (QWidget* fixed : std::vector<QWidget*>{w.farbeditor, w.speichern, w.versionsInfo, w.farbpalette}) {
        settle(fixed);
        EXPECT_EQ(fixed->maximumSize(), fixed->size()) << fixed->objectName().toStdString();
        fixed->hide();
    }
}

// Where the pixel previews cannot shrink, the window scrolls: made as small as it allows,
// the start image editor keeps its buttons in view and its pictures whole.
TEST_F(WindowSizeTest, TheStartImageEditorScrollsOnASmallScreen) {
    TF3_Startbild* editor = windows->windows().startbild;
    settle(editor);
    editor->resize(editor->minimumSizeHint());
    settle(editor);
    EXPECT_TRUE(editor->rect().contains(editor->BB_schreibe_NEU_in_BIN->geometry()));
    EXPECT_TRUE(editor->rect().contains(editor->BB_Abbruch->geometry()));
    EXPECT_EQ(editor->I_AKT_Bild->size(), QSize(320, 234));
    auto* area = editor->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
}

// A window that must scroll down on this screen keeps room for that scroll bar beside its
// contents, so it does not scroll sideways as well (the bar would cover the right edge).
TEST_F(WindowSizeTest, ScrollingDownNeverCoversTheRightEdge) {
    const SecondaryWindows& w = windows->windows();
    int scrolledDown = 0;
    for (QWidget* window : std::initializer_list<QWidget*>{main, w.startbild}) {
        settle(window);
        for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
            if (area->window() != window || !area->verticalScrollBar()->isVisible()) continue;
            ++scrolledDown;
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << window->objectName().toStdString();
        }
        window->hide();
    }
    if (scrolledDown == 0) GTEST_SKIP() << "this screen is tall enough for every window";
}

}  // namespace
