#include "fe/img/PictureReader.h"

#include "fe/FileOpen.h"

namespace fe::img {

PictureReader::PictureReader(const QString& path)
{
    // The file keeps its name, so that the reader takes the format its extension names first, as a reader
    // given the name would.
    if (fe::OpenForReading(m_file, path))
        m_reader.setDevice(&m_file);
}

}  // namespace fe::img
