// Texts out and back in through zarvelo-cli: texts, texts --table and import-texts.
#include "workspace/workspace.hpp"
#include "cli_runner.hpp"
#include "synthetic_firmware.hpp"
#include "message_text.hpp"
#include "texts/charset.hpp"
#include "texts/messages.hpp"
#include "texts/text_table.hpp"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarvelo;

namespace {

QByteArray fileBytes(const QString& path) { return test::readAll(path); }

// The exported lines without their CR LF.
QList<QByteArray> exportedLines(const QString& path) {
    // This assumes every line ends in CR LF, as the exporter writes it. The empty piece after the
    // last LF is dropped and each CR is chopped, so a file without a final line end would lose its
    // last line here.
    QList<QByteArray> lines = fileBytes(path).split('\n');
    lines.removeLast();
    for (QByteArray& line : lines) line.chop(1);
    return lines;
}

QByteArray joined(const QList<QByteArray>& lines, const char* end) {
    QByteArray out;
    // The line end is appended after every line, the last one included; the callers chop it where
    // a file without a final line end is wanted.
    for (const QByteArray& line : lines) out += line + end;
    return out;
}

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    return test::writeTemp(dir, name, Bytes(bytes.begin(), bytes.end()));
}

QByteArray ansi(const char* utf8) {
    const std::optional<std::u32string> text = fromUtf8(utf8);
    QByteArray out;
    // Each UTF-8 character is mapped to its Windows-1252 byte. Both optionals are dereferenced
    // unchecked, so only texts in which every character exists in Windows-1252 may be passed; for
    // example, "Öl" gives two bytes.
    for (const char32_t c : *text) out.append(static_cast<char>(*unicodeToAnsi(c)));
    return out;
}

// Texts of the sample with at least `net` characters and no control bytes, from `from` on.
std::size_t plainText(const synth::Sample& sample, std::size_t from, int net) {
    std::size_t k = from;
    while (netLength(sample.textEntries[k]) < net || classifyText(sample.textEntries[k]) != TextWarning::None) ++k;
    return k;
}

class CliTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sample = synth::makeSample({.version = 5});
        in = test::writeTemp(dir, "in.DNL", sample.dnl);
        txt = dir.filePath("texte.TXT");
        const test::CliRun r = test::runCli({"texts", in, txt, "--table", dir.filePath("texte.TSV")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        lines = exportedLines(txt);
        ASSERT_EQ(lines.size(), static_cast<qsizetype>(sample.textEntries.size()));
    }
    test::CliRun import(const QString& file, const QString& out, const QStringList& extra = {}) {
        // The import takes its arguments in the order input DNL, text file, output DNL, followed
        // by any options.
        return test::runCli(QStringList{"import-texts", in, file, out} + extra);
    }

    QTemporaryDir dir;
    synth::Sample sample;
    QString in, txt;
    QList<QByteArray> lines;
};

}  // namespace

