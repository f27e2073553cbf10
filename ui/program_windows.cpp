/*
 * Builds the program's windows around the main page TF1_Hauptseite: the nine secondary windows are
 * created with the main page as their parent, each getting the shared workspace and platform where
 * its constructor takes them, and the whole set is then handed to the main page through
 * setWindows. The start-picture and text editors get callbacks that open their help pages through
 * the main page. Every window gets the application icon, and one application-wide event filter
 * turns F1 into the help page of the window it was pressed in.
 */
#include "program_windows.hpp"

#include "ui/app_icon.hpp"
#include "ui/tf10_farbpalette.hpp"
#include "ui/tf2_farbeditor.hpp"
#include "ui/tf3_startbild.hpp"
#include "ui/tf4_texte.hpp"
#include "ui/tf5_versionsinfo.hpp"
#include "ui/tf6_unterstuetzt.hpp"
#include "ui/tf7_haupthilfe.hpp"
#include "ui/tf8_startinfo.hpp"
#include "ui/tf9_speichern.hpp"

#include <QApplication>
#include <QKeyEvent>

namespace zarvelo {

namespace {

// F1 in a window without a help command of its own opens the page that describes it.
class HelpKey : public QObject {
public:
    // Parented to the main page, so the filter object is deleted together with it.
    explicit HelpKey(TF1_Hauptseite* owner) : QObject(owner), owner_(owner) {}

    // Anything but an F1 key press on a widget passes through untouched by returning false.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
            !watched->isWidgetType())
            return false;
        // The page is chosen by the top-level window's objectName, not by the widget that has
        // focus, so F1 works anywhere inside a listed window.
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        const QString page = pageOf(window->objectName());
        // Windows not in the table, such as the main page or the start-picture editor, get the key
        // as usual and can handle F1 themselves.
        if (page.isEmpty()) return false;
        owner_->showHelpPage(page);
        // Returning true consumes the key press, so no widget further on sees the same F1.
        return true;
    }

private:
    // Exact, case-sensitive match: "TF10_Farbpalette" gives "H_BOOT", while any unlisted name
    // gives an empty string.
    static QString pageOf(const QString& window) {
        static const std::pair<const char*, const char*> pages[] = {
            {"TF2_Farbeditor", "H_MAIN"},  {"TF9_Speichern", "H_MAIN"},   {"TF5_VersionsINFO", "H_INTRO"},
            {"TF6_unterstuetzt", "H_INTRO"}, {"TF8_StartInfo", "H_INTRO"}, {"TF10_Farbpalette", "H_BOOT"},
            {"PhotoFitDialog", "H_BOOT"},  {"TextImportReport", "H_TEXT"}};
        for (const auto& [name, page] : pages)
            if (window == QLatin1String(name)) return QString::fromLatin1(page);
        return {};
    }

    TF1_Hauptseite* owner_;
};

}  // namespace

ProgramWindows::ProgramWindows(Platform& platform) : main_(std::make_unique<TF1_Hauptseite>(platform)) {
    TF1_Hauptseite* owner = main_.get();
    Workspace& ws = owner->workspace();
    SecondaryWindows& w = windows_;
    // The editors' help buttons open their pages through the main page and its modal runner.
    w.farbeditor = new TF2_Farbeditor(ws, platform, owner);
    w.startbild = new TF3_Startbild(ws, platform, [owner] { owner->showHelpPage(QStringLiteral("H_BOOT")); }, owner);
    w.texte = new TF4_Texte(ws, platform, [owner] { owner->showHelpPage(QStringLiteral("H_TEXT")); }, owner);
    w.versionsInfo = new TF5_VersionsINFO(platform, owner);
    w.unterstuetzt = new TF6_unterstuetzt(owner);
    w.hauptHilfe = new TF7_HauptHilfe(platform, owner);
    w.startInfo = new TF8_StartInfo(owner);
    w.speichern = new TF9_Speichern(ws, platform, owner);
    w.farbpalette = new TF10_Farbpalette(platform, owner);
    // The start-picture editor is given the palette window, which is created just before.
    w.startbild->setFarbpalette(w.farbpalette);
    owner->setWindows(w);

    const QIcon icon = applicationIcon();
    owner->setWindowIcon(icon);
    for (QWidget* window : std::initializer_list<QWidget*>{w.farbeditor, w.startbild, w.texte, w.versionsInfo,
                                                           w.unterstuetzt, w.hauptHilfe, w.startInfo, w.speichern,
                                                           w.farbpalette})
        window->setWindowIcon(icon);
    // Installed only when an application object exists.
    if (qApp) qApp->installEventFilter(new HelpKey(owner));
}

// The main window deletes the other nine with itself.
ProgramWindows::~ProgramWindows() = default;

}  // namespace zarvelo
