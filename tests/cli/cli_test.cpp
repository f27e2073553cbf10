// Runs the real zarvelo-cli binary, as a script would.
#include "workspace/messages.hpp"
#include "flash/messages.hpp"
#include "workspace/workspace.hpp"
#include "flash/dnl_file.hpp"
#include "flash/firmware_versions.hpp"
#include "cli_runner.hpp"
#include "message_text.hpp"
#include "synthetic_firmware.hpp"
#include "texts/text_table.hpp"

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarvelo;

TEST(Cli, InfoJson) {
    QTemporaryDir dir;
    const auto sample = synth::makeSample({.version = 2, .damagedSecondMarker = true});
    // The arguments run "info", then the file, then "--json", while the Windows-1252 test puts
    // "--json" before the file, so the tool must accept the option on either side of the path.
    const test::CliRun r = test::runCli({"info", test::writeTemp(dir, "a.DNL", sample.dnl), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o["version_index"].toInt(), 2);
    EXPECT_EQ(o["version_name"].toString(), "VW 1999.04 nonDX");
    EXPECT_TRUE(o["dsp_logo_supported"].toBool());
    EXPECT_TRUE(o["vw_overlays"].toBool());
    EXPECT_EQ(o["flash_size"].toInt(), 0x80000);
    // The checksum is read from the file as the tool reports it, and it is compared with the
    // number the synthetic sample produces for this version and marker damage.
    EXPECT_EQ(o["dnl_checksum"].toInt(), 0x9FF3);
    EXPECT_TRUE(o["original"].toBool());
    // The sample was built with a damaged second marker, so "original" stays true while
    // "marker_corrected" reports that the tool repaired that marker on load.
    EXPECT_TRUE(o["marker_corrected"].toBool());
    const QJsonArray lines = o["info_lines"].toArray();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].toString().toStdString(), sample.infoLines[0]);
    EXPECT_EQ(lines[3].toString(), "Datei ist Original");
}

