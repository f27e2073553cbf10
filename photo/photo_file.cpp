#include "photo/photo_file.hpp"

#include "photo/rgb_qimage.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <memory>
#include <string_view>

namespace zarvelo {

namespace {

// The toolkit's own limit for one decoded picture, in MB; above kMaxPhotoPixels in 32 bits.
constexpr int kAllocationLimitMb = 256;

PhotoDecodeFailure readerFailure(QImageReader::ImageReaderError error) {
    switch (error) {
    case QImageReader::UnsupportedFormatError: return PhotoDecodeFailure::UnknownFormat;
    case QImageReader::InvalidDataError: return PhotoDecodeFailure::Damaged;
    case QImageReader::DeviceError: return PhotoDecodeFailure::Damaged;
    default: return PhotoDecodeFailure::Unsupported;
    }
}

// The readers report in English on the console; the photo road's German message says it
// instead. (libpng writes its own errors to stderr directly, out of reach.)
class QuietReaders {
public:
    QuietReaders() { previous_ = qInstallMessageHandler(&QuietReaders::handle); }
    ~QuietReaders() { qInstallMessageHandler(previous_); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const bool reader = context.category && std::string_view(context.category).starts_with("qt.gui.imageio");
        if (!reader && previous_) previous_(type, context, text);
    }
    static inline QtMessageHandler previous_ = nullptr;
};

// A reader over bytes the caller keeps alive, quiet while it lives.
class Reader {
public:
    explicit Reader(ByteView bytes)
        : data_(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))),
          buffer_(&data_) {
        buffer_.open(QIODevice::ReadOnly);
        reader_ = std::make_unique<QImageReader>(&buffer_);
        reader_->setAutoTransform(true);
    }
    QImageReader& operator*() { return *reader_; }
    QImageReader* operator->() { return reader_.get(); }

private:
    QuietReaders quiet_;
    QByteArray data_;
    QBuffer buffer_;
    std::unique_ptr<QImageReader> reader_;
};

// The pixels, and every alpha byte when the picture has an alpha channel.
Photo toPhoto(const QImage& decoded) {
    Photo photo;
    if (!decoded.hasAlphaChannel()) {
        photo.picture = toRgbImage(decoded);
        return photo;
    }
    const int w = decoded.width(), h = decoded.height();
    photo.picture = RgbImage(w, h);
    const QImage image = decoded.convertToFormat(QImage::Format_RGBA8888);
    photo.alpha.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* line = image.constScanLine(y);
        std::uint8_t* rgb = photo.picture.rgb.data() + photo.picture.offset(0, y);
        std::uint8_t* alpha = photo.alpha.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            std::copy_n(line + 4 * x, 3, rgb + 3 * x);
            alpha[x] = line[4 * x + 3];
        }
    }
    return photo;
}

}  // namespace

PhotoFormat QtPhotoDecoder::format(ByteView bytes) const {
    Reader reader(bytes);
    const QByteArray format = reader->format();
    if (format.isEmpty()) return PhotoFormat::Unknown;
    if (format == "bmp") return PhotoFormat::Bmp;
    if (format == "jpeg") return PhotoFormat::Jpeg;
    return PhotoFormat::Other;
}

std::optional<PhotoSize> QtPhotoDecoder::headerSize(ByteView bytes) const {
    Reader reader(bytes);
    const QSize size = reader->size();
    if (!size.isValid()) return std::nullopt;
    return PhotoSize{size.width(), size.height()};
}

std::variant<Photo, PhotoDecodeFailure> QtPhotoDecoder::decode(ByteView bytes) const {
    Reader reader(bytes);
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    QImage image;
    if (!reader->read(&image) || image.isNull()) return readerFailure(reader->error());
    return toPhoto(image);
}

Result<Photo> loadPhotoFile(const std::string& path) { return loadPhotoFile(path, QtPhotoDecoder{}); }

const char* photoFileFilter() {
    return "Bilder (*.jpg *.jpeg *.png *.bmp *.gif *.webp *.tif *.tiff *.JPG *.JPEG *.PNG *.BMP)|"
           "*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.webp;*.tif;*.tiff;*.JPG;*.JPEG;*.PNG;*.BMP";
}

}  // namespace zarvelo
