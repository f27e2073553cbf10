// The windows in German and English: every visible text of every window changes with the
// language and comes back word for word; the translation file is complete and keeps what
// the code fills in; the core's messages and the help pages follow the same choice.

#include "program_windows_fixture.hpp"
#include "synthetic_firmware.hpp"
#include "flash/messages.hpp"
#include "ui/help_pages.hpp"
#include "ui/language.hpp"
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
#include "ui/user_settings.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

namespace zarvelo::test {
namespace {

using Texts = std::map<QString, QString>;  // where ("Window/Widget.property") -> text

// Builds a path from the root object down to this one. An unnamed object is named
// "ClassName#index", where index is its position among its parent's children. For example, an
// unnamed third QLabel under a widget named "Box" becomes "Box/QLabel#2". A root without a name
// gets index 0.
QString place(const QObject* object) {
    QString name = object->objectName();
    if (name.isEmpty()) {
        const QObject* parent = object->parent();
        const int index = parent ? static_cast<int>(parent->children().indexOf(const_cast<QObject*>(object))) : 0;
        name = QStringLiteral("%1#%2").arg(QString::fromLatin1(object->metaObject()->className())).arg(index);
    }
    return object->parent() ? place(object->parent()) + QLatin1Char('/') + name : name;
}

void addText(Texts& texts, const QObject* object, const char* property, const QString& text) {
    // Empty texts are not recorded. A property empty in one language but not the other therefore
    // shows up as a missing or extra key.
    if (!text.isEmpty()) texts[place(object) + QLatin1Char('.') + QLatin1String(property)] = text;
}

// Reads the menu's title and its plain actions. Actions that open a submenu are skipped, because
// the submenu is itself a QMenu child that textsOf reads on its own.
void collectMenu(Texts& texts, const QMenu* menu) {
    addText(texts, menu, "title", menu->title());
    for (const QAction* action : menu->actions()) {
        if (action->menu()) continue;
        addText(texts, action, "text", action->text());
    }
}

// Every text a user reads in the window: captions, labels, buttons, group titles, tooltips,
// placeholders and the menus.
Texts textsOf(const QWidget* window) {
    Texts texts;
    addText(texts, window, "windowTitle", window->windowTitle());
    QList<const QWidget*> widgets{window};
    // The other windows the main window owns are read on their own.
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window || qobject_cast<const QMenu*>(w)) widgets.append(w);
    for (const QWidget* w : widgets) {
        addText(texts, w, "toolTip", w->toolTip());
        if (auto* label = qobject_cast<const QLabel*>(w)) addText(texts, w, "text", label->text());
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) addText(texts, w, "text", button->text());
        if (auto* group = qobject_cast<const QGroupBox*>(w)) addText(texts, w, "title", group->title());
        if (auto* edit = qobject_cast<const QLineEdit*>(w)) addText(texts, w, "placeholderText", edit->placeholderText());
        if (auto* menu = qobject_cast<const QMenu*>(w)) collectMenu(texts, menu);
    }
    return texts;
}

// Texts that read the same in both languages: names, numbers, addresses, the languages'
// own names, style sheets.
bool sameInBothLanguages(const QString& text) {
    static const std::set<QString> words{QStringLiteral("Zarvelo"), QStringLiteral("OK"), QStringLiteral("Zoom:"),
                                         QStringLiteral("Deutsch"), QStringLiteral("English")};
    static const QRegularExpression plain(
        QStringLiteral("^(V ?[0-9.]+|[0-9 %.:]*|[^ ]+@[^ ]+|www\\.[^ ]+|background-color: #[0-9a-f]{6};|.*\\.DNL.*)$"));
    const QString shown = QString(text).remove(QLatin1Char('&'));
    return words.count(shown) > 0 || plain.match(shown).hasMatch();
}

// Triggers the action named "Sprache_" plus the code in the language menu. A failed ASSERT here
// returns only from this helper, not from the calling test.
void chooseFromMenu(TF1_Hauptseite& main, const char* code) {
    QAction* choice = main.languageMenu()->findChild<QAction*>(QStringLiteral("Sprache_") + QLatin1String(code));
    ASSERT_NE(choice, nullptr) << code;
    choice->trigger();
    // The windows retranslate on the posted LanguageChange.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::processEvents();
}

