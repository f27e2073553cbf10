#pragma once
// A photo file's bytes on their way to decoded pixels, the same for every front end: the file
// size limit, the checks that need no decoder (the JPEG completeness walk, the size the
// header gives, the pixel limit, transparency) in a fixed order around the front end's
// decoder, and BMP files through the program's own decoder. Hostile files are refused before
// anything is decoded; every refusal is German and names the file.

#include "flash/bytes.hpp"
#include "flash/result.hpp"
#include "graphics/photo_scale.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace zarvelo {

// Largest photo file read.
inline constexpr std::size_t kMaxPhotoFileSize = 256u << 20;

// Which reader of the front end's decoder takes the bytes.
enum class PhotoFormat { Unknown, Bmp, Jpeg, Gif, Other };

// Why the decoder gave no pixels.
enum class PhotoDecodeFailure { UnknownFormat, Damaged, Unsupported };

struct PhotoSize {
    int width = 0, height = 0;
};

// A front end's picture decoder (the toolkit's image readers on the desktop). It only turns
// bytes into pixels; every check and refusal is the photo road's.
class PhotoDecoder {
public:
    virtual ~PhotoDecoder() = default;
    // By the bytes' content, not a file name.
    virtual PhotoFormat format(ByteView bytes) const = 0;
    // The size the header gives, when the reader knows it before decoding.
    virtual std::optional<PhotoSize> headerSize(ByteView bytes) const = 0;
    // The pixels, turned as the file's orientation says, and the alpha bytes whenever the
    // picture has an alpha channel (opaque or not).
    virtual std::variant<Photo, PhotoDecodeFailure> decode(ByteView bytes) const = 0;
};

// The toolkit decodes a cut JPEG without complaint and fills the rest with grey; complete
// means an end marker after the last scan.
bool jpegComplete(ByteView bytes);

// A progressive JPEG is decoded once per scan; encoders write about ten, a hostile file
// thousands that cost the decoder minutes.
inline constexpr int kMaxJpegScans = 100;

// The JPEG's scans (start-of-scan markers) counted up to the end marker.
int jpegScanCount(ByteView bytes);

// Whether the JPEG's coded data can hold the pixels its frame header claims: every 8 x 8 block
// costs at least two bits in a sequential file (a DC code and an end of block), one in a
// progressive file (its first DC scan). The readers show the blocks without data as flat grey.
// Arithmetic-coded and lossless files have no such floor and pass.
bool jpegDataHoldsFrame(ByteView bytes);

// The toolkit paints the rows of a cut GIF black; complete means the first picture's data end
// with their terminating block.
bool gifComplete(ByteView bytes);

// Cameras set to Adobe RGB often say so only in EXIF: colour space "uncalibrated" with the
// interoperability index "R03", or the colour space value 2 some makers write.
bool exifMarksAdobeRgb(ByteView jpeg);

// Decodes a photo file held in memory through `decoder`.
Result<Photo> decodePhoto(ByteView bytes, const PhotoDecoder& decoder);

// Reads the file and decodes it; a refusal's message names the file.
Result<Photo> loadPhotoFile(const std::string& path, const PhotoDecoder& decoder);

}  // namespace zarvelo
