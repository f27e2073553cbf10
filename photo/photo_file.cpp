#include "photo/photo_file.hpp"

#include "graphics/photo_road.hpp"
#include "photo/cmyk_jpeg.hpp"
#include "photo/decoded_picture.hpp"
#include "photo/heif_photo.hpp"
#include "photo/jxl_photo.hpp"
#include "photo/quiet_console.hpp"
#include "workspace/file_io.hpp"
#include "workspace/messages.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QColorSpace>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

namespace zarvelo {

namespace {

// The toolkit's own limit for one decoded picture, in MB: kMaxPhotoPixels at 16 bits a
// channel with alpha, so the pixel count alone decides, whatever the depth.
constexpr int kAllocationLimitMb = static_cast<int>(kMaxPhotoPixels * 8 / (1 << 20)) + 1;

PhotoDecodeFailure readerFailure(QImageReader::ImageReaderError error) {
    switch (error) {
    case QImageReader::UnsupportedFormatError: return PhotoDecodeFailure::UnknownFormat;
    case QImageReader::InvalidDataError: return PhotoDecodeFailure::Damaged;
    case QImageReader::DeviceError: return PhotoDecodeFailure::Damaged;
    default: return PhotoDecodeFailure::Unsupported;
    }
}

// The readers report in English on the console; the photo road's German message says it
// instead; what the libraries write to stderr directly QuietConsole keeps away.
class QuietReaders {
public:
    QuietReaders() {
        dataRanOut_ = false;
        previous_ = qInstallMessageHandler(&QuietReaders::handle);
    }
    ~QuietReaders() { qInstallMessageHandler(previous_); }

    // libjpeg only warns when a scan's data end before its blocks do, and the reader
    // paints the rest grey; that is a damaged file.
    static bool dataRanOut() { return dataRanOut_; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const std::string_view category = context.category ? context.category : "";
        if (category == "qt.gui.imageio.jpeg" && text.contains(QLatin1String("premature end"), Qt::CaseInsensitive))
            dataRanOut_ = true;
        const bool reader = category.starts_with("qt.gui.imageio") || category.starts_with("qt.gui.icc");
        if (!reader && previous_) previous_(type, context, text);
    }
    static inline QtMessageHandler previous_ = nullptr;
    static inline thread_local bool dataRanOut_ = false;
};

// A reader over bytes the caller keeps alive, quiet while it lives.
class Reader {
public:
    explicit Reader(ByteView bytes)
        : data_(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))),
          buffer_(&data_) {
        buffer_.open(QIODevice::ReadOnly);
        reader_ = std::make_unique<QImageReader>(&buffer_);
        reader_->setAutoTransform(false);  // turned after the colour conversion
    }
    QImageReader& operator*() { return *reader_; }
    QImageReader* operator->() { return reader_.get(); }

private:
    QuietConsole console_;
    QuietReaders quiet_;
    QByteArray data_;
    QBuffer buffer_;
    std::unique_ptr<QImageReader> reader_;
};

// The colour space the picture's pixels are in, as far as the file says.
QColorSpace colourSpaceOf(const QImage& image, const QByteArray& format, ByteView bytes) {
    const QColorSpace space = image.colorSpace();
    if (!space.isValid()) {
        if (format == "jpeg" && exifMarksAdobeRgb(bytes)) return QColorSpace(QColorSpace::AdobeRgb);
        return space;
    }
    // A PNG's gAMA of 1/2.2 stands for sRGB in every program that wrote one; taken literally
    // it would darken the shadows a little.
    if (space.primaries() == QColorSpace::Primaries::SRgb && space.transferFunction() == QColorSpace::TransferFunction::Gamma &&
        std::abs(space.gamma() - 2.2f) < 0.01f)
        return QColorSpace(QColorSpace::SRgb);
    return space;
}

}  // namespace

