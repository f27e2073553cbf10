/*
 * Shows the H_INTRO help page, read-only and unable to take focus, so that focus stays on the OK
 * button, which closes the window.
 */
#include "tf8_startinfo.hpp"

#include "ui/fonts.hpp"
#include "ui/help_pages.hpp"

#include <QStyle>

namespace zarvelo {

TF8_StartInfo::TF8_StartInfo(QWidget* parent) : FixedDialog(parent) {
    setupUi(this);
    setFrame(FrameButtons::SystemMenu, Resizing::Fixed, {370, 314});
    setFont(sansFont(11));
    RichEdit1->setFont(sansFont(13));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFocusPolicy(Qt::NoFocus);
    showPage();
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    BitBtn1->setFocus();
}

// Called after retranslateUi too, so the view holds the page as helpPage returns it at that
// moment.
void TF8_StartInfo::showPage() {
    // Compiled in, so it is always there.
    if (const std::optional<QString> page = helpPage(QStringLiteral("H_INTRO"))) RichEdit1->setHtml(*page);
}

void TF8_StartInfo::retranslate() {
    retranslateUi(this);
    showPage();
}

}  // namespace zarvelo
