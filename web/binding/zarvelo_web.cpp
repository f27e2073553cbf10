// The page's way into the core: one workspace per worker, driven through plain C functions
// that take and give bytes. Every user action is a call of the core; this file only carries
// bytes across and keeps the last message, so the page can show it in the language chosen.

#include "workspace/picture_file.hpp"
#include "workspace/start_image_handover.hpp"
#include "workspace/workspace.hpp"
#include "graphics/globe_animation.hpp"
#include "graphics/photo_road.hpp"
#include "texts/charset.hpp"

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
    PhotoTarget fittedTarget = PhotoTarget::StartImage;
    RgbImage fittedPreview;
    std::string quality;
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
    PhotoFitSession fit = photoSession(std::move(photo), *editor, settings);
    if (zoom > 1.0) fit.setZoom(zoom);
    if (centreX >= 0 && centreY >= 0) fit.setFrameCentre(centreX, centreY);
    Result<FittedPhoto> imported = importFittedPhoto(*editor, fit.fit());
    if (!imported.ok()) return report(imported.status());
    s.fitted = std::move(imported).value();
    s.fittedTarget = photoTarget;
    s.quality = photoQualityLine(*editor, *s.fitted);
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
    if (loaded.ok()) dropFit();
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
    out += ",\"fitted\":" + std::string(s.fitted ? "true" : "false");
    out += ",\"quality\":";
    jsonString(out, s.quality);
    out += "}";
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
    return session().ws.undo() ? 1 : 0;
}
int zv_redo() {
    dropFit();
    return session().ws.redo() ? 1 : 0;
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

// The browser could not decode the photo file.
int zv_photo_undecodable() {
    dropFit();
    return report(Status::failure(WorkspaceMessage::PhotoDamaged));
}

// A BMP file's bytes through the core's own decoder, then the same fit.
int zv_fit_bmp(std::uint8_t* bytes, int size, int target, int mode, int colours, int background) {
    Result<RgbImage> picture = decodeBmp(ByteView(bytes, static_cast<std::size_t>(size > 0 ? size : 0)));
    std::free(bytes);
    if (!picture.ok()) return report(picture.status());
    Photo photo;
    photo.picture = std::move(picture).value();
    return fitInto(std::move(photo), target, mode, colours, background, 1.0, -1, -1);
}

// The fitted picture as the editor will write it, RGB; size from zv_preview_size.
const std::uint8_t* zv_fit_preview() {
    Session& s = session();
    s.preview = s.fitted ? s.fittedPreview : RgbImage();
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

}  // extern "C"
