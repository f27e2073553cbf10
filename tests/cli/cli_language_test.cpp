// zarvelo-cli in German and English: the locale or --lang picks the sentences, and nothing a
// script reads or a file holds depends on the choice.
#include "cli/messages.hpp"
#include "graphics/messages.hpp"
#include "texts/messages.hpp"
#include "texts/text_table.hpp"
#include "workspace/picture_file.hpp"
#include "workspace/workspace.hpp"
#include "catalogue_check.hpp"
#include "cli_runner.hpp"
#include "synthetic_firmware.hpp"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

using namespace zarvelo;

namespace {

QString said(const Message& message, Language language) { return QString::fromStdString(message.render(language)); }

// What a wrong call says: the reason, then where the help is.
QByteArray usageText(CliMessage reason, Language language) {
    return (said(Message(reason), language) + "\n" + said(Message(CliMessage::SeeHelp), language) + "\n").toUtf8();
}

const char* name(Language language) { return language == Language::German ? "German" : "English"; }

}  // namespace

TEST(CliLanguage, EveryMessageHasBothLanguages) { expectCompleteCatalogue(catalogueOf(CliMessage{})); }

// The first of LC_ALL, LC_MESSAGES and LANG that is set decides; --lang overrides them all.
TEST(CliLanguage, LocaleAndOptionPickTheLanguage) {
    struct Case {
        QStringList locale;
        QStringList options;
        Language expected;
    };
    const Case cases[] = {
        {{}, {}, Language::English},
        {{"LANG=de_DE.UTF-8"}, {}, Language::German},
        {{"LANG=de_AT"}, {}, Language::German},
        {{"LANG=de"}, {}, Language::German},
        {{"LANG=en_US.UTF-8"}, {}, Language::English},
        {{"LANG=nl_NL.UTF-8"}, {}, Language::English},
        {{"LANG=C"}, {}, Language::English},
        {{"LANG=POSIX"}, {}, Language::English},
        {{"LC_ALL=C", "LANG=de_DE.UTF-8"}, {}, Language::English},
        {{"LC_ALL=en_GB.UTF-8", "LC_MESSAGES=de_DE.UTF-8"}, {}, Language::English},
        {{"LC_ALL=de_CH.UTF-8", "LANG=en_US.UTF-8"}, {}, Language::German},
        {{"LC_MESSAGES=de_DE.UTF-8", "LANG=en_US.UTF-8"}, {}, Language::German},
        {{"LC_MESSAGES=en_US.UTF-8", "LANG=de_DE.UTF-8"}, {}, Language::English},
        // Set but empty counts as unset.
        {{"LC_ALL=", "LC_MESSAGES=", "LANG=de_DE.UTF-8"}, {}, Language::German},
        // GNU's LANGUAGE list is not one of the settings.
        {{"LANGUAGE=de", "LANG=en_US.UTF-8"}, {}, Language::English},
        {{"LC_ALL=de_DE.UTF-8"}, {"--lang", "en"}, Language::English},
        {{"LC_ALL=C"}, {"--lang", "de"}, Language::German},
        {{}, {"--lang=de"}, Language::German},
        {{"LANG=de_DE.UTF-8"}, {"--lang", "de", "--lang", "en"}, Language::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.locale + c.options).join(' ').toStdString());
        const test::CliRun r = test::runCli(c.options, c.locale);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, usageText(CliMessage::NoCommand, c.expected)) << name(c.expected);
        EXPECT_TRUE(r.out.isEmpty());
    }
    // A language the tool does not speak is a wrong call, said in the locale's language.
    for (const auto& [locale, language] : {std::pair{"LANG=de_DE.UTF-8", Language::German}, std::pair{"LANG=C", Language::English}})
        for (const QStringList& wrong : {QStringList{"--lang", "fr"}, QStringList{"--lang="}, QStringList{"--lang", "EN"}}) {
            SCOPED_TRACE((wrong.join(' ') + " " + locale).toStdString());
            const test::CliRun r = test::runCli(wrong + QStringList{"info", "x.DNL"}, {locale});
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_EQ(r.err, usageText(CliMessage::UnknownLanguage, language));
        }
}

