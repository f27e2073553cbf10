// Photo file bytes through the photo road's own checks around a scripted decoder (the real
// decoders need the toolkit, which this build has not): the JPEG walks, the GIF walk, the EXIF
// reading, the limits and the checks of what a decoder gives. Whatever the bytes, the road
// must refuse with a message or give a picture whose bytes match its size; a file the walks
// call cut, and a header over the limit, never reach the decoder.
//
// Input: byte 0 the decoder's script (bits 0-2 the format: unknown, BMP, JPEG, GIF, other;
// bit 3 the header tells the size; bits 4-5 the decoded answer: a picture, damaged, a picture
// short of its bytes, a picture with alpha), bytes 1-4 the header's width and height (16 bits
// each, the decoded picture takes their low 6 bits); the rest is the file.

#include "graphics/photo_road.hpp"
#include "workspace/photo_file.hpp"

#include <cstdlib>

using namespace zarvelo;

namespace {

class ScriptedDecoder final : public PhotoDecoder {
public:
    PhotoFormat kind = PhotoFormat::Other;
    std::optional<PhotoSize> header;
    int answer = 0;
    int width = 0, height = 0;
    Bytes alpha;
    mutable int decodes = 0;

    PhotoFormat format(ByteView) const override { return kind; }
    std::optional<PhotoSize> headerSize(ByteView) const override { return header; }
    std::variant<Photo, PhotoDecodeFailure> decode(ByteView) const override {
        ++decodes;
        if (answer == 1) return PhotoDecodeFailure::Damaged;
        Photo photo{RgbImage(width, height, Rgb{1, 2, 3}), {}};
        if (answer == 2 && !photo.picture.rgb.empty()) photo.picture.rgb.pop_back();
        if (answer == 3) photo.alpha = alpha;
        return photo;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    const ByteView file(data + 5, size - 5);
    // The walks on their own: any bytes, no reading outside them.
    const bool complete = jpegComplete(file), gifWhole = gifComplete(file);
    if (jpegScanCount(file) < 0) std::abort();
    (void)jpegDataHoldsFrame(file);
    (void)exifMarksAdobeRgb(file);

    ScriptedDecoder decoder;
    const int kind = data[0] & 7;
    decoder.kind = kind == 0 ? PhotoFormat::Unknown
                 : kind == 1 ? PhotoFormat::Bmp
                 : kind == 2 ? PhotoFormat::Jpeg
                 : kind == 3 ? PhotoFormat::Gif
                             : PhotoFormat::Other;
    const int headerWidth = data[1] << 8 | data[2], headerHeight = data[3] << 8 | data[4];
    if (data[0] & 8) decoder.header = PhotoSize{headerWidth, headerHeight};
    decoder.answer = data[0] >> 4 & 3;
    decoder.width = headerWidth & 63;
    decoder.height = headerHeight & 63;
    const std::size_t pixels = static_cast<std::size_t>(decoder.width) * static_cast<std::size_t>(decoder.height);
    for (std::size_t i = 0; i < pixels; ++i) decoder.alpha.push_back(file.empty() ? 0 : file[i % file.size()]);

    const Result<Photo> decoded = decodePhoto(file, decoder);
    if (!decoded.ok()) {
        if (decoded.message().empty()) std::abort();
    } else {
        const RgbImage& picture = decoded->picture;
        if (picture.width <= 0 || picture.height <= 0) std::abort();
        if (static_cast<long long>(picture.width) * picture.height > kMaxPhotoPixels) std::abort();
        const auto n = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
        if (picture.rgb.size() != 3 * n) std::abort();
        if (decoded->hasAlpha() && decoded->alpha.size() != n) std::abort();
    }
    // What needs no decoder is refused before it is asked.
    const bool cut = (decoder.kind == PhotoFormat::Jpeg && !complete) || (decoder.kind == PhotoFormat::Gif && !gifWhole);
    // A BMP is read by our own decoder from its own header; the scripted header size is not asked.
    const bool overLimit = decoder.kind != PhotoFormat::Bmp && decoder.header
                        && !checkPhotoSize(headerWidth, headerHeight).ok();
    if ((cut || overLimit || decoder.kind == PhotoFormat::Unknown || decoder.kind == PhotoFormat::Bmp) && decoder.decodes != 0)
        std::abort();
    if ((cut || overLimit) && decoded.ok()) std::abort();
    return 0;
}
