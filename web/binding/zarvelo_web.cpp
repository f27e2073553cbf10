// The page's way into the core: one workspace per worker, driven through plain C functions
// that take and give bytes. Every user action is a call of the core; this file only carries
// bytes across and keeps the last message, so the page can show it in the language chosen.

#include "workspace/picture_file.hpp"
#include "workspace/start_image_handover.hpp"
#include "workspace/workspace.hpp"
#include "graphics/colour_set.hpp"
#include "graphics/globe_animation.hpp"
#include "graphics/photo_road.hpp"
#include "texts/charset.hpp"
#include "texts/text_import.hpp"
#include "texts/text_session.hpp"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

using namespace zarvelo;

namespace {

struct Session {
    Workspace ws;
    std::optional<Message> message;  // of the last refused call
    Bytes saved;                     // the bytes of the last dnlForSave, until accepted
    // The photo fitted last, waiting for "Übernehmen".
    std::unique_ptr<StartImageEditor> editor;
    std::optional<FittedPhoto> fitted;
    bool classic = false;  // the picture came in exactly, as the editor loads a prepared BMP
    PhotoTarget fittedTarget = PhotoTarget::StartImage;
    RgbImage fittedPreview;
    std::string quality;
    CropFrame frame;  // of the fit, in photo pixels
    int photoWidth = 0, photoHeight = 0;
    double zoom = 1.0;
    bool keepLogo = true;  // a fitted start image keeps the DSP logo's colours
    // The text editor's session over the document's texts, read again after every change of
    // the document; `texts` counts the readings and stores so the page redraws the list only then.
    std::optional<TextSession> texts;
    std::optional<Message> textsRefused;  // why the document's texts cannot be edited
    std::optional<TextImport> imported;   // the report of the last import
    int textsGeneration = 0;
    Bytes out;  // bytes handed out last (exports)
    RgbImage preview;  // the picture handed out last
    std::string text;  // the string handed out last
};

Session& session() {
    static Session s;
    return s;
}

// 1 on success; a failure keeps its message for zv_message.
int report(const Status& status) {
    if (status.ok()) {
        session().message.reset();
        return 1;
    }
    session().message = *status.what();
    return 0;
}

void jsonString(std::string& out, const std::string& utf8) {
    out += '"';
    for (const unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

const char* keep(std::string text) {
    session().text = std::move(text);
    return session().text.c_str();
}

void dropFit() {
    Session& s = session();
    s.editor.reset();
    s.fitted.reset();
    s.classic = false;
    s.quality.clear();
}

const char* gridName(GridState state) {
    switch (state) {
    case GridState::Active: return "on";
    case GridState::Inactive: return "off";
    case GridState::Absent: break;
    }
    return "absent";
}

const char* diffName(DayNightDiff diff) {
    switch (diff) {
    case DayNightDiff::Identical: return "identical";
    case DayNightDiff::Differs: return "differs";
    case DayNightDiff::None: break;
    }
    return "none";
}

Language language() { return messageLanguage(); }

void readTexts() {
    Session& s = session();
    s.texts.reset();
    s.textsRefused.reset();
    s.imported.reset();
    ++s.textsGeneration;
    if (!s.ws.fileLoaded()) return;
    Result<TextList> list = s.ws.BIN_zu_TexteArray();
    if (list.ok()) s.texts.emplace(std::move(list).value());
    else s.textsRefused = *list.what();
}

OverlongMode overlong(int allow) { return allow ? OverlongMode::Erlauben : OverlongMode::Sperren; }

const std::uint8_t* handOut(Bytes bytes) {
    session().out = std::move(bytes);
    return session().out.data();
}

// The fit of `photo` with the page's settings, imported into a fresh editor over the document.
int fitInto(Photo photo, int target, int mode, int colours, int background, double zoom, double centreX,
            double centreY) {
    Session& s = session();
    dropFit();
    auto editor = std::make_unique<StartImageEditor>();
    editor->Zeige_vorhandene_Bilder_an(editorInputs(s.ws));
    const PhotoTarget photoTarget = target == 1 ? PhotoTarget::DspLogo : PhotoTarget::StartImage;
    if (const Status ok = checkPhotoTarget(*editor, photoTarget); !ok.ok()) return report(ok);
    const CropMode cropModes[] = {CropMode::Fill, CropMode::Fit, CropMode::Stretch};
    PhotoSettings settings;
    settings.target = photoTarget;
    settings.mode = cropModes[mode >= 0 && mode < 3 ? mode : 0];
    settings.background = {static_cast<std::uint8_t>(background >> 16), static_cast<std::uint8_t>(background >> 8),
                           static_cast<std::uint8_t>(background)};
    settings.colours = colours;
    settings.keepLogoColours = s.keepLogo;
    PhotoFitSession fit = photoSession(std::move(photo), *editor, settings);
    if (zoom > 1.0) fit.setZoom(zoom);
    if (centreX >= 0 && centreY >= 0) fit.setFrameCentre(centreX, centreY);
    s.frame = fit.frame();
    s.photoWidth = fit.photo().picture.width;
    s.photoHeight = fit.photo().picture.height;
    s.zoom = fit.zoom();
    Result<FittedPhoto> imported = importFittedPhoto(*editor, fit.fit());
    if (!imported.ok()) return report(imported.status());
    s.fitted = std::move(imported).value();
    s.fittedTarget = photoTarget;
    s.quality = photoQualityLine(*editor, *s.fitted);
    s.fittedPreview = editorPicture(*editor, photoTarget);
    s.editor = std::move(editor);
    return report(Status());
}

// A BMP of exactly the target's size with at most 256 colours is taken as the editor's
// "BILD-DATEI LADEN" takes it, colours untouched; the colour count acts as its slider does.
bool preparedFor(const RgbImage& picture, int target) {
    const bool logo = target == 1;
    return picture.width == (logo ? kDspLogoWidth : kStartImageWidth) &&
           picture.height == (logo ? kDspLogoHeight : kStartImageHeight) && START_zaehle_Farben(picture) != 0;
}

int importClassic(const RgbImage& picture, int target, int colours) {
    Session& s = session();
    dropFit();
    s.frame = CropFrame{};
    s.photoWidth = s.photoHeight = 0;
    s.zoom = 1.0;
    auto editor = std::make_unique<StartImageEditor>();
    editor->Zeige_vorhandene_Bilder_an(editorInputs(s.ws));
    const PhotoTarget photoTarget = target == 1 ? PhotoTarget::DspLogo : PhotoTarget::StartImage;
    const Result<ImportKind> imported = editor->importPicture(picture);
    if (!imported.ok()) return report(imported.status());
    if (colours > 0) {
        if (photoTarget == PhotoTarget::DspLogo) editor->reduceLogoTo(colours);
        else editor->TB_StartbildChange(colours);
    }
    s.classic = true;
    s.fittedTarget = photoTarget;
    s.fittedPreview = editorPicture(*editor, photoTarget);
    s.editor = std::move(editor);
    return report(Status());
}

}  // namespace

extern "C" {

// 0 German, 1 English: the language of every message from now on.
void zv_set_language(int english) { setMessageLanguage(english ? Language::English : Language::German); }

// The last refusal in the language of the moment; empty after a success.
const char* zv_message() {
    const Session& s = session();
    return keep(s.message ? s.message->render(language()) : std::string());
}

// Takes the file's bytes (the page's malloc, freed here).
int zv_load(std::uint8_t* bytes, int size, const char* name) {
    Bytes dnl(bytes, bytes + (size > 0 ? size : 0));
    std::free(bytes);
    const Status loaded = session().ws.loadBytes(std::move(dnl), name ? name : "");
    if (loaded.ok()) {
        dropFit();
        readTexts();
    }
    return report(loaded);
}

// What the page shows besides the pictures, as JSON.
const char* zv_state() {
    const Session& s = session();
    const Workspace& ws = s.ws;
    const Language lang = language();
    std::string out = "{";
    out += "\"loaded\":" + std::string(ws.fileLoaded() ? "true" : "false");
    out += ",\"version\":" + std::to_string(ws.versionIndex());
    out += ",\"name\":";
    jsonString(out, ws.fileName());
    out += ",\"modified\":" + std::string(ws.isModified() ? "true" : "false");
    out += ",\"grid\":\"" + std::string(ws.fileLoaded() ? gridName(ws.gridState()) : "absent") + "\"";
    out += ",\"dspLogo\":" + std::string(ws.dspLogoSupported() ? "true" : "false");
    out += ",\"vwOverlays\":" + std::string(ws.vwOverlays() ? "true" : "false");
    out += ",\"dayNight\":\"" + std::string(ws.fileLoaded() ? diffName(ws.Check_TagNachtDiff()) : "none") + "\"";
    out += ",\"colourCount\":" + std::to_string(ws.startImageColourCount());
    out += ",\"available\":" + std::to_string(ws.availableCount());
    out += ",\"imageDataSize\":" + std::to_string(ws.imageDataSize());
    out += ",\"info\":[";
    for (std::size_t i = 0; i < ws.infoLines().size(); ++i) {
        if (i) out += ',';
        jsonString(out, ansiToUtf8(ws.infoLines()[i]));
    }
    out += "],\"availableEntries\":[";
    for (std::size_t i = 0; i < ws.availableList().size(); ++i) {
        if (i) out += ',';
        out += std::to_string(ws.availableList()[i]);
    }
    out += "],\"undo\":";
    if (const HistoryStep* step = ws.history().nextUndo()) jsonString(out, Message(step->label).render(lang));
    else out += "null";
    out += ",\"redo\":";
    if (const HistoryStep* step = ws.history().nextRedo()) jsonString(out, Message(step->label).render(lang));
    else out += "null";
    out += ",\"fitted\":" + std::string(s.editor ? "true" : "false");
    out += ",\"road\":\"" + std::string(!s.editor ? "" : s.classic ? "classic" : "photo") + "\"";
    if (s.editor && s.classic) {
        const StartImageEditor& e = *s.editor;
        const bool logo = s.fittedTarget == PhotoTarget::DspLogo;
        out += ",\"classic\":{\"logo\":" + std::string(logo ? "true" : "false");
        out += ",\"original\":" + std::to_string(logo ? e.O_DSP.count : e.O.count);
        out += ",\"maximum\":" + std::to_string(logo ? e.O_DSP.count : e.maximumPossible);
        out += ",\"written\":" + std::to_string(logo ? e.AKT_DSP.count : e.AKT.count);
        out += ",\"available\":" + std::to_string(e.availableCount) + "}";
    } else {
        out += ",\"classic\":null";
    }
    out += ",\"quality\":";
    jsonString(out, s.quality);
    char frame[200];
    std::snprintf(frame, sizeof frame, ",\"frame\":[%.17g,%.17g,%.17g,%.17g],\"photo\":[%d,%d],\"zoom\":%.17g",
                  s.frame.x, s.frame.y, s.frame.width, s.frame.height, s.photoWidth, s.photoHeight, s.zoom);
    out += frame;
    out += ",\"texts\":{\"generation\":" + std::to_string(s.textsGeneration);
    out += ",\"count\":" + std::to_string(s.texts ? s.texts->textCount() : 0);
    out += ",\"stored\":" + std::to_string(s.texts ? s.texts->storedCount() : 0);
    out += ",\"refused\":";
    jsonString(out, s.textsRefused ? s.textsRefused->render(lang) : std::string());
    out += "}}";
    return keep(std::move(out));
}

// Start image (0) or DSP logo (1) in the day or night palette, RGB; size from zv_preview_size.
const std::uint8_t* zv_preview(int which, int day) {
    Session& s = session();
    s.preview = which == 1 ? s.ws.dspLogoPreview(day != 0) : s.ws.startImagePreview(day != 0);
    return s.preview.rgb.data();
}
// Width (0) or height (1) of the picture handed out last.
int zv_preview_size(int height) { return height ? session().preview.height : session().preview.width; }

// 256 RGB entries of the day or night palette.
const std::uint8_t* zv_palette(int day) {
    const Palette& palette = session().ws.palette(day != 0);
    static std::uint8_t out[256 * 3];
    for (std::size_t i = 0; i < 256; ++i) {
        out[i * 3] = palette[i].r;
        out[i * 3 + 1] = palette[i].g;
        out[i * 3 + 2] = palette[i].b;
    }
    return out;
}

// The globe lines of the boot animation as step,x0,y0,x1,y1 segments; count in *segments.
const std::int32_t* zv_overlay_lines(int* segments) {
    static std::vector<std::int32_t> out;
    if (out.empty())
        for (int step = 0; step < kGlobeSteps; ++step)
            for (const Polyline& line : globeAnimationStep(step))
                for (std::size_t i = 1; i < line.size(); ++i)
                    out.insert(out.end(), {step, line[i - 1].x, line[i - 1].y, line[i].x, line[i].y});
    *segments = static_cast<int>(out.size() / 5);
    return out.data();
}

int zv_grid(int on) { return report(session().ws.BIN_Gitter(on != 0)); }

int zv_undo() {
    dropFit();
    const bool done = session().ws.undo();
    if (done) readTexts();
    return done ? 1 : 0;
}
int zv_redo() {
    dropFit();
    const bool done = session().ws.redo();
    if (done) readTexts();
    return done ? 1 : 0;
}

int zv_fix_day_night(int day) { return report(session().ws.P_FixTagNachtClick(day != 0)); }

int zv_set_colour(int day, int index, int r, int g, int b) {
    if (index < 0 || index > 255) return 0;
    return report(session().ws.BIN_schreibe_Farbe(day != 0, static_cast<std::uint8_t>(index),
                                                  {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                                   static_cast<std::uint8_t>(b)}));
}

// The bytes a save in `mode` writes, verified in memory; null on a refusal. The document is
// unchanged until zv_accept_saved.
const std::uint8_t* zv_save(int mode) {
    Session& s = session();
    s.saved.clear();
    Result<Bytes> bytes = s.ws.dnlForSave(static_cast<ColourMode>(mode >= 0 && mode <= 3 ? mode : 0));
    if (!bytes.ok()) {
        report(bytes.status());
        return nullptr;
    }
    s.saved = std::move(bytes).value();
    report(Status());
    return s.saved.data();
}
int zv_saved_size() { return static_cast<int>(session().saved.size()); }

// The download was handed to the browser: the document takes those bytes as saved.
int zv_accept_saved(int mode) {
    Session& s = session();
    const int ok = report(s.ws.acceptSavedDnl(s.saved, static_cast<ColourMode>(mode >= 0 && mode <= 3 ? mode : 0)));
    s.saved.clear();
    return ok;
}

// A photo the browser decoded, RGBA rows top-down (the page's malloc, freed here). mode:
// 0 füllen, 1 einpassen, 2 strecken; colours 0 for every available entry; background
// 0xRRGGBB; zoom 1 and a negative centre leave the frame centred.
int zv_fit_photo(std::uint8_t* rgba, int width, int height, int target, int mode, int colours, int background,
                 double zoom, double centreX, double centreY) {
    const Status size = checkPhotoSize(width, height);
    if (!size.ok()) {
        std::free(rgba);
        return report(size);
    }
    Photo photo;
    photo.picture = RgbImage(width, height);
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    photo.alpha.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        std::memcpy(&photo.picture.rgb[i * 3], &rgba[i * 4], 3);
        photo.alpha[i] = rgba[i * 4 + 3];
    }
    std::free(rgba);
    dropOpaqueAlpha(photo);
    return fitInto(std::move(photo), target, mode, colours, background, zoom, centreX, centreY);
}

// Whether the next fits of a start image keep the DSP logo's colours (1, as at the start) or
// give every entry to the photo (0).
void zv_set_keep_logo(int keep) { session().keepLogo = keep != 0; }

// The browser could not decode the photo file.
int zv_photo_undecodable() {
    dropFit();
    return report(Status::failure(WorkspaceMessage::PhotoDamaged));
}

// A BMP file's bytes through the core's own decoder: a prepared picture is imported exactly,
// any other goes the same fit.
int zv_fit_bmp(std::uint8_t* bytes, int size, int target, int mode, int colours, int background, double zoom,
               double centreX, double centreY) {
    Result<RgbImage> picture = decodeBmp(ByteView(bytes, static_cast<std::size_t>(size > 0 ? size : 0)));
    std::free(bytes);
    if (!picture.ok()) {
        dropFit();
        return report(picture.status());
    }
    if (preparedFor(picture.value(), target)) return importClassic(picture.value(), target, colours);
    Photo photo;
    photo.picture = std::move(picture).value();
    return fitInto(std::move(photo), target, mode, colours, background, zoom, centreX, centreY);
}

// The fitted picture as the editor will write it, RGB; size from zv_preview_size.
const std::uint8_t* zv_fit_preview() {
    Session& s = session();
    s.preview = s.editor ? s.fittedPreview : RgbImage();
    return s.preview.rgb.data();
}

// "Übernehmen": the fitted picture goes into the document as one step.
int zv_apply_fit() {
    Session& s = session();
    if (!s.editor) return 0;
    const int ok = report(BB_schreibe_NEU_in_BINClick(s.ws, *s.editor));
    if (ok) dropFit();
    return ok;
}

// --- texts ---

// The rows as listed (UTF-8), each with its import mark (0 none, 1 imported, 2 refused) and
// whether it was stored in this session, as JSON.
const char* zv_text_rows() {
    const Session& s = session();
    std::string out = "{\"rows\":[";
    const std::size_t count = s.texts ? s.texts->textCount() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += ',';
        jsonString(out, ansiToUtf8(s.texts->row(i)));
    }
    out += "],\"marks\":\"";
    for (std::size_t i = 0; i < count; ++i)
        out += s.texts->mark(i) == RowMark::Imported ? '1' : s.texts->mark(i) == RowMark::Refused ? '2' : '0';
    out += "\",\"stored\":\"";
    for (std::size_t i = 0; i < count; ++i) out += s.texts->stored(i) ? '1' : '0';
    out += "\"}";
    return keep(std::move(out));
}

// One text's room and warning: gross, net, what a store may place under the mode, warning.
const char* zv_text_info(int position, int allowOverlong) {
    const Session& s = session();
    if (!s.texts || position < 0 || static_cast<std::size_t>(position) >= s.texts->textCount()) return keep("null");
    const Bytes& entry = s.texts->entry(static_cast<std::size_t>(position));
    const TextWarning warning = classifyText(entry);
    std::string out = "{\"gross\":" + std::to_string(grossLength(entry));
    out += ",\"net\":" + std::to_string(netLength(entry));
    out += ",\"limit\":" + std::to_string(storeLimit(entry, overlong(allowOverlong)));
    out += ",\"warning\":\"";
    out += warning == TextWarning::ControlCharacters ? "control"
           : warning == TextWarning::UnknownSpecialCharacter ? "unknown" : "none";
    out += "\",\"warningText\":";
    jsonString(out, warningText(warning));
    out += "}";
    return keep(std::move(out));
}

// Stores a typed text (UTF-8) for the text at `position`; the core's rules decide.
int zv_text_store(int position, const char* utf8, int allowOverlong) {
    Session& s = session();
    if (!s.texts || position < 0 || static_cast<std::size_t>(position) >= s.texts->textCount()) return 0;
    const std::optional<std::u32string> typed = fromUtf8(utf8 ? utf8 : "");
    if (!typed) return 0;
    const int ok = report(s.texts->storeTyped(static_cast<std::size_t>(position), *typed, overlong(allowOverlong)));
    if (ok) ++s.textsGeneration;
    return ok;
}

// The next row from the search position on containing `pattern` (UTF-8); -1 for none.
// `restart` starts from the first row, as after a change of the search text.
int zv_text_search(const char* utf8, int restart) {
    Session& s = session();
    if (!s.texts) return -1;
    if (restart) s.texts->restartSearch();
    const std::optional<std::u32string> pattern = fromUtf8(utf8 ? utf8 : "");
    if (!pattern || pattern->empty()) return -1;
    const std::optional<std::size_t> hit = s.texts->searchNext(*pattern);
    return hit ? static_cast<int>(*hit) : -1;
}

// "Texte speichern" (0) or the translators' table (1); size from zv_out_size.
const std::uint8_t* zv_text_export(int table) {
    const Session& s = session();
    if (!s.texts) return handOut({});
    return handOut(table ? s.texts->exportTable() : s.texts->exportText());
}

// A translator's file (the page's malloc, freed here) named `name` into the session; the
// report from zv_text_report. `encoding`: 0 as the file says, 1 UTF-8, 2 Windows-1252
// throughout. A file refused whole changes nothing; 2 when it was refused for being UTF-8 but
// for a few bytes, so the page can offer reading it as Windows-1252.
int zv_text_import(std::uint8_t* bytes, int size, int allowOverlong, int encoding, const char* name) {
    Session& s = session();
    Bytes file(bytes, bytes + (size > 0 ? size : 0));
    std::free(bytes);
    if (!s.texts) return 0;
    TextFileOptions options;
    options.encoding = encoding == 1   ? TextFileEncodingChoice::Utf8
                       : encoding == 2 ? TextFileEncodingChoice::Windows1252
                                       : TextFileEncodingChoice::Automatic;
    options.name = name ? name : "";
    Result<TextImport> imported = importTexts(*s.texts, file, overlong(allowOverlong), options);
    if (!imported.ok()) {
        report(imported.status());
        return refusedForStrayBytes(imported.status()) ? 2 : 0;
    }
    s.imported = std::move(imported).value();
    ++s.textsGeneration;
    return report(Status());
}

// The last import's report in the language of the moment: refused lines, note, summary.
const char* zv_text_report() {
    const Session& s = session();
    if (!s.imported) return keep("null");
    std::string out = "{\"refused\":[";
    for (std::size_t i = 0; i < s.imported->refused.size(); ++i) {
        if (i) out += ',';
        out += "{\"position\":" + std::to_string(s.imported->refused[i].position) + ",\"line\":";
        jsonString(out, s.imported->refused[i].line());
        out += '}';
    }
    out += "],\"note\":";
    jsonString(out, s.imported->note ? s.imported->note->text() : std::string());
    out += ",\"summary\":";
    jsonString(out, s.imported->summary());
    out += "}";
    return keep(std::move(out));
}

// The session's texts into the document as one step; the session is read again from it.
int zv_text_accept() {
    Session& s = session();
    if (!s.texts) return 0;
    const int ok = report(s.ws.TexteArray_zu_BIN(s.texts->list()));
    if (ok) readTexts();
    return ok;
}

// The texts as the document holds them, dropping what was stored and not accepted.
void zv_text_reread() { readTexts(); }

// --- exports ---

// The flash image as it is.
const std::uint8_t* zv_export_bin() { return handOut(session().ws.fileLoaded() ? session().ws.flash() : Bytes()); }

// Start image (0) or DSP logo (1) as a 24-bit BMP file, day or night palette.
const std::uint8_t* zv_export_bmp(int which, int day) {
    const Workspace& ws = session().ws;
    if (!ws.fileLoaded() || (which == 1 && !ws.dspLogoSupported())) return handOut({});
    return handOut(encodeBmp24(which == 1 ? ws.dspLogoPreview(day != 0) : ws.startImagePreview(day != 0)));
}

int zv_out_size() { return static_cast<int>(session().out.size()); }

}  // extern "C"
