// zarvelo-cli: the workspace and core for scripts and batch use, without a display.
// Exit status: 0 success, 1 rejected input (message on stderr), 2 usage error.
// German or English: --lang, else the locale.

#include "cli/messages.hpp"
#include "photo/photo_file.hpp"
#include "photo/rgb_qimage.hpp"
#include "workspace/file_io.hpp"
#include "workspace/messages.hpp"
#include "workspace/picture_file.hpp"
#include "workspace/start_image_handover.hpp"
#include "workspace/text_file.hpp"
#include "workspace/workspace.hpp"
#include "flash/dnl_file.hpp"
#include "flash/firmware_versions.hpp"
#include "flash/messages.hpp"
#include "graphics/messages.hpp"
#include "graphics/photo_fit_session.hpp"
#include "graphics/photo_road.hpp"
#include "graphics/rgb_image.hpp"
#include "texts/charset.hpp"
#include "texts/messages.hpp"
#include "texts/text_session.hpp"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>
#include <QTranslator>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

using namespace zarvelo;

namespace {

// Each command handler returns one of these three codes, and main passes it on as the exit status:
// fail() gives kRejected and usage() gives kUsage.
constexpr int kOk = 0, kRejected = 1, kUsage = 2;

// One stream over stderr, created on first use and shared by every message. Lines ended with
// Qt::endl are flushed at once; lines ended with "\n" wait for the next flush.
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

// Passes the length explicitly, so the whole std::string is decoded as UTF-8, embedded NUL bytes
// included.
QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Prints the message as one line on stderr and returns kRejected. Callers can return it directly
// or store it in an int status out-parameter.
int fail(const std::string& message) {
    err() << QString::fromStdString(message) << Qt::endl;
    return kRejected;
}

// A sentence of the tool's own, in the language of the moment.
template <typename... Args>
QString say(CliMessage id, Args&&... args) {
    // Builds the Message from the id and forwarded arguments and renders it at call time. Its
    // std::string text is turned into a QString as UTF-8.
    return QString::fromStdString(Message(id, std::forward<Args>(args)...).text());
}

// Prints the message, then the SeeHelp hint, each on its own line on stderr, and returns kUsage
// (2).
int usage(const QString& message) {
    err() << message << Qt::endl << say(CliMessage::SeeHelp) << Qt::endl;
    return kUsage;
}

// Shorthand for a usage message that needs no arguments.
int usage(CliMessage id) { return usage(say(id)); }

// The command line as the system gave it, by its decoded form: a file name that is not
// text in the locale's encoding decodes lossily, and only its bytes open the file.
std::map<QString, QByteArray>& rawArguments() {
    // Filled once in main from argv, keyed by QString::fromLocal8Bit of each argument. If two
    // arguments decode to the same text, emplace keeps the first one's bytes.
    static std::map<QString, QByteArray> raw;
    return raw;
}

// A path as the file layer takes it: UTF-8 on Windows, the system's own bytes elsewhere.
std::string filePath(const QString& path) {
#ifdef Q_OS_WIN
    // On Windows the path text is converted directly to a UTF-8 std::string.
    return path.toStdString();
#else
    // A path that appears as a whole argument gets back its original bytes. Anything else goes
    // through QFile::encodeName. For example, `--image=a.bmp` is stored as the whole argument, so
    // the value "a.bmp" is not found in the map and is encoded.
    if (const auto it = rawArguments().find(path); it != rawArguments().end()) return it->second.toStdString();
    return QFile::encodeName(path).toStdString();
#endif
}

// A file that was not written, named in a German sentence with the file layer's reason.
// Failures that are sentences of their own (the check of a written DNL file) stay as they are.
int writeFailed(const std::string& path, const Status& status) {
    // Only a FileFailure with exactly two arguments is rephrased: this call's path goes into
    // FileNotWritten together with the failure's second argument. Every other status is printed as
    // its own message.
    if (const Message* why = status.what(); why && why->is(WorkspaceMessage::FileFailure) && why->args().size() == 2)
        return fail(Message(WorkspaceMessage::FileNotWritten, path, why->args()[1]).text());
    return fail(status.message());
}

// Handed to the command handler. The parser is main's and outlives the call; args no longer holds
// the command name.
struct Context {
    QCommandLineParser& parser;
    QStringList args;  // positional arguments after the command
};

// On failure it stores fail()'s code in status and returns false, so callers just return status. A
// corrected marker is only reported on stderr; the load still counts as a success.
bool load(Workspace& ws, const QString& path, int& status) {
    const Status loaded = ws.loadFile(filePath(path));
    if (!loaded.ok()) {
        status = fail(loaded.message());
        return false;
    }
    if (ws.markerCorrected()) err() << QString::fromStdString(Message(FlashMessage::MarkerCorrected).text()) << Qt::endl;
    return true;
}

// Expects exactly one argument, the DNL file. The JSON object is built first in every case; the
// text output reads the version name back out of it.
int cmdInfo(Context& c) {
    if (c.args.size() != 1) return usage(CliMessage::InfoArguments);
    Workspace ws;
    int status = kOk;
    if (!load(ws, c.args[0], status)) return status;
    const auto& v = firmwareVersion(ws.versionIndex());
    QJsonObject o;
    o["version_index"] = ws.versionIndex();
    o["version_name"] = QString::fromLatin1(v.name.data(), static_cast<qsizetype>(v.name.size()));
    o["dsp_logo_supported"] = ws.dspLogoSupported();
    o["vw_overlays"] = ws.vwOverlays();
    o["flash_size"] = static_cast<qint64>(ws.flash().size());
    o["dnl_checksum"] = DNL_lese_Pruefsumme(ws.dnl());
    o["original"] = DNL_CheckOriginal(ws.dnl(), ws.versionIndex());
    // The info lines are converted from ANSI to UTF-8 once. The same array is used for the JSON
    // field and for the indented text lines.
    QJsonArray lines;
    for (const auto& line : ws.infoLines()) lines.append(fromUtf8(ansiToUtf8(line)));
    o["info_lines"] = lines;
    o["marker_corrected"] = ws.markerCorrected();
    // A table the text editor cannot open gives null and the reason.
    const Result<TextList> texts = ws.BIN_zu_TexteArray();
    // If the text table cannot be opened, the load does not fail: text_count becomes null, the
    // reason goes into text_error, and the text output prints the reason in place of a count.
    o["text_count"] = texts ? QJsonValue(texts->textCount()) : QJsonValue();
    if (!texts) o["text_error"] = QString::fromStdString(texts.message());
    o["start_image_offset"] = static_cast<qint64>(ws.startImageOffset());
    o["image_data_size"] = static_cast<qint64>(ws.imageDataSize());
    o["start_image_colours"] = ws.startImageColourCount();
    // Null whenever the file has no DSP logo support. Otherwise this is the size of the
    // workspace's DSP index list.
    o["dsp_logo_colours"] = ws.dspLogoSupported() ? QJsonValue(static_cast<qint64>(ws.dspIndexList().size())) : QJsonValue();
    const GridState grid = ws.gridState();
    // Three outcomes: null when the grid is Absent, otherwise "active" or "inactive".
    o["grid"] = grid == GridState::Absent ? QJsonValue() : QJsonValue(grid == GridState::Active ? "active" : "inactive");
    const DayNightDiff dayNight = ws.Check_TagNachtDiff();
    // Identical and Differs get their own words; any other DayNightDiff value is written as
    // "none".
    o["day_night"] = dayNight == DayNightDiff::Identical ? "identical" : dayNight == DayNightDiff::Differs ? "differs" : "none";
    o["available_entries"] = ws.availableCount();
    QTextStream out(stdout);
    // With --json only the indented JSON is printed, and the text form below is skipped.
    if (c.parser.isSet("json")) {
        out << QJsonDocument(o).toJson(QJsonDocument::Indented);
        return kOk;
    }
    const auto yesNo = [](bool yes) { return Message(yes ? CliMessage::Yes : CliMessage::No); };
    out << say(CliMessage::InfoVersion, ws.versionIndex(), o["version_name"].toString().toStdString()) << "\n"
        << say(CliMessage::InfoDspLogo, yesNo(ws.dspLogoSupported())) << "\n"
        << say(CliMessage::InfoVwOverlays, yesNo(ws.vwOverlays())) << "\n"
        << say(CliMessage::InfoFlashSize, ws.flash().size()) << "\n"
        << say(CliMessage::InfoChecksum, DNL_lese_Pruefsumme(ws.dnl())) << "\n"
        << say(CliMessage::InfoTexts, texts ? std::to_string(texts->textCount()) : texts.message()) << "\n";
    for (const auto& line : lines) out << "  " << line.toString() << "\n";
    out << say(ws.startImageHeaderFound() ? CliMessage::InfoStartImage : CliMessage::InfoStartImageNoHeader,
               ws.startImageOffset(), ws.imageDataSize(), ws.startImageColourCount())
        << "\n";
    if (ws.dspLogoSupported()) out << say(CliMessage::InfoDspLogoColours, ws.dspIndexList().size()) << "\n";
    if (grid != GridState::Absent)
        out << say(CliMessage::InfoGrid, Message(grid == GridState::Active ? CliMessage::GridActive : CliMessage::GridInactive))
            << "\n";
    const CliMessage dayNightWords = dayNight == DayNightDiff::Identical ? CliMessage::DayNightIdentical
                                     : dayNight == DayNightDiff::Differs ? CliMessage::DayNightDiffers
                                                                         : CliMessage::DayNightUnusedOnly;
    out << say(CliMessage::InfoDayNight, Message(dayNightWords)) << "\n"
        << say(CliMessage::InfoFreeEntries, ws.availableCount()) << "\n";
    return kOk;
}

// Two arguments: the DNL file to load and the output path that saveBin writes.
int cmdBin(Context& c) {
    if (c.args.size() != 2) return usage(CliMessage::BinArguments);
    Workspace ws;
    int status = kOk;
    if (!load(ws, c.args[0], status)) return status;
    const std::string out = filePath(c.args[1]);
    const Status saved = ws.saveBin(out);
    return saved.ok() ? kOk : writeFailed(out, saved);
}

// Two arguments: input DNL and output DNL. Both option values are checked before the file is
// loaded, so a bad --colour-mode or --grid exits with 2 without reading anything.
int cmdSave(Context& c) {
    if (c.args.size() != 2) return usage(CliMessage::SaveArguments);
    static const std::map<QString, ColourMode> kModes = {{"normal", ColourMode::Normal},
                                                         {"day", ColourMode::AlwaysDay},
                                                         {"swap", ColourMode::Swap},
                                                         {"night", ColourMode::AlwaysNight}};
    // Without --colour-mode the file is saved in Normal mode.
    ColourMode mode = ColourMode::Normal;
    if (c.parser.isSet("colour-mode")) {
        const auto it = kModes.find(c.parser.value("colour-mode"));
        if (it == kModes.end()) return usage(CliMessage::ColourModeValues);
        mode = it->second;
    }
    QString grid;
    if (c.parser.isSet("grid")) {
        grid = c.parser.value("grid");
        if (grid != "on" && grid != "off") return usage(CliMessage::GridValues);
    }
    Workspace ws;
    int status = kOk;
    if (!load(ws, c.args[0], status)) return status;
    // The grid is switched before the day/night fix and the save; an empty string leaves the grid
    // as loaded.
    if (!grid.isEmpty()) {
        if (const Status switched = ws.BIN_Gitter(grid == "on"); !switched.ok()) return fail(switched.message());
    }
    if (c.parser.isSet("fix-day-night")) {
        // From the day view, as after a load.
        if (const Status fixed = ws.P_FixTagNachtClick(true); !fixed.ok()) return fail(fixed.message());
    }
    // Each step above stops at its first failed Status, so nothing is saved after a failed switch
    // or fix.
    const std::string out = filePath(c.args[1]);
    const Status saved = ws.saveDnl(out, mode);
    return saved.ok() ? kOk : writeFailed(out, saved);
}

// The text editor's session over the loaded file's texts.
std::optional<TextSession> openTexts(const QString& path, Workspace& ws, int& status) {
    if (!load(ws, path, status)) return std::nullopt;
    Result<TextList> texts = ws.BIN_zu_TexteArray();
    if (!texts) {
        status = fail(texts.message());
        return std::nullopt;
    }
    return TextSession(std::move(texts).value());
}

// Either DNL plus text output, or with --table the DNL alone. When both outputs are asked for, the
// text file is written first, and if that fails the table is not written.
int cmdTexts(Context& c) {
    const bool table = c.parser.isSet("table");
    if (c.args.size() != 2 && !(table && c.args.size() == 1))
        return usage(CliMessage::TextsArguments);
    Workspace ws;
    int status = kOk;
    const std::optional<TextSession> session = openTexts(c.args[0], ws, status);
    if (!session) return status;
    if (c.args.size() == 2) {
        const std::string out = filePath(c.args[1]);
        const Status written = writeFileAtomically(out, session->exportText());
        if (!written.ok()) return writeFailed(out, written);
    }
    if (table) {
        const std::string out = filePath(c.parser.value("table"));
        const Status written = writeFileAtomically(out, session->exportTable());
        if (!written.ok()) return writeFailed(out, written);
    }
    return kOk;
}

// Three arguments: input DNL, the 1-based text number, and output DNL. --text is required.
int cmdSetText(Context& c) {
    if (c.args.size() != 3)
        return usage(CliMessage::SetTextArguments);
    if (!c.parser.isSet("text")) return usage(CliMessage::SetTextNeedsText);
    // Digits that overflow are still a number, just one no file has.
    static const QRegularExpression kDigits("^[+-]?[0-9]+$");
    // Only an optional sign followed by digits is accepted; "3a" or "" is a usage error with exit
    // 2.
    if (!kDigits.match(c.args[1]).hasMatch()) return usage(say(CliMessage::TextNumberNotANumber, c.args[1].toStdString()));
    bool fits = false;
    qlonglong number = c.args[1].toLongLong(&fits);
    // A number too large for qlonglong becomes -1, so the range check below rejects it as a
    // missing text (exit 1), not as a usage error. For example, "99999999999999999999" gives -1.
    if (!fits) number = -1;
    const std::u32string typed = c.parser.value("text").toStdU32String();
    // --overlong switches from Sperren to Erlauben. That mode is used for both storing and the
    // hint below.
    const OverlongMode mode = c.parser.isSet("overlong") ? OverlongMode::Erlauben : OverlongMode::Sperren;

    Workspace ws;
    int status = kOk;
    std::optional<TextSession> session = openTexts(c.args[0], ws, status);
    if (!session) return status;
    // Numbers below 1 are rejected too. For example, "0" and "-2" both give NoSuchTextInFile with
    // the file's text count; "+3" passes and becomes position 2.
    if (number < 1 || static_cast<std::size_t>(number) > session->textCount())
        return fail(Message(TextMessage::NoSuchTextInFile, c.args[1].toStdString(), session->textCount()).text());
    const auto position = static_cast<std::size_t>(number - 1);
    const Status stored = session->storeTyped(position, typed, mode);
    if (!stored) {
        std::string message = stored.message();
        const Bytes& entry = session->entry(position);
        // The hint only appears when the default mode refused a text that Erlauben would take. If
        // a text has limit 20 under Sperren and 24 under Erlauben, 22 typed code points get a hint
        // naming 24, while 30 do not.
        const auto overlong = static_cast<std::size_t>(storeLimit(entry, OverlongMode::Erlauben));
        if (mode == OverlongMode::Sperren && typed.size() > static_cast<std::size_t>(storeLimit(entry, mode)) &&
            typed.size() <= overlong)
            message += " " + Message(CliMessage::OverlongHint, overlong).text();
        return fail(message);
    }
    // The edited list goes back into the workspace before the save; the output is always written
    // in Normal colour mode.
    const Status written = ws.TexteArray_zu_BIN(session->list());
    if (!written) return fail(written.message());
    const std::string out = filePath(c.args[2]);
    const Status saved = ws.saveDnl(out, ColourMode::Normal);
    return saved.ok() ? kOk : writeFailed(out, saved);
}

// A translator's file back in: every changed line stored as the text editor stores a typed
// text. All or nothing unless --partial.
int cmdImportTexts(Context& c) {
    // Three arguments: input DNL, the translator's text file, and output DNL.
    if (c.args.size() != 3)
        return usage(CliMessage::ImportTextsArguments);
    const OverlongMode mode = c.parser.isSet("overlong") ? OverlongMode::Erlauben : OverlongMode::Sperren;
    const bool partial = c.parser.isSet("partial");
    TextFileEncodingChoice encoding = TextFileEncodingChoice::Automatic;
    if (c.parser.isSet("encoding")) {
        // The encoding name is matched case-insensitively. "auto" or no option means Automatic;
        // any other unknown name is a usage error before the file is loaded.
        const QString chosen = c.parser.value("encoding").toLower();
        if (chosen == "windows-1252" || chosen == "cp1252") encoding = TextFileEncodingChoice::Windows1252;
        else if (chosen == "utf-8" || chosen == "utf8") encoding = TextFileEncodingChoice::Utf8;
        else if (chosen != "auto") return usage(CliMessage::UnknownEncoding);
    }
    Workspace ws;
    int status = kOk;
    std::optional<TextSession> session = openTexts(c.args[0], ws, status);
    if (!session) return status;
    const Result<TextImport> read = importTextFile(*session, filePath(c.args[1]), mode, encoding);
    if (!read) return fail(read.message());
    const TextImport& imported = read.value();

    const bool refused = !imported.refused.empty();
    QTextStream out(stdout);
    // Refusals that stop the run go to stderr. With --partial, or when nothing was refused, the
    // report goes to stdout.
    QTextStream& report = refused && !partial ? err() : out;
    for (const RefusedText& text : imported.refused) report << fromUtf8(imported.refusalLine(text)) << "\n";
    if (imported.note) report << fromUtf8(imported.note->text()) << "\n";
    // Without --partial, a single refused line means no output file is written and the exit status
    // is 1.
    if (refused && !partial) {
        report << say(CliMessage::NothingWritten, imported.refused.size()) << Qt::endl;
        return kRejected;
    }
    // The session as the import left it is written back, which with --partial means without the
    // refused lines.
    const Status written = ws.TexteArray_zu_BIN(session->list());
    if (!written) return fail(written.message());
    const std::string target = filePath(c.args[2]);
    const Status saved = ws.saveDnl(target, ColourMode::Normal);
    if (!saved.ok()) return writeFailed(target, saved);
    // The import summary is printed only after the output file was saved.
    out << fromUtf8(imported.summary()) << Qt::endl;
    return kOk;
}

// Writes a picture as a 24-bit BMP file, completely or not at all.
int writeBmp(const RgbImage& picture, const QString& path) {
    // Returns kOk on success. A failed write goes through writeFailed so the message names the
    // path.
    const std::string out = filePath(path);
    const Status written = writeBmpFile(out, picture);
    return written.ok() ? kOk : writeFailed(out, written);
}

// The previews as the main page shows them with all colours, without overlays.
int exportPreview(Context& c, bool logo) {
    // Two arguments: the DNL file and the BMP output. A logo export from a file without DSP logo
    // support exits with 1.
    if (c.args.size() != 2)
        return usage(logo ? CliMessage::ExportLogoArguments : CliMessage::ExportImageArguments);
    Workspace ws;
    int status = kOk;
    if (!load(ws, c.args[0], status)) return status;
    if (logo && !ws.dspLogoSupported()) return fail(Message(CliMessage::NoDspLogo).text());
    // The day preview is the default; --night picks the night one.
    const bool day = !c.parser.isSet("night");
    return writeBmp(logo ? ws.dspLogoPreview(day) : ws.startImagePreview(day), c.args[1]);
}

// Thin wrappers so the command table holds one function per command.
int cmdExportImage(Context& c) { return exportPreview(c, false); }
int cmdExportLogo(Context& c) { return exportPreview(c, true); }

// A picture file as the editor's open dialog loads it.
bool readPicture(const QString& path, RgbImage& picture, int& status) {
    // Same contract as load: on failure the status gets fail()'s code and the function returns
    // false, leaving picture untouched.
    Result<RgbImage> loaded = loadPictureFile(filePath(path));
    if (!loaded.ok()) {
        status = fail(loaded.message());
        return false;
    }
    picture = std::move(loaded).value();
    return true;
}

// A colour count option: 1..256, or absent (0).
bool colourOption(const QCommandLineParser& parser, const QString& name, int& value) {
    // Returns true with value 0 when the option is absent. When it is present, a non-number or
    // anything outside 1..256 returns false; for example, "--colours 300" leads to a ColoursValue
    // usage error.
    value = 0;
    if (!parser.isSet(name)) return true;
    bool ok = false;
    value = parser.value(name).toInt(&ok);
    return ok && value >= 1 && value <= 256;
}

// How --fit crops and fills: the dialog's settings for a centred frame.
struct FitOptions {
    // Defaults without the options: Fill cropping, a black background, and the logo's colours
    // kept.
    bool fit = false;
    CropMode mode = CropMode::Fill;
    Rgb background{0, 0, 0};
    bool keepLogoColours = true;
};

// Reads --fit, --crop, --background and --no-keep-logo; an empty string when they are fine, else the usage message.
QString fitOptions(const QCommandLineParser& parser, FitOptions& options) {
    // --crop, --background or --no-keep-logo without --fit is a usage error (FitOnly).
    options.fit = parser.isSet("fit");
    options.keepLogoColours = !parser.isSet("no-keep-logo");
    if (!options.fit && (parser.isSet("crop") || parser.isSet("background") || parser.isSet("no-keep-logo")))
        return say(CliMessage::FitOnly);
    if (parser.isSet("crop")) {
        static const std::map<QString, CropMode> kModes = {
            {"fill", CropMode::Fill}, {"fit", CropMode::Fit}, {"stretch", CropMode::Stretch}};
        const auto it = kModes.find(parser.value("crop"));
        if (it == kModes.end()) return say(CliMessage::CropValues);
        options.mode = it->second;
    }
    if (parser.isSet("background")) {
        // Accepts exactly six hex digits with an optional leading '#'.
        static const QRegularExpression kHex("^#?([0-9A-Fa-f]{6})$");
        const QRegularExpressionMatch m = kHex.match(parser.value("background"));
        if (!m.hasMatch()) return say(CliMessage::BackgroundValue);
        const uint rgb = m.captured(1).toUInt(nullptr, 16);
        // The 24-bit value is split by shifts and narrowing casts. For example, "#FF8000" is
        // 0xFF8000, giving r 255, g 128, b 0.
        options.background = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                              static_cast<std::uint8_t>(rgb)};
    }
    return {};
}