PhotoFormat QtPhotoDecoder::format(ByteView bytes) const {
    Reader reader(bytes);
    const QByteArray format = reader->format();
    if (format.isEmpty()) return PhotoFormat::Unknown;
    if (format == "bmp") return PhotoFormat::Bmp;
    if (format == "jpeg") return PhotoFormat::Jpeg;
    if (format == "gif") return PhotoFormat::Gif;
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
    const QByteArray format = reader->format();  // empty once read
    if (format == "jpeg") {
        std::variant<std::monostate, QImage, PhotoDecodeFailure> cmyk = decodeCmykJpeg(bytes);
        if (const auto* failure = std::get_if<PhotoDecodeFailure>(&cmyk)) return *failure;
        if (auto* inks = std::get_if<QImage>(&cmyk)) return finishedPhoto(std::move(*inks), reader->transformation());
    }
    QImage image;
    if (!reader->read(&image) || image.isNull()) return readerFailure(reader->error());
    if (QuietReaders::dataRanOut()) return PhotoDecodeFailure::Damaged;
    image.setColorSpace(colourSpaceOf(image, format, bytes));
    return finishedPhoto(std::move(image), reader->transformation());
}

PhotoFormat PhotoReaders::format(ByteView bytes) const {
    const QuietConsole quiet;
    return decoderFor(bytes).format(bytes);
}

std::optional<PhotoSize> PhotoReaders::headerSize(ByteView bytes) const {
    const QuietConsole quiet;
    return decoderFor(bytes).headerSize(bytes);
}

std::variant<Photo, PhotoDecodeFailure> PhotoReaders::decode(ByteView bytes) const {
    const QuietConsole quiet;
    return decoderFor(bytes).decode(bytes);
}

const PhotoDecoder& PhotoReaders::decoderFor(ByteView bytes) const {
    static const HeifPhotoDecoder heif;
    static const JxlPhotoDecoder jxl;
    static const QtPhotoDecoder qt;
    if (jxl.format(bytes) != PhotoFormat::Unknown) return jxl;
    if (heif.format(bytes) != PhotoFormat::Unknown) return heif;
    return qt;
}

Result<Photo> loadPhotoFile(const std::string& path) { return loadPhotoFile(path, PhotoReaders{}); }

namespace {

// The checks the photo road makes before it decodes a JPEG, so a first look never costs
// what the full decode would refuse.
bool jpegPassesChecks(ByteView bytes, const PhotoDecoder& decoder) {
    if (decoder.format(bytes) != PhotoFormat::Jpeg) return false;
    if (!jpegComplete(bytes) || jpegScanCount(bytes) > kMaxJpegScans) return false;
    const std::optional<PhotoSize> size = decoder.headerSize(bytes);
    if (!size || !checkPhotoSize(size->width, size->height).ok()) return false;
    return jpegDataHoldsFrame(bytes);
}

}  // namespace

Result<Photo> loadPhotoFile(const std::string& path, const std::function<void(PhotoPreview)>& preview) {
    if (preview) {
        const Result<Bytes> file = readWholeFile(path, kMaxPhotoFileSize, Message(WorkspaceMessage::PhotoFileTooLarge));
        const QtPhotoDecoder qt;
        if (file.ok() && jpegPassesChecks(file.value(), qt)) {
            QImageIOHandler::Transformations turn;
            {
                Reader reader(file.value());
                turn = reader->transformation();
            }
            if (std::optional<PhotoPreview> look = decodeJpegPreview(file.value(), kPhotoPreviewSide, turn))
                preview(std::move(*look));
        }
    }
    return loadPhotoFile(path);
}

const char* photoFileFilter() {
    return "Bilder (*.jpg *.jpeg *.png *.bmp *.gif *.webp *.tif *.tiff *.heic *.heif *.avif *.jxl "
           "*.JPG *.JPEG *.PNG *.BMP *.HEIC *.HEIF *.AVIF *.JXL)|"
           "*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif;*.jxl;"
           "*.JPG;*.JPEG;*.PNG;*.BMP;*.HEIC;*.HEIF;*.AVIF;*.JXL";
}

}  // namespace zarvelo
