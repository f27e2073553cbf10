/*
 * Holds the start image editor's state from the take-over from the main page to the write into
 * flash. A start picture becomes colour set O; a MergeSequence reduces it step by step towards one
 * colour. MAX is O reduced until it fits both the image data size and the available entries, and
 * AKT is the slider's reduction of O at or below MAX. The logo goes the same way from O_DSP to
 * AKT_DSP. Each change to AKT or AKT_DSP calls refit, which recomputes the combined palette used
 * for writing.
 */
#include "graphics/start_image_editor.hpp"

#include "graphics/encoder.hpp"
#include "graphics/messages.hpp"
#include "graphics/palette_block.hpp"
#include "graphics/palette_strip.hpp"

#include <algorithm>

namespace zarvelo {

// availableCount and imageDataSize are set before the pictures are taken, because the merge limits
// computed there depend on them. Without logo support, all logo state is cleared so an earlier
// logo cannot be written.
void StartImageEditor::Zeige_vorhandene_Bilder_an(const EditorInputs& in) {
    availableCount = in.availableCount;
    availableEntries = in.availableEntries;
    dayPalette = in.dayPalette;
    nightPalette = in.nightPalette;
    dspLogoSupported = in.dspLogoSupported;
    imageDataSize = in.imageDataSize;
    paletteCellWidth = zarvelo::paletteCellWidth(availableCount);
    edited = false;

    pictureLeft = in.startPicture;
    takeStartPicture(pictureLeft);
    if (dspLogoSupported) {
        dspLeft = in.dspPicture;
        takeLogoPicture(dspLeft);
    } else {
        dspLeft = {};
        O_DSP = AKT_DSP = {};
        logoMerges_ = {};
        fit = {};
        dspSliderPosition = 0;
    }
    refit();
}

Result<ImportKind> StartImageEditor::importPicture(const RgbImage& picture) {
    const bool empty = picture.width <= 0 || picture.height <= 0;
    // An empty picture skips the colour count; a count of 0 means the picture has too many
    // colours.
    if (!empty && START_zaehle_Farben(picture) == 0) return Status::failure(GraphicsMessage::TooManyColours);
    if (picture.width == kStartImageWidth && picture.height == kStartImageHeight) {
        pictureLeft = picture;
        takeStartPicture(pictureLeft);
        refit();
        edited = true;
        return ImportKind::StartImage;
    }
    if (picture.width == kDspLogoWidth && picture.height == kDspLogoHeight) {
        // Refused before any state changes, so the start image stays as it was.
        if (!dspLogoSupported) return Status::failure(GraphicsMessage::NoDspLogoSupport);
        dspLeft = picture;
        takeLogoPicture(dspLeft);
        refit();
        edited = true;
        return ImportKind::DspLogo;
    }
    return Status::failure(GraphicsMessage::WrongPictureSize);
}

void StartImageEditor::takeStartPicture(const RgbImage& picture) {
    // A picture with too many colours never gets here (import check; the main page draws
    // from a 256-entry palette); an empty set keeps the editor from writing anything.
    O = OriginalBild_FarbPal(picture).value_or(ColourSet{});
    startMerges_ = MergeSequence::compute(O);
    // fitMerges_ is how many merges from O the encoded data needs to fit imageDataSize.
    // fitsImageData is false for an empty O or when even that many merges do not fit.
    fitMerges_ = mergesToFit(O, startMerges_, imageDataSize);
    maximumPossible = O.count - fitMerges_;
    fitsImageData = O.count > 0 && startMerges_.encodedSizeAfter(O, fitMerges_) <= imageDataSize;
    limitMaxAndResetAkt();
}

void StartImageEditor::takeLogoPicture(const RgbImage& picture) {
    O_DSP = DSP_erstelle_O_Palette(picture).value_or(ColourSet{});
    logoMerges_ = MergeSequence::compute(O_DSP);
    AKT_DSP = O_DSP;
    // max(availableCount, 1) keeps the range valid when no entries are available.
    dspSliderPosition = std::clamp(AKT_DSP.count, 1, std::max(availableCount, 1));
}

void StartImageEditor::limitMaxAndResetAkt() {
    const int limit = std::max(availableCount, 1);
    // Takes whichever needs more merges, the size fit or the entry limit, capped at the merges
    // that exist. With O at 180 colours, a limit of 120 and fitMerges_ 20, it applies 60 merges
    // and MAX has 120 colours.
    const int merges = std::clamp(std::max(fitMerges_, O.count - limit), 0, startMerges_.size());
    MAX = startMerges_.apply(O, merges);
    AKT = MAX;
    startSliderPosition = std::clamp(AKT.count, 1, limit);
}

// A colour count becomes a merge count from O: 100 colours from 180 means 80 merges.
void StartImageEditor::setAktCount(int count) { AKT = startMerges_.apply(O, O.count - count); }

void StartImageEditor::setLogoCount(int count) { AKT_DSP = logoMerges_.apply(O_DSP, O_DSP.count - count); }

void StartImageEditor::refit() {
    // Without logo support or without a logo, fit keeps its previous value.
    if (dspLogoSupported && O_DSP.count > 0) fit = optimiere_Palette_fuer_DSP(AKT, AKT_DSP, availableCount);
}

SliderOutcome StartImageEditor::TB_StartbildChange(int position) {
    // The free function decides. State changes only when the outcome changes, but the returned
    // position is stored either way, so the slider follows it.
    const SliderOutcome out = zarvelo::TB_StartbildChange(AKT.count, MAX.count, availableCount, position);
    if (out.changed) {
        setAktCount(out.count);
        refit();
        edited = true;
    }
    startSliderPosition = out.position;
    return out;
}

SliderOutcome StartImageEditor::TB_DSPChange(int position) {
    // Without a logo, the slider reports no change and keeps its position.
    if (!dspLogoSupported || O_DSP.count == 0) return {false, AKT_DSP.count, dspSliderPosition};
    const SliderOutcome out = zarvelo::TB_DSPChange(AKT_DSP.count, O_DSP.count, availableCount, position);
    if (out.changed) {
        setLogoCount(out.count);
        refit();
        edited = true;
    }
    dspSliderPosition = out.position;
    return out;
}

void StartImageEditor::reduceLogoTo(int colours) {
    if (!dspLogoSupported || O_DSP.count == 0) return;
    // Logo merges start from O_DSP, so no more colours than it has can be reached.
    setLogoCount(std::clamp(colours, 1, O_DSP.count));
    refit();
    edited = true;
    dspSliderPosition = std::clamp(AKT_DSP.count, 1, std::max(availableCount, 1));
}

void StartImageEditor::applyEntrySelection(const EntrySelection& selection) {
    availableEntries = selection.flags;
    availableCount = selection.count;
    paletteCellWidth = zarvelo::paletteCellWidth(availableCount);
    // MAX depends on O and the image data size before the limit, so only the limit changes.
    limitMaxAndResetAkt();
    // The logo is taken again because its slider range depends on availableCount; AKT_DSP returns
    // to O_DSP.
    if (dspLogoSupported) takeLogoPicture(dspLeft);
    refit();
    edited = true;
}

Status StartImageEditor::NEU_schreibe_in_BIN(Bytes& flash, const FlashTarget& target) const {
    if (!target.startImageHeaderFound) return Status::failure(msg::startImageNotWritten(GraphicsMessage::NoStartImageHeader));
    const std::vector<std::uint8_t> list = Setze_MaxColor(availableEntries).list;
    const int total = totalColourCount();
    // The colours to write must be at least one and no more than the available entries.
    if (list.empty() || total < 1 || total > static_cast<int>(list.size())) return Status::failure(msg::startImageNotWritten(GraphicsMessage::NoAvailableEntries));
    const auto code = NEU_berechne_Bild(AKT.index, imageDataSize);
    if (!code) return Status::failure(msg::startImageNotWritten(GraphicsMessage::InvalidStartImageSpace));

    // Written into a copy, so a refusal halfway leaves the flash image as it was.
    Bytes out = flash;
    if (Status s = NEU_zu_BIN(out, target.startImageOffset, *code, list, combinedPalette(), total, target.paletteOffset);
        !s.ok())
        return s;
    if (dspLogoSupported) {
        if (Status s = DSP_zu_BIN(out, target.dspLogoOffset, fit.finalImage, list); !s.ok()) return s;
    }
    // The swap happens only after every write succeeded.
    flash.swap(out);
    return {};
}

}  // namespace zarvelo
