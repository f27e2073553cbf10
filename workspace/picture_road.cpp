/*
 * Picks the exact or fit road for a picture file from its first 256 bytes. Files that are not BMP,
 * and BMPs of a size other than the two exact ones, go to the fit road with a reason. A file that
 * cannot be opened, or whose header is damaged, goes to the exact road with loadPictureFile's
 * refusal. A BMP of exact size is loaded in full, and its colour count decides.
 */
#include "workspace/picture_road.hpp"

#include "graphics/colour_set.hpp"
#include "workspace/messages.hpp"
#include "workspace/picture_file.hpp"

#include <array>
#include <fstream>

namespace zarvelo {

namespace {

// True only for the start image's or the DSP logo's exact width and height.
bool exactSize(BmpSize size) {
    return (size.width == kStartImageWidth && size.height == kStartImageHeight) ||
           (size.width == kDspLogoWidth && size.height == kDspLogoHeight);
}

PictureRoadChoice fit(Message reason) {
    PictureRoadChoice choice;
    choice.road = PictureRoad::Fit;
    choice.reason = std::move(reason);
    return choice;
}

// Leaves road at its default, Exact.
PictureRoadChoice exact(Result<RgbImage> picture) {
    PictureRoadChoice choice;
    choice.picture = std::move(picture);
    return choice;
}

}  // namespace

PictureRoadChoice choosePictureRoad(const std::string& path) {
    // 256 bytes cover every header bmpSize parses (54 are enough).
    std::array<std::uint8_t, 256> head{};
    std::size_t got = 0;
    {
        std::ifstream in(path, std::ios::binary);
        // Missing or unreadable: the exact road says why, as it always has.
        if (!in) return exact(loadPictureFile(path));
        in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
        // A shorter file gives fewer bytes. The checks below work on those alone.
        got = static_cast<std::size_t>(in.gcount());
    }
    const ByteView bytes(head.data(), got);
    if (got < 2 || head[0] != 'B' || head[1] != 'M') return fit(Message(WorkspaceMessage::PictureFitNotBmp));
    const std::optional<BmpSize> size = bmpSize(bytes);
    // A damaged BMP header keeps its own refusal.
    if (!size) return exact(loadPictureFile(path));
    if (!exactSize(*size)) return fit(Message(WorkspaceMessage::PictureFitSize, size->width, size->height));
    Result<RgbImage> picture = loadPictureFile(path);
    // A colour count of 0 from START_zaehle_Farben sends a successfully loaded picture to the fit
    // road. A load failure stays on the exact road as its refusal.
    if (picture.ok() && START_zaehle_Farben(picture.value()) == 0) return fit(Message(WorkspaceMessage::PictureFitColours));
    return exact(std::move(picture));
}

}  // namespace zarvelo