// A photo of any format and size on the photo road, as the editor's "FOTO ANPASSEN" takes
// it with the frame left centred.
std::optional<FittedPhoto> fitPhoto(StartImageEditor& editor, const QString& path, const PhotoSettings& settings,
                                    int& status) {
    // The target is checked before the photo is read, so an unusable target fails without decoding
    // the file.
    if (const Status target = checkPhotoTarget(editor, settings.target); !target.ok()) {
        status = fail(target.message());
        return std::nullopt;
    }
    Result<Photo> loaded = loadPhotoFile(filePath(path));
    if (!loaded.ok()) {
        status = fail(loaded.message());
        return std::nullopt;
    }
    // One fit with the session's initial frame, then imported into the editor; the editor is
    // changed only if the import succeeds.
    const PhotoFitSession session = photoSession(std::move(loaded).value(), editor, settings);
    Result<FittedPhoto> imported = importFittedPhoto(editor, session.fit());
    if (!imported.ok()) {
        status = fail(imported.message());
        return std::nullopt;
    }
    return std::move(imported).value();
}

// The start image editor as a user drives it: take over, import, move the sliders, accept,
// save with the normal colour mode. With --fit the pictures take the photo road instead.
int cmdImportImage(Context& c) {
    // Two arguments: input DNL and output DNL. All options are checked before the file is loaded,
    // so option errors exit with 2 and read nothing.
    if (c.args.size() != 2) return usage(CliMessage::ImportImageArguments);
    int colours = 0, logoColours = 0;
    if (!colourOption(c.parser, "colours", colours)) return usage(CliMessage::ColoursValue);
    if (!colourOption(c.parser, "logo-colours", logoColours))
        return usage(CliMessage::LogoColoursValue);
    FitOptions fit;
    if (const QString wrong = fitOptions(c.parser, fit); !wrong.isEmpty()) return usage(wrong);
    if (fit.fit && !c.parser.isSet("image") && !c.parser.isSet("logo"))
        return usage(CliMessage::FitNeedsPhoto);
    Workspace ws;
    int status = kOk;
    if (!load(ws, c.args[0], status)) return status;

    StartImageEditor editor;
    // The editor starts from the pictures and limits already in the loaded workspace.
    editor.Zeige_vorhandene_Bilder_an(editorInputs(ws));
    std::optional<FittedPhoto> fittedImage, fittedLogo;
    // Fitted photos take the logo first, so a start image keeps the new logo's colours; the
    // prepared pictures keep the editor's order.
    const auto order = fit.fit ? std::array<const char*, 2>{"logo", "image"} : std::array<const char*, 2>{"image", "logo"};
    for (const char* option : order) {
        if (!c.parser.isSet(option)) continue;
        // Compares the text, not the pointers, of the option name from the order array.
        const bool logo = option == std::string("logo");
        if (fit.fit) {
            const PhotoSettings settings{logo ? PhotoTarget::DspLogo : PhotoTarget::StartImage, fit.mode, fit.background,
                                         logo ? logoColours : colours, fit.keepLogoColours};
            std::optional<FittedPhoto>& fitted = logo ? fittedLogo : fittedImage;
            // A failed fit has already printed its reason; the stored code is returned and later
            // options are not processed.
            fitted = fitPhoto(editor, c.parser.value(option), settings, status);
            if (!fitted) return status;
            continue;
        }
        RgbImage picture;
        if (!readPicture(c.parser.value(option), picture, status)) return status;
        // The kind of import is not checked here; only a failure stops the command.
        if (const Result<ImportKind> imported = editor.importPicture(picture); !imported.ok())
            return fail(imported.message());
    }
    // A fitted picture has its colour count already; the sliders serve the other pictures.
    if (colours > 0 && !fittedImage) editor.TB_StartbildChange(colours);
    // Logo support is checked only when a logo colour count is asked for without a fitted logo.
    if (logoColours > 0 && !fittedLogo) {
        if (!ws.dspLogoSupported()) return fail(Message(GraphicsMessage::NoDspLogoSupport).text());
        editor.reduceLogoTo(logoColours);
    }
    // Writes the editor's result into the workspace, which is then saved in Normal colour mode.
    const Status written = BB_schreibe_NEU_in_BINClick(ws, editor);
    if (!written.ok()) return fail(written.message());
    const std::string target = filePath(c.args[1]);
    const Status saved = ws.saveDnl(target, ColourMode::Normal);
    if (!saved.ok()) return writeFailed(target, saved);

    QTextStream out(stdout);
    // The report is printed only after a successful save. The DSP fit report lines follow only
    // when the editor has logo support.
    out << say(CliMessage::ImageReport, editor.O.count, editor.maximumPossible, editor.AKT.count, editor.availableCount)
        << "\n";
    if (editor.dspLogoSupported)
        for (const auto& line : editor.fit.report) out << QString::fromStdString(line) << "\n";
    // The quality lines list the start image before the logo, whatever order the fits ran in.
    for (const std::optional<FittedPhoto>* fitted : {&fittedImage, &fittedLogo})
        if (*fitted) out << fromUtf8(photoQualityLine(editor, **fitted)) << "\n";
    return kOk;
}