class LanguageTest : public ProgramWindowsTest {
protected:
    // Clears the environment override so the menu choice decides. It then loads a synthetic file
    // so the windows show the texts they have with a file loaded, and makes a text-import report
    // owned by the main window.
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        unsetenv("ZARVELO_LANG");
        synth::Options options;
        options.night = synth::NightPalette::SameAsDay;  // the notice under the palette shows
        const std::string path = dir.file("V2DG2322.DNL");
        writeFile(path, synth::makeSample(options).dnl);
        platform.answerOpen(path);
        main->DNL_Datei_einlesen();
        report = new TextImportReport(main);
    }
    // Returns to German, flushes the change and forgets the stored choice, so the next test starts
    // with German and no remembered language.
    void TearDown() override {
        applyLanguage(Language::German);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        userSettings().remove(QStringLiteral("sprache"));
    }

    // The windows whose texts this test follows; the photo window is made anew each time.
    std::vector<const QWidget*> windowsToRead() const {
        const SecondaryWindows& w = windows->windows();
        return {main, w.farbeditor, w.startbild, w.texte, w.versionsInfo, w.unterstuetzt, w.hauptHilfe, w.startInfo, w.speichern,
                w.farbpalette, report};
    }
    std::map<const QWidget*, Texts> readAll() const {
        std::map<const QWidget*, Texts> all;
        for (const QWidget* window : windowsToRead()) all[window] = textsOf(window);
        return all;
    }

    // Created in SetUp and parented to main, so it is never deleted here directly.
    TextImportReport* report = nullptr;
};

TEST_F(LanguageTest, EveryTextOfEveryWindowTurnsEnglishAndBackToTheSameGerman) {
    const std::map<const QWidget*, Texts> german = readAll();
    // Guards against a collector that silently finds almost nothing, which would make every
    // comparison below pass.
    ASSERT_GT(german.at(main).size(), 20u);

    chooseFromMenu(*main, "en");
    EXPECT_EQ(currentLanguage(), Language::English);
    EXPECT_EQ(userSettings().value(QStringLiteral("sprache")).toString(), QStringLiteral("en"));
    const std::map<const QWidget*, Texts> english = readAll();
    for (const auto& [window, texts] : german) {
        for (const auto& [where, text] : texts) {
            const auto found = english.at(window).find(where);
            ASSERT_NE(found, english.at(window).end()) << qPrintable(where) << " lost its text";
            // Texts that read the same in both languages are only required to keep existing, not
            // to change.
            if (!sameInBothLanguages(text)) {
                EXPECT_NE(found->second, text) << qPrintable(where) << " is still German";
            }
        }
    }

    chooseFromMenu(*main, "de");
    EXPECT_EQ(userSettings().value(QStringLiteral("sprache")).toString(), QStringLiteral("de"));
    const std::map<const QWidget*, Texts> back = readAll();
    for (const auto& [window, texts] : german) {
        for (const auto& [where, text] : texts) {
            const auto found = back.at(window).find(where);
            ASSERT_NE(found, back.at(window).end()) << qPrintable(where) << " lost its text";
            EXPECT_EQ(found->second, text) << qPrintable(where);
        }
        // Equal counts mean no text appeared only after the round trip, in addition to none being
        // lost.
        EXPECT_EQ(back.at(window).size(), texts.size());
    }
}

TEST_F(LanguageTest, TextsTheCodeFillsInFollowTheLanguage) {
    // A window opened after the switch, the colour editor's caption, the text editor's
    // count, the status line and the question before unsaved changes are lost.
    chooseFromMenu(*main, "en");
    const SecondaryWindows& w = windows->windows();
    // Colour 7 is set before the window is shown, so the caption must be built in the current
    // language when it is shown.
    w.farbeditor->setEditedColour(7, Rgb{1, 2, 3}, true);
    w.farbeditor->FormShow();
    EXPECT_EQ(w.farbeditor->L_Farbe->text().toStdString(), "Colour No. 7");
    ASSERT_TRUE(w.texte->FormShow());
    EXPECT_TRUE(w.texte->P_AnzahlTexte->text().endsWith(QStringLiteral(" texts loaded")))
        << qPrintable(w.texte->P_AnzahlTexte->text());
    EXPECT_EQ(main->saveAsAction()->text().toStdString(), "Save DNL file &as …");
    // Loads the same file again so the status line is written after the switch to English.
    platform.answerOpen(dir.file("V2DG2322.DNL"));
    main->DNL_Datei_einlesen();
    EXPECT_EQ(main->statusBar()->currentMessage().toStdString(), "Loaded: V2DG2322.DNL");
}

TEST_F(LanguageTest, CoreMessagesAndHelpPagesFollowTheChoice) {
    const Message sample(FlashMessage::MarkerCorrected);
    // English comes last-but-one and German last, so the loop ends in German. It checks that the
    // core messages follow the applied language and that each help page carries the matching lang
    // attribute.
    for (const Language language : {Language::English, Language::German}) {
        ASSERT_TRUE(applyLanguage(language));
        EXPECT_EQ(messageLanguage(), language);
        EXPECT_EQ(sample.text(), sample.render(language));
        const QString code = languageName(language);
        for (const char* name : {"H_INTRO", "H_MAIN", "H_BOOT", "H_TEXT"}) {
            const std::optional<QString> page = helpPage(QString::fromLatin1(name));
            ASSERT_TRUE(page) << name;
            EXPECT_TRUE(page->contains(QStringLiteral("lang=\"%1\"").arg(code))) << name << " in " << qPrintable(code);
        }
    }
    // The sample really differs between the languages, so the equality checked at the render step
    // above cannot pass trivially.
    EXPECT_NE(sample.render(Language::English), sample.render(Language::German));
}

