#include "fe/img/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include "fe/AtomicSave.h"
#include "fe/NewFileWrite.h"
#include "fe/img/Image.h"
#include "fe/img/PictureReader.h"

int ImageKindOfExtension(const QString& extension)
{
    static const struct
    {
        const char* lower;
        const char* upper;
        int kind;
    } table[] = {{"jpg", "JPG", kImageJpeg}, {"jpeg", "JPEG", kImageJpeg}, {"png", "PNG", kImagePng},
                 {"gif", "GIF", kImageGif},  {"tif", "TIF", kImageTiff},   {"tiff", "TIFF", kImageTiff},
                 {"bmp", "BMP", kImageBmp}};
    for (const auto& row : table) {
        if (extension == QLatin1String(row.lower) || extension == QLatin1String(row.upper))
            return row.kind;
    }
    return kImageOther;
}

namespace fe::img {

bool FileIO::GetImageSize(int& width, int& height, const QString& fileName) const
{
    width = 0;
    height = 0;
    if (m_status != kRunning)
        return false;
    PictureReader file(fileName);
    QImageReader& reader = file.reader();
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return false;
    width = size.width();
    height = size.height();
    return true;
}

namespace {

// The writer format of the file's extension (ImageKindOfExtension: JPEG, GIF, TIFF, BMP, anything else
// PNG), or null when no writer of that format is installed (there is no GIF writer).
const char* WriteFormatOf(const QString& fileName)
{
    const char* format = "png";
    switch (ImageKindOfExtension(QFileInfo(fileName).suffix())) {
        case kImageJpeg:
            format = "jpeg";
            break;
        case kImageGif:
            format = "gif";
            break;
        case kImageTiff:
            format = "tiff";
            break;
        case kImageBmp:
            format = "bmp";
            break;
        default:
            break;
    }
    // The installed writers do not change while the program runs: they are asked for once.
    static const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    return writable.contains(format) ? format : nullptr;
}

}  // namespace

const char* FileIO::SaveFormat(const QString& fileName, const Image& image) const
{
    return m_status == kRunning && !image.IsNull() ? WriteFormatOf(fileName) : nullptr;
}

bool FileIO::SaveImage(const QString& fileName, const Image& image) const
{
    const char* format = SaveFormat(fileName, image);
    if (format == nullptr)
        return false;
    fe::AtomicSave file(fileName);
    if (!file.isOpen())
        return false;
    QImageWriter writer(file.device(), format);
    if (!writer.write(image.Picture()))
        return false;  // the half-written copy is dropped, the old file stays
    return file.commit();
}

QByteArray FileIO::Encode(const Image& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image.Picture()))
        return {};
    return bytes;
}

bool FileIO::SaveNewImage(const QString& fileName, const Image& image, int* errorCode,
                          QByteArray* written) const
{
    if (errorCode)
        *errorCode = 0;
    const char* format = SaveFormat(fileName, image);
    if (format == nullptr)
        return false;
    // Encoded in memory first, so that the write below is one call whose failure says why.
    QByteArray bytes = Encode(image, format);
    // Only a name that is not there yet is written, so no file of anyone's is ever cut short; a failed
    // write leaves nothing under the name.
    if (bytes.isEmpty() || fe::WriteNewFile(fileName, bytes, errorCode) != fe::NewFileWrite::kWritten)
        return false;
    if (written)
        *written = std::move(bytes);
    return true;
}

bool FileIO::SaveNewImageIn(const fe::HeldFolder& folder, const QString& name, const Image& image,
                            int* errorCode, QByteArray* written) const
{
    if (errorCode)
        *errorCode = 0;
    const char* format = SaveFormat(name, image);
    if (format == nullptr)
        return false;
    QByteArray bytes = Encode(image, format);
    if (bytes.isEmpty() ||
        fe::WriteNewFileIn(folder, QFile::encodeName(name), bytes, errorCode) != fe::NewFileWrite::kWritten)
        return false;
    if (written)
        *written = std::move(bytes);
    return true;
}

}  // namespace fe::img
