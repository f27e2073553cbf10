#pragma once
// Base of the secondary windows: a modal dialog whose layout sets its size, a frame that
// offers only the buttons the window allows, centred on the screen whenever it is shown.

#include <QDialog>
#include <QSize>

namespace zarvelo {

enum class FrameButtons { SystemMenu, SystemMenuAndMinimise, SystemMenuAndHelp, None };

// A fixed window keeps the size its texts need; a resizable one starts at its preferred size
// and gives the extra space to its lists and previews.
enum class Resizing { Fixed, Resizable };

// The size a window's contents want, with any scroll area shown whole.
QSize naturalSize(const QWidget* window);
// Sizes a window to its contents, never smaller than its layout allows nor, where it scrolls,
// larger than the screen; a fixed window is held at that size.
void fitToScreen(QWidget* window, Resizing resizing, QSize preferred = {});

class FixedDialog : public QDialog {
public:
    explicit FixedDialog(QWidget* parent) : QDialog(parent) {}

protected:
    // Call after setupUi. The window grows with its texts: its layout decides the least size.
    void setFrame(FrameButtons buttons, Resizing resizing = Resizing::Fixed, QSize preferred = {});
    void showEvent(QShowEvent* event) override;
    // On a change of language: retranslate().
    void changeEvent(QEvent* event) override;
    // Sets the layout's texts again (retranslateUi) and the texts the code sets.
    virtual void retranslate() {}

private:
    Resizing resizing_ = Resizing::Fixed;
    QSize preferred_;
};

}  // namespace zarvelo
