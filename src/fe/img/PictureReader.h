#pragma once

#include <QFile>
#include <QImageReader>
#include <QString>

namespace fe::img {

// A picture reader on a file the program reads on its own (thumbnails, stored maps, cached tiles, photos
// of the project): the file is opened without waiting and only when it is a regular file
// (fe::OpenForReading), so that a FIFO or a device in its place is a missing picture instead of a hang.
// When the file cannot be opened the reader has no device: its size is invalid and every read fails.
class PictureReader
{
public:
    explicit PictureReader(const QString& path);
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    QImageReader& reader() { return m_reader; }
    QImageReader* operator->() { return &m_reader; }

private:
    QFile m_file;
    QImageReader m_reader;
};

}  // namespace fe::img