// The value of the last --lang before a lone "--", as the parser would take it; null without one.
QString languageOption(const QStringList& arguments) {
    // Scans the raw arguments from index 1 so that --lang can be read before the parser exists. A
    // trailing "--lang" with no value is ignored. "--lang=" gives an empty but non-null value,
    // which main rejects as an unknown language.
    QString value;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == "--") break;
        if (a == "--lang" && i + 1 < arguments.size()) value = arguments[++i];
        else if (a.startsWith("--lang=")) value = a.mid(7);
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    // Created first, because QCoreApplication::arguments() and the translator below need an
    // application object.
    QCoreApplication app(argc, argv);
    // The decoded-to-bytes map has to be complete before any command calls filePath.
    for (int i = 1; i < argc; ++i) rawArguments().emplace(QString::fromLocal8Bit(argv[i]), QByteArray(argv[i]));
    QCoreApplication::setApplicationName("zarvelo-cli");
    QCoreApplication::setApplicationVersion(ZARVELO_VERSION);

    // Chosen before anything is said, the help included.
    setMessageLanguage(localeLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
    if (const QString lang = languageOption(QCoreApplication::arguments()); lang == "de" || lang == "en")
        setMessageLanguage(lang == "de" ? Language::German : Language::English);
    else if (!lang.isNull())
        return usage(CliMessage::UnknownLanguage);
    // The parser's own lines (usage, --help, --version, its errors) in the same language.
    QTranslator toolkit;
    // Qt's own translations are loaded only for German. If loading fails, the parser's lines stay
    // in the toolkit's default language. The translator lives until main returns.
    if (messageLanguage() == Language::German &&
        toolkit.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkit);

    QCommandLineParser parser;
    // Every help text is rendered now, so it is in the language chosen above.
    parser.setApplicationDescription(say(CliMessage::HelpDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(say(CliMessage::HelpCommandName), say(CliMessage::HelpCommandList));
    parser.addOption({"json", say(CliMessage::HelpJson)});
    parser.addOption({"colour-mode", say(CliMessage::HelpColourMode), say(CliMessage::HelpColourModeValue)});
    parser.addOption({"text", say(CliMessage::HelpText), "text"});
    parser.addOption({"overlong", say(CliMessage::HelpOverlong)});
    parser.addOption({"table", say(CliMessage::HelpTable), "tsv"});
    parser.addOption({"partial", say(CliMessage::HelpPartial)});
    parser.addOption({"encoding", say(CliMessage::HelpEncoding), say(CliMessage::HelpEncodingValue)});
    parser.addOption({"grid", say(CliMessage::HelpGrid), "on|off"});
    parser.addOption({"fix-day-night", say(CliMessage::HelpFixDayNight)});
    parser.addOption({"night", say(CliMessage::HelpNight)});
    parser.addOption({"image", say(CliMessage::HelpImage), say(CliMessage::HelpImageValue)});
    parser.addOption({"colours", say(CliMessage::HelpColours), "n"});
    parser.addOption({"logo", say(CliMessage::HelpLogo), "logo"});
    parser.addOption({"logo-colours", say(CliMessage::HelpLogoColours), "m"});
    parser.addOption({"fit", say(CliMessage::HelpFit)});
    parser.addOption({"crop", say(CliMessage::HelpCrop), "fill|fit|stretch"});
    parser.addOption({"background", say(CliMessage::HelpBackground), "rrggbb"});
    parser.addOption({"no-keep-logo", say(CliMessage::HelpNoKeepLogo)});
    parser.addOption({"lang", say(CliMessage::HelpLang), "de|en"});

    // parse() is used instead of process(), so parser errors go through usage() with exit 2 and
    // the SeeHelp hint. showHelp and showVersion end the program themselves.
    if (!parser.parse(QCoreApplication::arguments())) return usage(parser.errorText());
    if (parser.isSet("help")) parser.showHelp(0);
    if (parser.isSet("version")) parser.showVersion();

    QStringList args = parser.positionalArguments();
    if (args.isEmpty()) return usage(CliMessage::NoCommand);
    // The first positional argument is the command name; the rest become Context::args.
    const QString command = args.takeFirst();
    static const std::map<QString, std::function<int(Context&)>> kCommands = {
        {"info", cmdInfo}, {"bin", cmdBin}, {"save", cmdSave}, {"texts", cmdTexts}, {"set-text", cmdSetText}, {"import-texts", cmdImportTexts},
        {"export-image", cmdExportImage}, {"export-logo", cmdExportLogo}, {"import-image", cmdImportImage}};
    const auto it = kCommands.find(command);
    // An unknown command name is a usage error that quotes the name.
    if (it == kCommands.end()) return usage(say(CliMessage::UnknownCommand, command.toStdString()));
    Context context{parser, args};
    return it->second(context);
}