TEST(CliLanguage, HelpInEitherLanguageNamesTheSameCommandsAndOptions) {
    const QRegularExpression optionName("--[a-z][a-z-]*");
    QSet<QString> namesBefore;
    for (const Language language : {Language::German, Language::English}) {
        SCOPED_TRACE(name(language));
        const test::CliRun r = test::runCli({"--help", "--lang", language == Language::German ? "de" : "en"});
        ASSERT_EQ(r.exitCode, 0);
        const QString help = QString::fromUtf8(r.out);
        EXPECT_TRUE(help.contains(said(Message(CliMessage::HelpDescription), language)));
        // The options' lines are wrapped to the terminal's width.
        EXPECT_TRUE(help.simplified().contains(said(Message(CliMessage::HelpLang), language).simplified()));
        QSet<QString> names;
        for (const auto& m : optionName.globalMatch(help)) names.insert(m.captured());
        for (const char* command : {"info", "bin", "save", "texts", "import-texts", "set-text", "export-image", "export-logo",
                                    "import-image"})
            EXPECT_TRUE(help.contains(QStringLiteral("\n  %1 ").arg(command))) << command;
        // The parser's own lines follow when the toolkit's German texts are installed.
        if (language == Language::German &&
            QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm")) {
            for (const char* english : {"Usage:", "Options:", "Displays help", "Displays version"})
                EXPECT_FALSE(help.contains(QString::fromLatin1(english))) << english;
            const test::CliRun wrong = test::runCli({"--lang", "de", "--no-such-option", "info", "x.DNL"});
            EXPECT_EQ(wrong.exitCode, 2);
            EXPECT_FALSE(QString::fromUtf8(wrong.err).contains("Unknown option")) << wrong.err.toStdString();
        }
        if (language == Language::English) {
            EXPECT_EQ(names, namesBefore);
            // No German word left behind (the window's button "Korrigieren?" is named as it reads).
            EXPECT_FALSE(help.contains(QRegularExpression("[äöüÄÖÜß]"))) << r.out.toStdString();
        }
        namesBefore = names;
    }
}