TEST_F(CliTextsTest, UntouchedFilesGiveTheSavedFileByteForByte) {
    // Texts with control bytes are among them; they must come back untouched.
    ASSERT_TRUE(std::any_of(sample.textEntries.begin(), sample.textEntries.end(),
                            [](const Bytes& e) { return classifyText(e) == TextWarning::ControlCharacters; }));
    const QString saved = dir.filePath("saved.DNL");
    ASSERT_EQ(test::runCli({"save", in, saved}).exitCode, 0);
    for (const QString& file : {txt, dir.filePath("texte.TSV")}) {
        const QString out = dir.filePath("out.DNL");
        const test::CliRun r = import(file, out);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Lines that equal the current texts do not count as taken, so an untouched file reports 0
        // and writes the same bytes as a plain save, control bytes included.
        EXPECT_EQ(r.out.trimmed(), QByteArray("0 Texte übernommen, 0 abgelehnt."));
        EXPECT_EQ(fileBytes(out), fileBytes(saved)) << file.toStdString();
        QFile::remove(out);
    }

    // The table: header, number, room without and with overlong texts, the row in UTF-8.
    const QList<QByteArray> table = exportedLines(dir.filePath("texte.TSV"));
    // The table has one row more than the list, for its header.
    ASSERT_EQ(table.size(), lines.size() + 1);
    EXPECT_EQ(table[0], QByteArray("Nr.\tZeichen ohne Überlänge\tZeichen mit Überlänge\tText"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Bytes& e = sample.textEntries[static_cast<std::size_t>(i)];
        const QByteArray expected = QByteArray::number(i + 1) + '\t' + QByteArray::number(netLength(e)) + '\t' +
                                    QByteArray::number(grossLength(e)) + '\t' +
                                    QByteArray::fromStdString(ansiToUtf8(lines[i].toStdString()));
        ASSERT_EQ(table[i + 1], expected) << i;
    }
}

TEST_F(CliTextsTest, ThreeChangedLinesEqualThreeSetTextCallsInEveryEncoding) {
    const std::size_t a = plainText(sample, 0, 4), b = plainText(sample, a + 1, 4), c = plainText(sample, b + 1, 4);
    const std::pair<std::size_t, const char*> changes[] = {{a, "Öl"}, {b, "Weg"}, {c, "Grüß"}};

    // set-text three times in a row.
    QString previous = in;
    for (const auto& [k, text] : changes) {
        const QString next = dir.filePath(QStringLiteral("set%1.DNL").arg(k));
        const test::CliRun r = test::runCli({"set-text", previous, QString::number(k + 1), next, "--text", QString::fromUtf8(text)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        previous = next;
    }
    const QByteArray expected = fileBytes(previous);

    QList<QByteArray> utf8 = lines, windows = lines;
    // The UTF-8 variant converts every exported line, not only the changed ones, so unchanged
    // texts must also decode back to their original bytes.
    for (qsizetype i = 0; i < lines.size(); ++i) utf8[i] = QByteArray::fromStdString(ansiToUtf8(lines[i].toStdString()));
    for (const auto& [k, text] : changes) {
        utf8[static_cast<qsizetype>(k)] = text;
        windows[static_cast<qsizetype>(k)] = ansi(text);
    }
    // The four files differ only in encoding, byte order mark, line ends and final line end. Each
    // must import to the file produced by the three set-text calls.
    const std::pair<const char*, QByteArray> files[] = {
        {"UTF-8, LF", joined(utf8, "\n")},
        {"UTF-8, CR LF, byte order mark", "\xEF\xBB\xBF" + joined(utf8, "\r\n")},
        {"Windows-1252, CR LF", joined(windows, "\r\n")},
        {"Windows-1252, LF, no last line end", joined(windows, "\n").chopped(1)},
    };
    for (const auto& [name, bytes] : files) {
        const QString out = dir.filePath("out.DNL");
        const test::CliRun r = import(write(dir, "neu.TXT", bytes), out);
        ASSERT_EQ(r.exitCode, 0) << name << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed(), QByteArray("3 Texte übernommen, 0 abgelehnt.")) << name;
        EXPECT_EQ(fileBytes(out), expected) << name;
        QFile::remove(out);
    }
}

TEST_F(CliTextsTest, RefusedTextsAreReportedAndWithoutPartialNothingIsWritten) {
    const std::size_t good = plainText(sample, 0, 3), tooLong = plainText(sample, good + 1, 3),
                      badChar = plainText(sample, tooLong + 1, 3);
    const int net = netLength(sample.textEntries[tooLong]), gross = grossLength(sample.textEntries[tooLong]);
    QList<QByteArray> changed = lines;
    changed[static_cast<qsizetype>(good)] = "Neu";
    // The line is given two characters more than the gross room, so it is refused even with
    // "--overlong". Without it, the message measures it against net: with net 5 and gross 8, the
    // line has 10 characters, and the message says it is 5 too long with room for at most 5.
    changed[static_cast<qsizetype>(tooLong)] = QByteArray(gross + 2, 'x');
    changed[static_cast<qsizetype>(badChar)] = "5 \x80";  // "€" in Windows-1252
    const QByteArray tooLongLine = "Text Nr. " + QByteArray::number(static_cast<int>(tooLong) + 1) + ": Der Text ist um " +
                                   QByteArray::number(gross + 2 - net) + " Zeichen zu lang: " +
                                   QByteArray::number(gross + 2) + " Zeichen, Platz für höchstens " +
                                   QByteArray::number(net);
    const QByteArray badCharLine = "Text Nr. " + QByteArray::number(static_cast<int>(badChar) + 1) +
                                   ": An Stelle 3: Das Zeichen „€“ kann nicht eingetragen werden: das Navi zeigt es als „á“.";
    const QString file = write(dir, "neu.TXT", joined(changed, "\r\n"));
    const QString out = dir.filePath("out.DNL");

    // Each refusal alone: all or nothing.
    for (const auto& [k, line] : {std::pair{tooLong, tooLongLine}, std::pair{badChar, badCharLine}}) {
        QList<QByteArray> one = lines;
        one[static_cast<qsizetype>(good)] = "Neu";
        one[static_cast<qsizetype>(k)] = changed[static_cast<qsizetype>(k)];
        const QString onePath = write(dir, "eins.TXT", joined(one, "\r\n"));
        const test::CliRun r = import(onePath, out);
        EXPECT_EQ(r.exitCode, 1);
        // Each line names the file.
        EXPECT_TRUE(r.err.startsWith(QFile::encodeName(onePath) + ": " + line)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("Nichts geschrieben: 1 Text passt nicht.")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(QFile::exists(out));
    }
    // A line less is refused naming both numbers, with --partial as well.
    const QString count = QString::number(lines.size());
    for (const QStringList& extra : {QStringList{}, QStringList{"--partial"}}) {
        // The line count is checked before any text, and "--partial" does not get past it.
        const test::CliRun r = import(write(dir, "kurz.TXT", joined(lines.mid(1), "\r\n")), out, extra);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("Die Textdatei hat %1 Zeilen, die geladene Datei hat %2 Texte")
                                                          .arg(lines.size() - 1)
                                                          .arg(count)))
            << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }

    // With --partial: the fitting text is stored, the report names the rest, the count last.
    const test::CliRun partial = import(file, out, {"--partial"});
    ASSERT_EQ(partial.exitCode, 0) << partial.err.toStdString();
    QList<QByteArray> report = partial.out.trimmed().split('\n');
    ASSERT_EQ(report.size(), 3);
    EXPECT_TRUE(report[0].startsWith(QFile::encodeName(file) + ": " + tooLongLine));
    EXPECT_EQ(report[1], QFile::encodeName(file) + ": " + badCharLine);
    EXPECT_EQ(report[2], QByteArray("1 Text übernommen, 2 abgelehnt."));
    const QString setText = dir.filePath("set.DNL");
    // The partial result must equal a set-text of the fitting text alone, so nothing of the
    // refused lines reaches the file.
    ASSERT_EQ(test::runCli({"set-text", in, QString::number(good + 1), setText, "--text", "Neu"}).exitCode, 0);
    EXPECT_EQ(fileBytes(out), fileBytes(setText));

    // --overlong gives a text the filler, as set-text --overlong does.
    QList<QByteArray> overlong = lines;
    // Exactly gross characters fit only with "--overlong", as with set-text.
    overlong[static_cast<qsizetype>(tooLong)] = QByteArray(gross, 'x');
    QFile::remove(out);
    EXPECT_EQ(import(write(dir, "lang.TXT", joined(overlong, "\r\n")), out).exitCode, 1);
    ASSERT_EQ(import(write(dir, "lang.TXT", joined(overlong, "\r\n")), out, {"--overlong"}).exitCode, 0);
    ASSERT_EQ(test::runCli({"set-text", in, QString::number(tooLong + 1), setText, "--text", QString(gross, 'x'), "--overlong"})
                  .exitCode,
              0);
    EXPECT_EQ(fileBytes(out), fileBytes(setText));
}

TEST_F(CliTextsTest, BadFilesChangeNothing) {
    const QString out = dir.filePath("out.DNL");
    QByteArray withNul = joined(lines, "\r\n");
    withNul.insert(withNul.indexOf('\n') + 2, '\0');
    const std::pair<QByteArray, const char*> cases[] = {
        {QByteArray(), "Die Textdatei ist leer."},
        {QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "Die Datei ist keine Textdatei"},
        {withNul, "Die Datei ist keine Textdatei: Zeile 2 enthält ein Nullbyte."},
        {QByteArray(1024 * 1024 + 1, 'a'), "Die Textdatei ist größer als 1 MiB"},
        {joined(lines, "\r\n") + "\r\n", "Zeilen, die geladene Datei hat"},
    };
    for (const auto& [bytes, message] : cases) {
        // Every case runs with "--partial", so these refusals of the whole file cannot be turned
        // into partial imports.
        const test::CliRun r = import(write(dir, "x.TXT", bytes), out, {"--partial"});
        EXPECT_EQ(r.exitCode, 1) << message;
        EXPECT_TRUE(r.err.contains(message)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
    EXPECT_EQ(import(dir.filePath("fehlt.TXT"), out).exitCode, 1);
    EXPECT_FALSE(QFile::exists(out));

    // Usage.
    for (const QStringList& args : {QStringList{"import-texts", in, txt}, QStringList{"texts", in},
                                    QStringList{"import-texts", in, txt, out, "extra"}})
        EXPECT_EQ(test::runCli(args).exitCode, 2) << args.join(' ').toStdString();
    // The table alone, without the plain list.
    const QString onlyTable = dir.filePath("nur.TSV");
    // "--table" may stand alone, without the plain list path.
    EXPECT_EQ(test::runCli({"texts", in, "--table", onlyTable}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(onlyTable));
}

// A translator's UTF-8 file with one line saved as Windows-1252: refused naming the file, the
// line and its bytes, and the DNL file, written over in place, stays as it was.
TEST_F(CliTextsTest, AStrayByteFileIsRefusedUnlessWindows1252IsChosen) {
    const std::size_t umlaut = plainText(sample, 0, 4), stray = plainText(sample, umlaut + 1, 4);
    QList<QByteArray> utf8 = lines;
    for (qsizetype i = 0; i < lines.size(); ++i) utf8[i] = QByteArray::fromStdString(ansiToUtf8(lines[i].toStdString()));
    utf8[static_cast<qsizetype>(umlaut)] = "Öl";
    // Only this line holds Windows-1252 bytes in an otherwise UTF-8 file. The expected refusal
    // names its number (stray + 1) and the two bytes the ansi conversion wrote there.
    utf8[static_cast<qsizetype>(stray)] = ansi("Grüß");
    const QString file = write(dir, "stray.TXT", joined(utf8, "\n"));
    // The target is both input and output, so a refusal must leave the file as it was, which the
    // saved copy checks.
    const QString target = test::writeTemp(dir, "target.DNL", sample.dnl);
    const QByteArray before = fileBytes(target);

    // Neither "--partial" nor "--overlong" nor an explicit "--encoding utf-8" gets past the stray
    // bytes, and each run gives the same single message.
    for (const QStringList& extra : {QStringList{}, QStringList{"--partial", "--overlong"}, QStringList{"--encoding", "utf-8"}}) {
        SCOPED_TRACE(extra.join(' ').toStdString());
        const test::CliRun r = test::runCli(QStringList{"import-texts", target, file, target} + extra);
        EXPECT_EQ(r.exitCode, 1);
        const Message refusal(TextMessage::InTextFile, QFile::encodeName(file).toStdString(),
                              Message(TextMessage::NotUtf8Throughout, 2,
                                      Message(TextMessage::StrayBytesInLine, stray + 1,
                                              Message(TextMessage::ListBytes, Message(TextMessage::StrayByte, 0xFC),
                                                      Message(TextMessage::StrayByte, 0xDF)))));
        EXPECT_EQ(r.err.trimmed(), QByteArray::fromStdString(messageText(refusal)));
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(fileBytes(target), before);
    }
    // An unknown encoding name is a usage error (2), and it also leaves the target untouched.
    EXPECT_EQ(test::runCli({"import-texts", target, file, target, "--encoding", "latin9"}).exitCode, 2);
    EXPECT_EQ(fileBytes(target), before);

    // Chosen for the whole file, "Grüß" is stored as typed ("Öl" is then two characters, which
    // --partial leaves to the report if the unit cannot show them).
    const test::CliRun chosen =
        test::runCli({"import-texts", target, file, target, "--encoding", "windows-1252", "--partial"});
    ASSERT_EQ(chosen.exitCode, 0) << chosen.err.toStdString();
    Workspace ws;
    // The target path is turned into local file name bytes before it is handed to loadFile as a
    // std::string.
    ASSERT_TRUE(ws.loadFile(QFile::encodeName(target).toStdString()).ok());
    const Result<TextList> texts = ws.BIN_zu_TexteArray();
    ASSERT_TRUE(texts.ok()) << texts.message();
    EXPECT_EQ(rowText(texts->entry(stray)), ansi("Grüß").toStdString());
}
