/*
 * Shows help pages in a read-only view. Each loadPage replaces the content with the named page
 * from helpPage and scrolls back to the top; showing the window is left to the caller.
 */
#include "tf7_haupthilfe.hpp"

#include "workspace/platform.hpp"
#include "ui/fonts.hpp"
#include "ui/help_pages.hpp"

#include <QScrollBar>
#include <QStyle>

namespace zarvelo {

TF7_HauptHilfe::TF7_HauptHilfe(Platform& platform, QWidget* parent) : FixedDialog(parent), platform_(platform) {
    setupUi(this);
    setFrame(FrameButtons::SystemMenuAndHelp, Resizing::Resizable, {610, 440});
    setFont(sansFont(11));
    RE_Hilfe->setFont(sansFont(13));
    RE_Hilfe->setReadOnly(true);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

// When the page is missing, the message names it and the view keeps its previous content.
bool TF7_HauptHilfe::loadPage(const QString& name) {
    const std::optional<QString> page = helpPage(name);
    if (!page) {
        platform_.message(tr("Die Hilfeseite %1 wurde nicht gefunden.").arg(name).toStdString());
        return false;
    }
    RE_Hilfe->setHtml(*page);
    // Without this, a new page could open at the scroll position of the previous one.
    RE_Hilfe->verticalScrollBar()->setValue(0);
    return true;
}

void TF7_HauptHilfe::retranslate() {
    retranslateUi(this);
}

}  // namespace zarvelo