// Each command run four ways, German and English by --lang and by the locale: the exit codes
// and every byte written are the same, the numbers and keys a script reads too; only the
// sentences differ, and each is the one of its language.
TEST(CliLanguage, CommandsDoTheSameInBothLanguages) {
    QTemporaryDir dir;
    const synth::Sample withDsp = synth::makeSample({.version = 2});
    const QString dnl = test::writeTemp(dir, "in.DNL", withDsp.dnl);
    const QString withoutDsp = test::writeTemp(dir, "ohne.DNL", synth::makeSample({.version = 6}).dnl);
    Bytes damaged = withDsp.dnl;
    damaged[damaged.size() / 2] ^= 0x55;
    const QString broken = test::writeTemp(dir, "kaputt.DNL", damaged);

    // A translator's file with one text too long for its place and one changed that fits.
    Workspace ws;
    ASSERT_TRUE(ws.loadBytes(withDsp.dnl, "x").ok());
    const Result<TextList> list = ws.BIN_zu_TexteArray();
    ASSERT_TRUE(list.ok());
    // A plain text with room behind it that only --overlong opens.
    const auto roomBehind = [&](std::size_t k) {
        const Bytes& e = withDsp.textEntries[k];
        return netLength(e) >= 3 && storeLimit(e, OverlongMode::Erlauben) > storeLimit(e, OverlongMode::Sperren) &&
               classifyText(e) == TextWarning::None;
    };
    std::size_t tooLong = 0;
    while (tooLong + 1 < withDsp.textEntries.size() && !roomBehind(tooLong)) ++tooLong;
    ASSERT_LT(tooLong + 1, withDsp.textEntries.size());
    const int overlong = storeLimit(withDsp.textEntries[tooLong], OverlongMode::Erlauben);
    ASSERT_EQ(test::runCli({"texts", dnl, dir.filePath("alt.TXT")}).exitCode, 0);
    QList<QByteArray> lines = test::readAll(dir.filePath("alt.TXT")).split('\n');
    lines.removeLast();
    lines[static_cast<qsizetype>(tooLong)] = QByteArray(grossLength(withDsp.textEntries[tooLong]) + 5, 'x') + "\r";
    lines[static_cast<qsizetype>(tooLong + 1)] = "Neu\r";
    const QString translated = test::writeTemp(dir, "neu.TXT", [&] {
        const QByteArray joined = lines.join('\n') + '\n';
        return Bytes(joined.begin(), joined.end());
    }());
    const std::size_t texts = list->textCount();

    RgbImage picture(320, 234);
    for (int y = 0; y < 234; ++y)
        for (int x = 0; x < 320; ++x) picture.set(x, y, {static_cast<std::uint8_t>(y / 20 * 20), static_cast<std::uint8_t>(x < 160 ? 30 : 200), 90});
    ASSERT_TRUE(writeBmpFile(QDir(dir.path()).filePath("bild.bmp").toStdString(), picture).ok());
    const QString bmp = dir.filePath("bild.bmp");

    // "OUT" stands for the file a run writes; each run writes its own.
    struct Case {
        const char* what;
        QStringList args;
        int exitCode;
        // What the run says in `language`, checked against its standard output and error.
        std::function<void(const test::CliRun&, Language)> says;
    };
    const auto contains = [](const QByteArray& where, const Message& message, Language language) {
        EXPECT_TRUE(QString::fromUtf8(where).contains(said(message, language))) << where.toStdString();
    };
    const Case cases[] = {
        {"info", {"info", dnl}, 0,
         [&](const test::CliRun& r, Language l) {
             contains(r.out, Message(CliMessage::InfoDspLogo, Message(CliMessage::Yes)), l);
             contains(r.out, Message(CliMessage::InfoTexts, std::to_string(texts)), l);
         }},
        {"info --json", {"info", dnl, "--json"}, 0, nullptr},
        {"bin", {"bin", dnl, "OUT"}, 0, nullptr},
        {"a damaged file", {"save", broken, "OUT"}, 1,
         [&](const test::CliRun& r, Language l) {
             Workspace refused;
             EXPECT_EQ(r.err, QByteArray::fromStdString(refused.loadFile(broken.toStdString()).message(l) + "\n"));
         }},
        {"no DSP logo", {"export-logo", withoutDsp, "OUT"}, 1,
         [&](const test::CliRun& r, Language l) { EXPECT_EQ(r.err, said(Message(CliMessage::NoDspLogo), l).toUtf8() + "\n"); }},
        {"a wrong value", {"save", dnl, "OUT", "--grid", "an"}, 2,
         [&](const test::CliRun& r, Language l) { EXPECT_EQ(r.err, usageText(CliMessage::GridValues, l)); }},
        {"a text too long", {"set-text", dnl, QString::number(tooLong + 1), "OUT", "--text", QString(overlong, 'x')}, 1,
         [&](const test::CliRun& r, Language l) {
             EXPECT_TRUE(r.err.endsWith(" " + said(Message(CliMessage::OverlongHint, overlong), l).toUtf8() + "\n")) << r.err.toStdString();
         }},
        {"import-texts, all or nothing", {"import-texts", dnl, translated, "OUT"}, 1,
         [&](const test::CliRun& r, Language l) {
             contains(r.err, Message(CliMessage::NothingWritten, 1), l);
             const Message line(TextMessage::RefusedTextLine, tooLong + 1, "");
             EXPECT_TRUE(r.err.startsWith(said(Message(TextMessage::InTextFile, translated.toStdString(), line), l).toUtf8()))
                 << r.err.toStdString();
         }},
        {"import-texts --partial", {"import-texts", dnl, translated, "OUT", "--partial"}, 0,
         [&](const test::CliRun& r, Language l) {
             EXPECT_TRUE(r.out.endsWith(said(Message(TextMessage::ImportSummary, 1, 1), l).toUtf8() + "\n")) << r.out.toStdString();
         }},
        {"import-image", {"import-image", dnl, "OUT", "--image", bmp, "--colours", "12"}, 0,
         [&](const test::CliRun& r, Language l) {
             // The editor's numbers are its own business here; the words around them are not.
             const QString first = QString::fromUtf8(r.out).section('\n', 0, 0).replace(QRegularExpression("[0-9]+"), "#");
             EXPECT_EQ(first, said(Message(CliMessage::ImageReport, "#", "#", "#", "#"), l));
             for (const GraphicsMessage label : msg::kDspReportLabels) contains(r.out, Message(label), l);
         }},
    };
    struct Way {
        QStringList locale, options;
        Language language;
    };
    const Way ways[] = {
        {{"LC_ALL=C"}, {"--lang", "de"}, Language::German},
        {{"LANG=de_DE.UTF-8"}, {}, Language::German},
        {{"LC_ALL=de_DE.UTF-8"}, {"--lang", "en"}, Language::English},
        {{"LANG=en_US.UTF-8"}, {}, Language::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<test::CliRun> first;
        QByteArray firstWritten;
        std::map<Language, test::CliRun> byLanguage;
        for (std::size_t w = 0; w < std::size(ways); ++w) {
            const Way& way = ways[w];
            SCOPED_TRACE((way.locale + way.options).join(' ').toStdString());
            const QString out = dir.filePath(QStringLiteral("out%1").arg(w));
            QStringList args = c.args;
            args.replaceInStrings(QRegularExpression("^OUT$"), out);
            const test::CliRun r = test::runCli(args + way.options, way.locale);
            EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
            const QByteArray written = QFile::exists(out) ? test::readAll(out) : QByteArray("(none)");
            if (c.says) c.says(r, way.language);
            if (way.language == Language::English) {
                EXPECT_FALSE(QString::fromUtf8(r.out + r.err).contains(QRegularExpression("[äöüÄÖÜß]"))) << (r.out + r.err).toStdString();
            }
            if (!first) {
                first = r;
                firstWritten = written;
            }
            EXPECT_EQ(written, firstWritten);
            // The same language by either road says the same, byte for byte.
            if (const auto same = byLanguage.find(way.language); same != byLanguage.end()) {
                EXPECT_EQ(r.out, same->second.out);
                EXPECT_EQ(r.err, same->second.err);
            }
            byLanguage.emplace(way.language, r);
        }
        if (!c.says) {
            // Only keys and numbers: nothing to translate. The software lines of info --json
            // end in a sentence, so the JSON is compared without them.
            QJsonObject german = QJsonDocument::fromJson(byLanguage.at(Language::German).out).object();
            QJsonObject english = QJsonDocument::fromJson(byLanguage.at(Language::English).out).object();
            german.remove("info_lines");
            english.remove("info_lines");
            EXPECT_EQ(german, english);
            EXPECT_EQ(byLanguage.at(Language::German).err, byLanguage.at(Language::English).err);
        } else {
            EXPECT_NE(byLanguage.at(Language::German).out + byLanguage.at(Language::German).err,
                      byLanguage.at(Language::English).out + byLanguage.at(Language::English).err);
        }
    }
}
