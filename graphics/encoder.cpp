/*
 * Turns the start image's palette indices into run-length pairs and writes them, the palette and
 * the DSP logo into a flash image. NEU_berechne_Bild produces the code, sized to a given image
 * data size. NEU_zu_BIN and DSP_zu_BIN map each entry through `list` into flash positions and
 * check every offset and entry before writing, so a failure leaves `flash` unchanged.
 */
#include "graphics/encoder.hpp"

#include "graphics/messages.hpp"
#include "graphics/run_length.hpp"
#include "graphics/start_image.hpp"

#include <algorithm>

namespace zarvelo {

std::optional<Bytes> NEU_berechne_Bild(const std::vector<std::uint8_t>& index, std::size_t imageDataSize) {
    constexpr int w = kStartImageWidth, h = kStartImageHeight;
    // The input must be a full start image, and the target size must be even and no more than the
    // maximum.
    if (index.size() != static_cast<std::size_t>(w) * h || imageDataSize % 2 != 0 || imageDataSize > kMaxImageDataSize)
        return std::nullopt;
    Bytes code;
    code.reserve(imageDataSize);
    // Rows are coded from the bottom row up, each run becoming an (entry, count) pair.
    for (int y = h - 1; y >= 0; --y) {
        forEachRun(index.data() + static_cast<std::size_t>(y) * w, w, [&](std::uint8_t e, int n) {
            code.push_back(e);
            code.push_back(static_cast<std::uint8_t>(n));
        });
    }
    if (code.size() > imageDataSize) return std::nullopt;
    // `spare` counts the pairs still needed; since both sizes are even, their difference is even
    // too.
    std::size_t spare = (imageDataSize - code.size()) / 2;
    if (spare == 0) return code;

    Bytes padded;
    padded.reserve(imageDataSize);
    for (std::size_t p = 0; p < code.size(); p += 2) {
        const std::uint8_t e = code[p];
        std::uint8_t n = code[p + 1];
        std::size_t extra = 0;
        // Fills the space by splitting pixels off runs, front to back; for example, (7, 4) with
        // spare 2 becomes (7, 2), (7, 1), (7, 1). If every run is down to length 1, the result
        // stays shorter than `imageDataSize`.
        while (spare > 0 && n > 1) {
            --n;
            ++extra;
            --spare;
        }
        padded.push_back(e);
        padded.push_back(n);
        for (std::size_t k = 0; k < extra; ++k) {
            padded.push_back(e);
            padded.push_back(1);
        }
    }
    return padded;
}

namespace {

bool fits(const Bytes& flash, std::size_t offset, std::size_t length) {
    return offset <= flash.size() && length <= flash.size() - offset;
}

}  // namespace

Status NEU_zu_BIN(Bytes& flash, std::size_t startImageOffset, const Bytes& encoded, const std::vector<std::uint8_t>& list,
                  const Palette& combined, int totalCount, std::size_t paletteOffset) {
    // All checks come before the first write.
    if (encoded.size() % 2 != 0 || !fits(flash, startImageOffset, encoded.size()))
        return Status::failure(msg::startImageNotWritten(GraphicsMessage::InvalidStartImageSpace));
    if (!fits(flash, paletteOffset, kPaletteBlockSize)) return Status::failure(msg::startImageNotWritten(GraphicsMessage::PalettesOutside));
    if (totalCount < 0 || totalCount > static_cast<int>(list.size())) return Status::failure(msg::startImageNotWritten(GraphicsMessage::NoAvailableEntries));
    for (std::size_t p = 0; p < encoded.size(); p += 2)
        if (encoded[p] >= list.size()) return Status::failure(msg::startImageNotWritten(GraphicsMessage::NoAvailableEntries));

    for (std::size_t p = 0; p < encoded.size(); p += 2) {
        // Each run's entry is mapped through `list` to its flash entry, and the count is copied
        // unchanged.
        flash[startImageOffset + p] = list[encoded[p]];
        flash[startImageOffset + p + 1] = encoded[p + 1];
    }
    for (int k = 0; k < totalCount; ++k) {
        const Rgb c = combined[static_cast<std::size_t>(k)];
        // The palette is written twice, with the second copy 0x300 bytes (256 × 3) after the
        // first, three bytes per entry at list[k] * 3.
        for (const std::size_t base : {paletteOffset, paletteOffset + 0x300}) {
            const std::size_t at = base + 3 * static_cast<std::size_t>(list[static_cast<std::size_t>(k)]);
            flash[at] = c.r;
            flash[at + 1] = c.g;
            flash[at + 2] = c.b;
        }
    }
    return {};
}

Status DSP_zu_BIN(Bytes& flash, std::size_t dspLogoOffset, const std::vector<std::uint8_t>& finalImage,
                  const std::vector<std::uint8_t>& list) {
    if (finalImage.size() != kDspLogoSize) return Status::failure(msg::startImageNotWritten(GraphicsMessage::NoFittedDspLogo));
    if (!fits(flash, dspLogoOffset, kDspLogoSize)) return Status::failure(msg::startImageNotWritten(GraphicsMessage::DspLogoOutsideImage));
    // Any logo entry without a slot in `list` refuses the whole write.
    if (std::any_of(finalImage.begin(), finalImage.end(), [&](std::uint8_t e) { return e >= list.size(); }))
        return Status::failure(msg::startImageNotWritten(GraphicsMessage::NoAvailableEntries));
    for (std::size_t p = 0; p < kDspLogoSize; ++p) flash[dspLogoOffset + p] = list[finalImage[p]];
    return {};
}

}  // namespace zarvelo
