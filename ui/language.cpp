#include "language.hpp"

#include "ui/resources_init.hpp"
#include "ui/user_settings.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>

namespace zarvelo {

namespace {

const QString kLanguageKey = QStringLiteral("sprache");

// Owned here for the life of the program: a translator must outlive its installation.
QTranslator& windowTexts() {
    static QTranslator* translator = new QTranslator(QCoreApplication::instance());
    return *translator;
}

QTranslator& toolkitTexts() {
    static QTranslator* translator = new QTranslator(QCoreApplication::instance());
    return *translator;
}

Language current = Language::German;

}  // namespace

std::optional<Language> languageFromName(const QString& name) {
    const QString code = name.trimmed().left(2).toLower();
    if (code == QLatin1String("de")) return Language::German;
    if (code == QLatin1String("en")) return Language::English;
    return std::nullopt;
}

QString languageName(Language language) {
    return language == Language::German ? QStringLiteral("de") : QStringLiteral("en");
}

Language systemLanguage() {
    return QLocale::system().language() == QLocale::German ? Language::German : Language::English;
}

std::optional<Language> rememberedLanguage() {
    return languageFromName(userSettings().value(kLanguageKey).toString());
}

void rememberLanguage(Language language) { userSettings().setValue(kLanguageKey, languageName(language)); }

Language startLanguage() {
    if (const char* forced = std::getenv("ZARVELO_LANG"))
        if (const std::optional<Language> language = languageFromName(QString::fromLocal8Bit(forced))) return *language;
    if (const std::optional<Language> chosen = rememberedLanguage()) return *chosen;
    return systemLanguage();
}

bool applyLanguage(Language language) {
    ensureResources();
    QTranslator& windows = windowTexts();
    QTranslator& toolkit = toolkitTexts();
    QCoreApplication::removeTranslator(&windows);
    QCoreApplication::removeTranslator(&toolkit);
    bool loaded = true;
    // German is the source language: no translation of the windows' own texts.
    if (language == Language::English) {
        loaded = windows.load(QStringLiteral(":/i18n/zarvelo_en.qm"));
        if (loaded) QCoreApplication::installTranslator(&windows);
    }
    // The toolkit's dialogs and buttons (file dialogs, message boxes) in the same language;
    // English needs none.
    if (language == Language::German &&
        toolkit.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkit);
    const Language shown = loaded ? language : Language::German;
    // Installing or removing a translator posts LanguageChange to every window, which then
    // retranslates itself.
    setMessageLanguage(shown);
    current = shown;
    return loaded;
}

Language currentLanguage() { return current; }

}  // namespace zarvelo
