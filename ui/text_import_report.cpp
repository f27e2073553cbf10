/*
 * Shows the result of a text import in a dialog that stays open beside its parent. showReport
 * fills a list with one line per refused text, each holding that text's position under
 * Qt::UserRole, plus an optional note line with no position, and then places the dialog. A
 * double-click turns a line back into its position through positionAt and emits textChosen; the
 * note line emits nothing. textStored greys the lines of a position and flags them under
 * Qt::UserRole + 1, so calling it twice for the same position changes nothing the second time.
 */
#include "text_import_report.hpp"

#include "texts/text_import.hpp"
#include "ui/fonts.hpp"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace zarvelo {

namespace {

// The byte count is passed explicitly, so the whole string is converted, embedded zero bytes
// included.
QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

TextImportReport::TextImportReport(QWidget* editor) : QDialog(editor) {
    setupUi(this);
    setFont(sansFont(11));
    // Freezes the size the loaded layout produced, so the user cannot resize the dialog.
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(reportList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const long long position = positionAt(reportList->row(item));
        // A negative result means the line has no position (the note, or no item), and the cast to
        // size_t happens only after that check.
        if (position >= 0) emit textChosen(static_cast<std::size_t>(position));
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);
}

// Returns -1 both for a row outside the list and for a row whose item holds no UserRole value. For
// example, row 5 of a three-item list gives -1.
long long TextImportReport::positionAt(int line) const {
    const QListWidgetItem* item = reportList->item(line);
    if (!item) return -1;
    const QVariant position = item->data(Qt::UserRole);
    return position.isValid() ? position.toLongLong() : -1;
}

void TextImportReport::textStored(std::size_t position) {
    for (int i = 0; i < reportList->count(); ++i) {
        QListWidgetItem* item = reportList->item(i);
        // The UserRole + 1 flag skips lines already marked, so the suffix is never appended twice.
        // Every line with a matching position is marked, not only the first.
        if (positionAt(i) != static_cast<long long>(position) || item->data(Qt::UserRole + 1).toBool()) continue;
        item->setData(Qt::UserRole + 1, true);
        item->setText(item->text() + QLatin1Char(' ') + tr("Von Hand eingetragen."));
        item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
}

void TextImportReport::showReport(const std::string& path, const TextImport& imported) {
    const QString name = QFileInfo(fromUtf8(path)).fileName();
    QString summary = tr("Aus „%1“: %2").arg(name, fromUtf8(imported.summary()));
    summary += QLatin1Char('\n');
    summary += imported.refused.empty()
                   ? tr("Geänderte Texte sind gelb markiert.")
                   : tr("Geändert: gelb, abgelehnt: rot. Doppelklick auf eine Zeile wählt den Text.");
    summaryLabel->setText(summary);
    // A second import replaces the previous lines rather than adding to them.
    reportList->clear();
    for (const RefusedText& refused : imported.refused) {
        auto* item = new QListWidgetItem(fromUtf8(refused.line()), reportList);
        item->setData(Qt::UserRole, static_cast<qlonglong>(refused.position));
    }
    // The note goes last and gets no UserRole data, so positionAt answers -1 for it.
    if (imported.note) new QListWidgetItem(fromUtf8(imported.note->text()), reportList);
    if (reportList->count() > 0) reportList->setCurrentRow(0);

    // Beside the editor where the screen has room, else over its lower part.
    if (QWidget* editor = parentWidget()) {
        const QRect e = editor->frameGeometry();
        const QScreen* screen = editor->screen() ? editor->screen() : QGuiApplication::primaryScreen();
        const QRect room = screen ? screen->availableGeometry() : QRect();
        QPoint at(e.right() + 8, e.top());
        // Example: the editor's right edge is at 1500 and the dialog is 400 wide. 1508 + 400 =
        // 1908 fits inside an available right edge of 1919, so the dialog goes beside the editor.
        // With the editor's edge at 1600, 2008 exceeds it, and the dialog moves 20 px in from the
        // editor's left and 20 px above its bottom. Without a screen the room is invalid and the
        // side position is kept.
        if (room.isValid() && at.x() + width() > room.right()) at = QPoint(e.left() + 20, e.bottom() - height() - 20);
        move(at);
    }
    if (isVisible()) raise();  // a second load: bring it back to the front
    show();
}

void TextImportReport::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi(this);
    QDialog::changeEvent(event);
}

}  // namespace zarvelo
