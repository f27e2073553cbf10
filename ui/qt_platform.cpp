/*
 * Implements the platform interface with Qt. Filter strings in the "description|pattern|…" form
 * are translated whole and converted to Qt's ";;"-separated list. Open and save dialogs take and
 * return paths through fromFilePath and toFilePath, and the message boxes map the clicked button
 * back to a choice. Every dialog and box is parented to parent_.
 */
#include "qt_platform.hpp"
#include "ui/file_path.hpp"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QUrl>

namespace zarvelo {

namespace {

// The length comes from size(), so the whole string is converted even if it contains zero bytes.
QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The first entry of the Qt filter is preselected, e.g. "A (*.X);;B (*.Y)" gives "A (*.X)".
QString selectedFilterFor(const QString& qtFilter) { return qtFilter.section(QStringLiteral(";;"), 0, 0); }

// The windows and the workspace name their file types in German; each is looked up whole.
[[maybe_unused]] const char* const kFileTypes[] = {
    QT_TRANSLATE_NOOP("zarvelo::QtPlatform", "Navi-Flash-Dateien (*.DNL)|*.DNL"),
    QT_TRANSLATE_NOOP("zarvelo::QtPlatform", "BIN-Dateien (*.BIN)|*.BIN"),
    QT_TRANSLATE_NOOP("zarvelo::QtPlatform", "Grafik-Dateien (*.BMP)|*.BMP"),
    QT_TRANSLATE_NOOP("zarvelo::QtPlatform", "Text-Dateien (*.TXT)|*.TXT"),
    QT_TRANSLATE_NOOP("zarvelo::QtPlatform", "Text-Dateien (*.TXT *.TSV)|*.TXT;*.TSV"),
};

}  // namespace

QString QtPlatform::toQtFilter(const std::string& filter) {
    // The description already carries the pattern in brackets; when it does not, the
    // pattern part is appended so Qt still filters.
    const QStringList parts = tr(filter.c_str()).split(QLatin1Char('|'));
    QStringList out;
    // Entries come in description/pattern pairs, hence the step of two. With an odd count, the
    // last description has no pattern.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString pattern = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        // An empty description, as after a trailing '|', drops the whole pair.
        if (description.isEmpty()) continue;
        // For example, "Bilder|*.A;*.B" becomes "Bilder (*.A *.B)". "Text-Dateien (*.TXT *.TSV)"
        // already contains a bracket and stays as it is.
        if (!pattern.isEmpty() && !description.contains(QLatin1Char('('))) {
            description += QStringLiteral(" (") + QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
        }
        out << description;
    }
    return out.join(QStringLiteral(";;"));
}

QString QtPlatform::withDefaultExtension(const QString& path, const std::string& defaultExtension) {
    // An empty path (a cancelled dialog) or an empty default is returned unchanged.
    if (path.isEmpty() || defaultExtension.empty()) return path;
    // Any existing suffix is kept, even a different one. "a.bmp" stays "a.bmp", while "a" with
    // "BIN" becomes "a.BIN".
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    return path + QLatin1Char('.') + fromUtf8(defaultExtension);
}

std::optional<std::string> QtPlatform::openFile(const FileDialogRequest& request) {
    const QString filter = toQtFilter(request.filter);
    QString selected = selectedFilterFor(filter);
    const QString path = QFileDialog::getOpenFileName(parent_, tr("Öffnen"), fromFilePath(request.initialName), filter, &selected);
    // Qt returns an empty path when the dialog is cancelled.
    if (path.isEmpty()) return std::nullopt;
    return toFilePath(path);
}

std::optional<std::string> QtPlatform::saveFile(const FileDialogRequest& request) {
    const QString filter = toQtFilter(request.filter);
    QString selected = selectedFilterFor(filter);
    QFileDialog dialog(parent_, tr("Speichern unter"), fromFilePath(request.initialName), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Turns Qt's overwrite confirmation on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // Qt adds the suffix before its own overwrite check, so the prompt names the real file.
    dialog.setDefaultSuffix(fromUtf8(request.defaultExtension));
    if (!selected.isEmpty()) dialog.selectNameFilter(selected);
    if (!request.initialName.empty()) dialog.selectFile(fromFilePath(request.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The extension is added again here for names that still have none.
    const QString path = withDefaultExtension(dialog.selectedFiles().constFirst(), request.defaultExtension);
    return toFilePath(path);
}

void QtPlatform::message(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zarvelo"), fromUtf8(text), QMessageBox::Ok, parent_);
    box.exec();
}

SaveChoice QtPlatform::askToSave(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zarvelo"), fromUtf8(text), QMessageBox::NoButton, parent_);
    QPushButton* save = box.addButton(tr("Speichern"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(tr("Verwerfen"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(tr("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // Escape or closing the box counts as the cancel button, so anything other than Save or
    // Discard ends as Cancel.
    if (box.clickedButton() == save) return SaveChoice::Save;
    if (box.clickedButton() == discard) return SaveChoice::Discard;
    return SaveChoice::Cancel;
}

bool QtPlatform::askToDiscard(const std::string& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zarvelo"), fromUtf8(text), QMessageBox::NoButton, parent_);
    QPushButton* discard = box.addButton(tr("Verwerfen"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(tr("Abbrechen"), QMessageBox::RejectRole);
    // Enter after the Escape that asked must not throw the work away.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // Escape, closing the box or "Abbrechen" all give false, which means keep the work.
    return box.clickedButton() == discard;
}

void QtPlatform::beep() { QApplication::beep(); }

void QtPlatform::openLink(const std::string& url) {
    // Fails silently when the desktop has no handler.
    QDesktopServices::openUrl(QUrl(fromUtf8(url)));
}

}  // namespace zarvelo
