#pragma once
// Which road a picture file takes into the start image editor. A BMP of exactly the start
// image's or the DSP logo's size with at most 256 colours goes the exact road "BILD-DATEI LADEN"
// has always taken, with its refusals; every other picture goes the photo road ("FOTO
// ANPASSEN"), and the user is told why in one line. The window's button, its drops and a drop
// on the main window all ask here.

#include "flash/bytes.hpp"
#include "flash/result.hpp"
#include "graphics/rgb_image.hpp"

#include <optional>
#include <string>

namespace zarvelo {

enum class PictureRoad { Exact, Fit };

struct PictureRoadChoice {
    PictureRoad road = PictureRoad::Exact;
    // Exact: the picture, or the refusal loadPictureFile gives.
    Result<RgbImage> picture = RgbImage{};
    // Fit: why the picture is fitted.
    std::optional<Message> reason;
};

// The choice for the file at `path`. Only the head of a file that is no BMP, or a BMP of
// another size, is read; the photo road reads the file itself.
PictureRoadChoice choosePictureRoad(const std::string& path);

}  // namespace zarvelo
