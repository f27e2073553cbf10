#include "window_frame.hpp"

#include "fonts.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QShowEvent>

namespace zarvelo {

namespace {

// Room for the title bar and the frame that the window system adds.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 40;

QSize screenRoom(const QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return screen->availableGeometry().size() - QSize(kFrameAllowanceWidth, kFrameAllowanceHeight);
}

}  // namespace

QSize naturalSize(const QWidget* window) {
    if (QLayout* layout = window->layout()) layout->activate();
    QSize size = window->sizeHint().expandedTo(window->minimumSizeHint());
    // A scroll area caps its hint at a few dozen lines; add what its contents want beyond that.
    for (const QScrollArea* area : window->findChildren<QScrollArea*>()) {
        // The other windows are children of the main window; their areas are theirs.
        if (!area->widget() || !area->widgetResizable() || area->window() != window) continue;
        const QSize inner = area->widget()->sizeHint().expandedTo(area->widget()->minimumSizeHint());
        const QSize shown = area->sizeHint() - QSize(2 * area->frameWidth(), 2 * area->frameWidth());
        size += QSize(std::max(0, inner.width() - shown.width()), std::max(0, inner.height() - shown.height()));
    }
    return size;
}

void fitToScreen(QWidget* window, Resizing resizing, QSize preferred) {
    // A panel whose texts just changed tells its parent its new size by a posted event only;
    // without it the window would keep the room of the old texts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Scrolled contents keep the size their texts need; the scroll bars take the rest.
    for (QScrollArea* area : window->findChildren<QScrollArea*>())
        if (QWidget* contents = area->widget(); contents && area->window() == window) {
            contents->setMinimumSize(0, 0);
            contents->setMinimumSize(contents->sizeHint());
        }
    bool scrolls = false;
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) scrolls = scrolls || area->window() == window;
    const QSize least = window->minimumSizeHint();
    const QSize room = screenRoom(window);
    QSize natural = naturalSize(window).expandedTo(preferred);
    if (scrolls) {
        // A window that must scroll one way gets the room of that scroll bar the other way, so
        // the bar does not cover the contents and call for a second one.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        const QSize contents = natural;
        if (contents.height() > room.height()) natural.rwidth() += bar;
        if (contents.width() > room.width()) natural.rheight() += bar;
    }
    QSize size = natural.boundedTo(room).expandedTo(least);
    if (resizing == Resizing::Fixed) {
        // Only a window that scrolls may be made smaller than its contents, and never larger.
        window->setMinimumSize(least);
        window->setMaximumSize(natural.expandedTo(least));
    } else {
        window->setMinimumSize(least);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    window->resize(size);
}

void FixedDialog::setFrame(FrameButtons buttons, Resizing resizing, QSize preferred) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons != FrameButtons::None) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (buttons == FrameButtons::SystemMenuAndMinimise) flags |= Qt::WindowMinimizeButtonHint;
    if (buttons == FrameButtons::SystemMenuAndHelp) flags |= Qt::WindowContextHelpButtonHint;
    if (resizing == Resizing::Resizable) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    resizing_ = resizing;
    preferred_ = preferred;
    setSizeGripEnabled(resizing == Resizing::Resizable);
    fitToScreen(this, resizing_, preferred_);
    setModal(true);
}

void FixedDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        // The texts may have changed since the window was made.
        fitToScreen(this, resizing_, resizing_ == Resizing::Resizable ? size() : preferred_);
        centreOnScreen(this);
    }
    QDialog::showEvent(event);
}

void FixedDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The texts of the other language need their own room.
        if (isVisible()) fitToScreen(this, resizing_, resizing_ == Resizing::Resizable ? size() : preferred_);
    }
    QDialog::changeEvent(event);
}

}  // namespace zarvelo
