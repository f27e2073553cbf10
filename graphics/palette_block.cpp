/*
 * Reads and writes the day and night colour palettes kept in a flash image at a given offset, each
 * 256 three-byte RGB entries, the night one kNightPaletteDistance bytes after the day one. Every
 * function that touches the flash first checks with blockFits that the whole block lies inside the
 * image, and otherwise fails with PalettesOutside as its reason. usedEntries marks the entries the
 * pictures use, so Check_TagNachtDiff and P_FixTagNacht can compare and align only those.
 */
#include "palette_block.hpp"

#include "graphics/messages.hpp"

namespace zarvelo {

namespace {

bool blockFits(std::size_t size, std::size_t paletteOffset) {
    // The first test keeps the unsigned subtraction from wrapping: with size 100 and offset 120,
    // size - offset would become huge and pass the second test.
    return paletteOffset <= size && size - paletteOffset >= kPaletteBlockSize;
}

void readPalette(ByteView bytes, Palette& palette) {
    for (std::size_t i = 0; i < 256; ++i) palette[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
}

}  // namespace

Status BIN_lese_Palette(ByteView flash, std::size_t paletteOffset, Palette& day, Palette& night) {
    if (!blockFits(flash.size(), paletteOffset)) return Status::failure(GraphicsMessage::PalettesNotRead, Message(GraphicsMessage::PalettesOutside));
    readPalette(flash.subspan(paletteOffset, kPaletteBytes), day);
    readPalette(flash.subspan(paletteOffset + kNightPaletteDistance, kPaletteBytes), night);
    return {};
}

Status BIN_schreibe_Palettenfarbe(Bytes& flash, std::size_t paletteOffset, bool night, std::uint8_t index, Rgb colour) {
    const std::array<std::uint8_t, 3> bytes = {colour.r, colour.g, colour.b};
    // The block check comes first, so writeAt is reached only for an offset inside the palettes;
    // index 255 of the night palette lands 765 bytes after that palette's start.
    if (!blockFits(flash.size(), paletteOffset) ||
        !writeAt(flash, paletteOffset + (night ? kNightPaletteDistance : 0) + 3 * std::size_t{index}, bytes))
        return Status::failure(GraphicsMessage::ColourNotWritten, Message(GraphicsMessage::PalettesOutside));
    return {};
}

EntryFlags usedEntries(const PixelCounts& startImage, const PixelCounts& dspLogo, bool dspLogoSupported) {
    EntryFlags used{};
    for (std::size_t i = 0; i < 256; ++i) used[i] = startImage[i] > 0 || (dspLogoSupported && dspLogo[i] > 0);
    return used;
}

DayNightDiff Check_TagNachtDiff(const Palette& day, const Palette& night, const EntryFlags& used) {
    bool identical = true, differs = false;
    for (std::size_t i = 0; i < 256; ++i) {
        if (day[i] == night[i]) continue;
        identical = false;
        if (used[i]) differs = true;
    }
    if (identical) return DayNightDiff::Identical;
    // Differences only in entries no picture uses give None, because nothing shown would change
    // and so there is nothing to align.
    return differs ? DayNightDiff::Differs : DayNightDiff::None;
}

Status P_FixTagNacht(Bytes& flash, std::size_t paletteOffset, bool dayView, const EntryFlags& used) {
    if (!blockFits(flash.size(), paletteOffset)) return Status::failure(GraphicsMessage::DayNightNotFixed, Message(GraphicsMessage::PalettesOutside));
    const std::size_t source = paletteOffset + (dayView ? 0 : kNightPaletteDistance);
    // The palette being viewed is the source, so the other palette takes its used entries; every
    // unused entry keeps its own bytes in both palettes.
    const std::size_t target = paletteOffset + (dayView ? kNightPaletteDistance : 0);
    for (std::size_t i = 0; i < 256; ++i)
        if (used[i])
            for (std::size_t k = 0; k < 3; ++k) flash[target + 3 * i + k] = flash[source + 3 * i + k];
    return {};
}

AvailableEntries Setze_MaxColor(const EntryFlags& available) {
    AvailableEntries result;
    for (std::size_t i = 0; i < 256; ++i)
        if (available[i]) result.list.push_back(static_cast<std::uint8_t>(i));
    result.count = static_cast<int>(result.list.size());
    return result;
}

double paletteCellWidth(double stripWidth, int availableCount) {
    return availableCount > 0 ? stripWidth / availableCount : 0.0;
}

}  // namespace zarvelo