TEST(Cli, InfoLinesAreDecodedAsWindows1252) {
    QTemporaryDir dir;
    const auto sample = synth::makeSample({.version = 6});
    // Put "Grüße €" (Windows-1252 bytes) into the string of the first pointer.
    Bytes dnl = sample.dnl;
    // The literal is split in two because "\xDFe" would be read as one longer hex escape, since
    // 'e' is a hex digit. The split keeps 'e' as its own character.
    const std::string wanted = "Gr\xFC\xDF" "e \x80";
    std::string current = sample.infoLines[0];
    // The edit works on raw bytes: it finds the first occurrence of the sample's first info line
    // in the whole DNL and overwrites it in place. The string written after it must be followed by
    // a zero so the reader stops there.
    auto it = std::search(dnl.begin(), dnl.end(), current.begin(), current.end());
    ASSERT_NE(it, dnl.end());
    std::copy(wanted.begin(), wanted.end(), it);
    *(it + static_cast<std::ptrdiff_t>(wanted.size())) = 0;
    // Without a fresh checksum the tool would reject the file with a checksum error before it ever
    // decodes the line.
    DNL_schreibe_Pruefsumme(dnl, DNL_rechne_Pruefsumme(dnl));
    const test::CliRun r = test::runCli({"info", "--json", test::writeTemp(dir, "a.DNL", dnl)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o["info_lines"].toArray()[0].toString(), QString::fromUtf8("Grüße €"));
    // A file whose content was changed but whose checksum was rewritten still counts as not
    // original.
    EXPECT_FALSE(o["original"].toBool());
}

TEST(Cli, BinAndSaveWriteWhatTheWorkspaceWrites) {
    QTemporaryDir dir;
    const auto sample = synth::makeSample({.version = 4});
    const QString in = test::writeTemp(dir, "in.DNL", sample.dnl);
    ASSERT_EQ(test::runCli({"bin", in, dir.filePath("out.BIN")}).exitCode, 0);
    EXPECT_EQ(test::readAll(dir.filePath("out.BIN")),
              QByteArray(reinterpret_cast<const char*>(sample.flash.data()), static_cast<qsizetype>(sample.flash.size())));

    // Each mode is run through the CLI and through a Workspace on the same input, and the two
    // outputs must match byte for byte.
    for (const char* mode : {"normal", "day", "swap", "night"}) {
        const QString out = dir.filePath(QString("out-%1.DNL").arg(mode));
        const test::CliRun r = test::runCli({"save", in, out, "--colour-mode", mode});
        ASSERT_EQ(r.exitCode, 0) << mode << r.err.toStdString();
        Workspace ws;
        ASSERT_TRUE(ws.loadBytes(sample.dnl, "x").ok());
        // The mode's position in this list becomes the ColourMode value, so this relies on the
        // enum order being normal, day, swap, night (0 to 3).
        const Bytes rebuilt = ws.rebuilt(static_cast<ColourMode>(QStringList{"normal", "day", "swap", "night"}.indexOf(mode))).dnl;
        EXPECT_EQ(test::readAll(out), QByteArray(reinterpret_cast<const char*>(rebuilt.data()), static_cast<qsizetype>(rebuilt.size())))
            << mode;
    }
}

TEST(Cli, ExitCodesAndMessages) {
    QTemporaryDir dir;
    const auto sample = synth::makeSample({.version = 1});
    Bytes bad = sample.dnl;
    // Flipping one bit leaves the file length and layout intact but makes the stored checksum
    // wrong, so the rejection comes from the checksum test alone.
    bad[100] ^= 1;
    const QString good = test::writeTemp(dir, "good.DNL", sample.dnl);
    const QString broken = test::writeTemp(dir, "bad.DNL", bad);

    const test::CliRun rejected = test::runCli({"info", broken});
    EXPECT_EQ(rejected.exitCode, 1);
    // The word it always gave first, then which check failed and what to try.
    const QStringList lines = QString::fromUtf8(rejected.err).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Prüfsummenfehler!");
    EXPECT_EQ(lines[1].toStdString(), messageText(FlashMessage::ChecksumMismatch));

    // A missing input file is an input failure (1), not a usage error (2).
    const test::CliRun missing = test::runCli({"info", dir.filePath("fehlt.DNL")});
    EXPECT_EQ(missing.exitCode, 1);

    struct Case {
        QStringList args;
    };
    // Exit code 2 is for bad command lines: no command, an unknown command, a missing input, a
    // missing output, an unknown colour mode and an unknown option. Each is checked on its own.
    const QStringList usageCases[] = {{}, {"frobnicate"}, {"info"}, {"bin", good}, {"save", good, "x", "--colour-mode", "purple"},
                                      {"info", good, "--no-such-option"}};
    for (const auto& args : usageCases) EXPECT_EQ(test::runCli(args).exitCode, 2) << args.join(' ').toStdString();

    // "--help" succeeds with exit 0 and writes to stdout, not stderr.
    const test::CliRun help = test::runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("info"));

    // A rejected save writes nothing.
    EXPECT_EQ(test::runCli({"save", broken, dir.filePath("never.DNL")}).exitCode, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("never.DNL")));
}

namespace {

// A sample whose flash image lost its text end marker, rebuilt into a valid DNL file.
Bytes sampleWithoutTextEndMarker(int version) {
    const synth::Sample sample = synth::makeSample({.version = version});
    Bytes flash = sample.flash;
    // The search starts at this version's text table offset, so a matching byte run earlier in the
    // flash cannot be hit instead.
    const auto from = flash.begin() + firmwareVersion(version).textTableOffset;
    const auto marker = std::search(from, flash.end(), kTextEndMarker.begin(), kTextEndMarker.end());
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_NE(marker, flash.end());
    // The marker bytes are overwritten with filler of the same length, so the image size and every
    // other offset stay unchanged.
    std::fill_n(marker, kTextEndMarker.size(), 0x41);
    // withFlash puts the changed flash back into the DNL so the file itself still loads, and only
    // the text table fails.
    return synth::withFlash(sample.dnl, flash);
}

}  // namespace

