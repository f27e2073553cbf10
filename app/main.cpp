// The windowed program: the ten windows, the start-up notice over the main window, and the
// event loop until the main window closes. `zarvelo FILE.DNL` opens the file after the notice.

#include "ui/app_icon.hpp"
#include "ui/file_path.hpp"
#include "ui/program_windows.hpp"
#include "ui/fonts.hpp"
#include "ui/language.hpp"
#include "ui/qt_platform.hpp"
#include "ui/resources_init.hpp"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStyleFactory>

#include <cstdio>
#include <cstring>

namespace {

void describeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Zarvelo bearbeitet Navi-Flash-Dateien (DNL): Startbild, DSP-Logo, Farbpaletten und Texte."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QCoreApplication::translate("main", "datei"),
                                 QCoreApplication::translate("main", "DNL-Datei, die nach dem Startfenster geladen wird."),
                                 QCoreApplication::translate("main", "[DATEI.DNL]"));
}

// --help and --version need no display: they are answered before any window system is asked.
bool asksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) return false;
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0) return true;
    }
    return false;
}

void setIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("Zarvelo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZARVELO_VERSION));
}

}  // namespace

int main(int argc, char** argv) {
    setIdentity();
    if (asksForHelpOrVersion(argc, argv)) {
        QCoreApplication core(argc, argv);
        // The windows' language, the toolkit's option help included.
        zarvelo::applyLanguage(zarvelo::startLanguage());
        QCommandLineParser parser;
        describeOptions(parser);
        parser.process(core);  // prints the help or the version and ends the program
        return 0;
    }

    QApplication app(argc, argv);
    zarvelo::applyLanguage(zarvelo::startLanguage());
    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        const QString tooMany = QCoreApplication::translate("main", "zarvelo öffnet höchstens eine DNL-Datei.");
        std::fputs(qPrintable(tooMany + QLatin1Char('\n')), stderr);
        return 2;
    }

    QGuiApplication::setDesktopFileName(QStringLiteral("example.zarvelo.Zarvelo"));
    QApplication::setWindowIcon(zarvelo::applicationIcon());
    // The layouts have fixed pixel positions: one style and font everywhere keeps them intact.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(zarvelo::sansFont(11));
    zarvelo::ensureResources();

    zarvelo::QtPlatform platform;
    zarvelo::ProgramWindows windows(platform);
    zarvelo::TF1_Hauptseite& mainWindow = windows.main();
    platform.setParent(&mainWindow);
    if (!files.isEmpty()) mainWindow.openAfterStartNotice(zarvelo::toFilePath(QFileInfo(files.front()).absoluteFilePath()));
    mainWindow.show();
    return app.exec();
}