TEST_F(LanguageTest, TheEnvironmentOverridesTheRememberedChoice) {
    rememberLanguage(Language::English);
    EXPECT_EQ(startLanguage(), Language::English);
    setenv("ZARVELO_LANG", "de", 1);
    EXPECT_EQ(startLanguage(), Language::German);
    // An unsupported value in the environment is ignored rather than clearing the choice.
    setenv("ZARVELO_LANG", "fr", 1);  // not one of ours: the remembered choice holds
    EXPECT_EQ(startLanguage(), Language::English);
    unsetenv("ZARVELO_LANG");
}

TEST(LanguageNames, AcceptLocaleNamesInAnyCase) {
    // Case is ignored, a region or encoding suffix is allowed, and surrounding spaces are trimmed.
    // Empty, single-letter and unsupported names give no language.
    const std::vector<std::pair<const char*, std::optional<Language>>> cases{
        {"de", Language::German},      {"DE", Language::German},    {"de_AT.UTF-8", Language::German},
        {"en", Language::English},     {"en_GB", Language::English}, {" en ", Language::English},
        {"fr", std::nullopt},          {"", std::nullopt},          {"d", std::nullopt},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(languageFromName(QString::fromLatin1(name)), expected) << name;
}

// Each message of the translation file: its source, its translations (one, or one per plural
// form) and whether it is finished.
struct Entry {
    QString context;
    QString source;
    QStringList translations;
    bool finished = true;
};

std::vector<Entry> readTranslationFile(const QString& path) {
    std::vector<Entry> entries;
    QFile file(path);
    // Only EXPECT, so a missing file yields an empty list, which the size check in the test then
    // fails.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    // Linguist writes control characters as <byte value="xd"/>; as character references they
    // read as the characters they stand for.
    QString text = QString::fromUtf8(file.readAll());
    // Each <byte value="xNN"/> becomes &#xNN;, which the XML reader turns back into that
    // character.
    static const QRegularExpression byte(QStringLiteral("<byte value=\"x([0-9a-fA-F]+)\"/>"));
    text.replace(byte, QStringLiteral("&#x\\1;"));
    QXmlStreamReader xml(text);
    QString context;
    bool plural = false;
    // Only start elements are handled. <name> sets the context for the messages that follow, and
    // each <message> opens a new entry that the following <source> and <translation> fill.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            entries.push_back({context, {}, {}, true});
        } else if (name == QLatin1String("source")) {
            entries.back().source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // Any type attribute, such as unfinished or obsolete, marks the entry as not finished.
            entries.back().finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            // For plural messages the texts come from the <numerusform> children instead, one per
            // form.
            if (!plural) entries.back().translations << xml.readElementText();
        } else if (name == QLatin1String("numerusform")) {
            entries.back().translations << xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    return entries;
}

// Finds %n and single-digit placeholders, then sorts them so a translation may reorder them. For
// example, "%2 of %1" gives ["%1", "%2"].
QStringList placeholders(const QString& text) {
    QStringList found;
    static const QRegularExpression pattern(QStringLiteral("%(n|[0-9])"));
    for (auto it = pattern.globalMatch(text); it.hasNext();) found << it.next().captured();
    found.sort();
    return found;
}

TEST(TranslationFile, EveryTextIsTranslatedAndKeepsWhatTheCodeFillsIn) {
    // The path comes from a build-defined macro.
    const std::vector<Entry> entries = readTranslationFile(QStringLiteral(ZARVELO_TS_PATH));
    // Guards against reading a truncated or wrong file, which would leave almost nothing to check.
    ASSERT_GT(entries.size(), 100u);
    for (const Entry& e : entries) {
        const QString where = e.context + QStringLiteral(": ") + e.source;
        EXPECT_TRUE(e.finished) << qPrintable(where);
        ASSERT_FALSE(e.translations.isEmpty()) << qPrintable(where);
        for (const QString& t : e.translations) {
            EXPECT_FALSE(t.trimmed().isEmpty()) << qPrintable(where);
            // The translation must use exactly the same multiset of placeholders as the source, so
            // the code's arguments all land somewhere.
            EXPECT_EQ(placeholders(t), placeholders(e.source)) << qPrintable(where + QStringLiteral(" -> ") + t);
            // Two-line captions stay two lines; a menu entry keeps its shortcut letter;
            // a caption that ends in spaces keeps its gap to the frame.
            EXPECT_EQ(t.count(QLatin1Char('\n')), e.source.count(QLatin1Char('\n'))) << qPrintable(where);
            EXPECT_EQ(t.contains(QLatin1Char('&')), e.source.contains(QLatin1Char('&'))) << qPrintable(where);
            EXPECT_EQ(t.endsWith(QLatin1Char(' ')), e.source.endsWith(QLatin1Char(' '))) << qPrintable(where);
        }
    }
}

}  // namespace
}  // namespace zarvelo::test