TEST(Cli, TextsExportAndCount) {
    QTemporaryDir dir;
    const auto sample = synth::makeSample({.version = 5});
    const QString in = test::writeTemp(dir, "in.DNL", sample.dnl);
    const test::CliRun info = test::runCli({"info", "--json", in});
    ASSERT_EQ(info.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(info.out).object()["text_count"].toInt(), static_cast<int>(sample.textEntries.size()));
    // When the text table reads fine, the key "text_error" is absent, not present and empty.
    EXPECT_FALSE(QJsonDocument::fromJson(info.out).object().contains("text_error"));

    const QString out = dir.filePath("texte.TXT");
    const test::CliRun r = test::runCli({"texts", in, out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray file = test::readAll(out);
    // Each exported line ends with CR LF. Splitting on LF leaves an empty element after the last
    // one, which is removed so the count matches the text entries.
    ASSERT_TRUE(file.endsWith("\r\n"));
    QList<QByteArray> lines = file.split('\n');
    lines.removeLast();
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(sample.textEntries.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        ASSERT_TRUE(line.endsWith('\r')) << i;
        const Bytes& entry = sample.textEntries[static_cast<std::size_t>(i)];
        // Visible bytes only, national characters as Windows-1252.
        std::size_t visible = 0;
        // A byte counts as visible if it is 0x20 or above and not 0xFF; for example, the entry
        // {'A','B',0x00,0xFF} gives 2. The exported line, without its CR, must have exactly that
        // many bytes.
        for (auto b : entry) visible += b >= 0x20 && b != 0xFF;
        EXPECT_EQ(static_cast<std::size_t>(line.size() - 1), visible) << i;
        for (char c : line.chopped(1)) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << i;
        // This checks one character mapping: an entry holding the unit's byte 0x91 must appear in
        // the export with byte 0xE4.
        if (std::find(entry.begin(), entry.end(), 0x91) != entry.end()) {
            EXPECT_TRUE(line.contains('\xE4')) << i;
        }
    }
}

TEST(Cli, SetTextStoresLikeTheEditor) {
    QTemporaryDir dir;
    const auto sample = synth::makeSample({.version = 7});
    const QString in = test::writeTemp(dir, "in.DNL", sample.dnl);
    // The first text of at least six visible bytes without control bytes.
    std::size_t k = 0;
    while (netLength(sample.textEntries[k]) < 6 || classifyText(sample.textEntries[k]) != TextWarning::None) ++k;
    // The CLI numbers texts from 1, and k is a 0-based index.
    const QString number = QString::number(k + 1);

    const QString out = dir.filePath("out.DNL");
    // The new text is passed as UTF-8 on the command line; below, the Workspace receives the same
    // text as Windows-1252 bytes, so the CLI must convert before editing.
    const test::CliRun r = test::runCli({"set-text", in, number, out, "--text", QString::fromUtf8("Grüß")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // The same road through the workspace gives the same file.
    Workspace ws;
    ASSERT_TRUE(ws.loadBytes(sample.dnl, "x").ok());
    Result<TextList> texts = ws.BIN_zu_TexteArray();
    ASSERT_TRUE(texts.ok()) << texts.message();
    // OverlongMode::Sperren is what set-text uses when "--overlong" is not given.
    ASSERT_TRUE(Edit_zu_TexteArray(texts.value(), k, "Gr\xFC\xDF", OverlongMode::Sperren).ok());
    ASSERT_TRUE(ws.TexteArray_zu_BIN(texts.value()).ok());
    const Bytes rebuilt = ws.rebuilt(ColourMode::Normal).dnl;
    EXPECT_EQ(test::readAll(out), QByteArray(reinterpret_cast<const char*>(rebuilt.data()), static_cast<qsizetype>(rebuilt.size())));

    Workspace reread;
    ASSERT_TRUE(reread.loadFile(out.toStdString()).ok());
    const Result<TextList> again = reread.BIN_zu_TexteArray();
    ASSERT_TRUE(again.ok()) << again.message();
    const Bytes& stored = again->entry(k);
    // The stored entry keeps its original size, so the shorter new text is padded out to the old
    // room rather than shrinking the table.
    EXPECT_EQ(stored.size(), sample.textEntries[k].size());
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 5), (Bytes{0x47, 0x72, 0x99, 0x8D, 0x00}));
}

TEST(Cli, SetTextRefusesWhatDoesNotFit) {
    QTemporaryDir dir;
    const auto sample = synth::makeSample({.version = 2});
    const QString in = test::writeTemp(dir, "in.DNL", sample.dnl);
    // A text with filler after its terminator, so overlong texts gain space.
    std::size_t k = 0;
    // The search needs a text whose gross room is larger than its net room, because only then can
    // "--overlong" accept more than the normal limit.
    while (grossLength(sample.textEntries[k]) <= netLength(sample.textEntries[k]) ||
           classifyText(sample.textEntries[k]) != TextWarning::None)
        ++k;
    const int net = netLength(sample.textEntries[k]), gross = grossLength(sample.textEntries[k]);
    const QString number = QString::number(k + 1);
    const QString out = dir.filePath("out.DNL");

    struct Case {
        QStringList extra;
        int exitCode;
        const char* message;
    };
    // For each case, the cap is net characters without "--overlong" and gross characters with it.
    // One more than the cap is refused in each mode. The remaining cases fail on characters, not
    // length.
    const Case cases[] = {
        {{"--text", QString(net + 1, 'x')}, 1, "Der Text ist zu lang"},
        {{"--text", QString(gross + 1, 'x'), "--overlong"}, 1, "Der Text ist zu lang"},
        {{"--text", QString::fromUtf8("Pfeil →")}, 1, "gibt es im Windows-Zeichensatz (Windows-1252) nicht"},
        {{"--text", "a\tb"}, 1, "Steuerzeichen"},
        {{"--text", QString::fromUtf8("ÿ")}, 1, "„ÿ“"},
        // Characters the unit would show as another one.
        {{"--text", QString::fromUtf8("5 €")}, 1, "Das Zeichen „€“ kann nicht eingetragen werden: das Navi zeigt es als „á“."},
        {{"--text", QString::fromUtf8("São")}, 1, "Das Zeichen „ã“ kann nicht eingetragen werden: das Navi zeigt es als „O“."},
    };
    for (const auto& c : cases) {
        const test::CliRun r = test::runCli(QStringList{"set-text", in, number, out} + c.extra);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.extra.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // The output must not exist after any refusal. Since out is never created before this
        // loop, one stray write would fail every later case too.
        EXPECT_FALSE(QFile::exists(out));
    }
    // A text that fits only with "--overlong" is refused with a hint naming that option.
    const test::CliRun hint = test::runCli({"set-text", in, number, out, "--text", QString(gross, 'x')});
    EXPECT_TRUE(hint.err.contains("--overlong")) << hint.err.toStdString();

    // Exactly the room the mode allows.
    EXPECT_EQ(test::runCli({"set-text", in, number, out, "--text", QString(net, 'x')}).exitCode, 0);
    EXPECT_EQ(test::runCli({"set-text", in, number, out, "--text", QString(gross, 'x'), "--overlong"}).exitCode, 0);
    Workspace reread;
    ASSERT_TRUE(reread.loadFile(out.toStdString()).ok());
    const Result<TextList> texts = reread.BIN_zu_TexteArray();
    ASSERT_TRUE(texts.ok()) << texts.message();
    EXPECT_EQ(rowText(texts->entry(k)), std::string(static_cast<std::size_t>(gross), 'x'));

    // Text numbers and usage.
    const QString count = QString::number(sample.textEntries.size());
    // Number 0 is parsed but out of range, so it gives exit 1 with a message naming the file's
    // text count.
    const test::CliRun zero = test::runCli({"set-text", in, "0", out, "--text", "x"});
    EXPECT_EQ(zero.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(zero.err).contains("Text Nr. 0 gibt es nicht: die Datei hat " + count + " Texte."));
    // Count plus one, a signed "+0" and a value beyond any integer type all end in exit 1, like 0,
    // and not in a usage error.
    for (const QString& bad : {QString::number(sample.textEntries.size() + 1), QString("+0"), QString("99999999999999999999999")})
        EXPECT_EQ(test::runCli({"set-text", in, bad, out, "--text", "x"}).exitCode, 1) << bad.toStdString();
    // Numbers that are not plain integers ("eins", "1.5"), a missing "--text", a missing output
    // and "texts" without a target are usage errors (2).
    const QStringList usageCases[] = {{"set-text", in, "eins", out, "--text", "x"},
                                      {"set-text", in, "1.5", out, "--text", "x"},
                                      {"set-text", in, number, out},
                                      {"set-text", in, number, "--text", "x"},
                                      {"texts", in}};
    for (const auto& args : usageCases) EXPECT_EQ(test::runCli(args).exitCode, 2) << args.join(' ').toStdString();
}

TEST(Cli, UnreadableTextTable) {
    QTemporaryDir dir;
    // Version 4 is used with its text end marker destroyed, so only the text table is unreadable.
    const QString in = test::writeTemp(dir, "in.DNL", sampleWithoutTextEndMarker(4));
    const test::CliRun info = test::runCli({"info", "--json", in});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(info.out).object();
    EXPECT_TRUE(o.contains("text_count"));
    // "text_count" stays in the JSON but is null, and the reason is given in "text_error". "info"
    // itself still succeeds.
    EXPECT_TRUE(o["text_count"].isNull());
    EXPECT_TRUE(o["text_error"].toString().startsWith(QString::fromUtf8("Die Texte dieser Datei können nicht bearbeitet werden: ")));

    const test::CliRun texts = test::runCli({"texts", in, dir.filePath("t.TXT")});
    EXPECT_EQ(texts.exitCode, 1);
    // "texts" fails with exactly the sentence that "info" puts in "text_error", and it creates no
    // output file.
    EXPECT_EQ(QString::fromUtf8(texts.err).trimmed(), o["text_error"].toString());
    EXPECT_FALSE(QFile::exists(dir.filePath("t.TXT")));
    EXPECT_EQ(test::runCli({"set-text", in, "1", dir.filePath("o.DNL"), "--text", "x"}).exitCode, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("o.DNL")));
}

// Any name the file system holds, also one that is not UTF-8; a file that cannot be written is
// named in a German sentence with the reason.
TEST(Cli, FileNamesAndWriteFailures) {
    QTemporaryDir dir;
    const auto sample = synth::makeSample({.version = 3});
    // The input name holds non-ASCII characters written as UTF-8, and it must work both as input
    // and as output.
    const QString utf8 = test::writeTemp(dir, QString::fromUtf8("Größe Jürgen.DNL"), sample.dnl);
    EXPECT_EQ(test::runCli({"info", utf8}).exitCode, 0);
    const test::CliRun saved = test::runCli({"save", utf8, dir.filePath(QString::fromUtf8("neu ä.DNL"))});
    EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    Workspace ws;
    EXPECT_TRUE(ws.loadFile(dir.filePath(QString::fromUtf8("neu ä.DNL")).toStdString()).ok());

#ifndef Q_OS_WIN
    // Latin-1 bytes, as an old archive leaves them: passed on as they came.
    QProcess shell;
    // A shell is used so the file name can reach the CLI as raw bytes that are not UTF-8. In the
    // shell, $0 is the CLI path, $1 the source file and $2 the directory. The printf octal escapes
    // produce the single bytes, and exec makes the shell's exit code the CLI's.
    shell.start("/bin/sh", {"-c", "cp \"$1\" \"$(printf '%s/Gr\\366\\337e.DNL' \"$2\")\" && "
                                  "exec \"$0\" bin \"$(printf '%s/Gr\\366\\337e.DNL' \"$2\")\" \"$2/aus.BIN\"",
                            QStringLiteral(ZARVELO_CLI_PATH), utf8, dir.path()});
    shell.waitForFinished(60000);
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("aus.BIN")));
#endif

    // The directory "ordner" is used as an output path, so writing to it fails because it is a
    // folder. The missing directory "fehlt" makes writing fail because the parent does not exist.
    QDir(dir.path()).mkdir("ordner");
    const struct {
        QStringList args;
        QString target;
        WorkspaceMessage reason;
    } cases[] = {
        {{"save", utf8, dir.filePath("fehlt/x.DNL")}, dir.filePath("fehlt/x.DNL"), WorkspaceMessage::FileMissing},
        {{"bin", utf8, dir.filePath("ordner")}, dir.filePath("ordner"), WorkspaceMessage::FileIsFolder},
        {{"texts", utf8, dir.filePath("fehlt/t.TXT")}, dir.filePath("fehlt/t.TXT"), WorkspaceMessage::FileMissing},
        {{"export-image", utf8, dir.filePath("ordner")}, dir.filePath("ordner"), WorkspaceMessage::FileIsFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const test::CliRun r = test::runCli(c.args);
        EXPECT_EQ(r.exitCode, 1);
        const std::string path = c.target.toStdString();
        // stderr must hold exactly one sentence: the FileNotWritten message with the target path
        // and the reason nested inside it.
        EXPECT_EQ(QString::fromUtf8(r.err).trimmed().toStdString(), messageText(WorkspaceMessage::FileNotWritten, path, Message(c.reason)));
    }
    // A failed write to the folder must not leave any file inside it.
    EXPECT_EQ(QDir(dir.filePath("ordner")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}
