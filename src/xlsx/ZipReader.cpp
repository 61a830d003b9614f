#include "xlsx/ZipReader.h"

#include <zip.h>

#include <QFile>
#include <cstdio>

#include "fe/FileOpen.h"

namespace xlsx {
namespace {

constexpr zip_int64_t kMaxEntries = 10000;
// Far above the parts of any template (a sheet of a hundred thousand formatted cells is a few
// megabytes), and low enough that a part, its parsed tree and what is kept of it stay small.
constexpr zip_uint64_t kMaxPartSize = 16u << 20;
// All parts read from one package together: many parts each under the bound of one must not fill
// memory either.
constexpr zip_uint64_t kMaxPackageSize = 48u << 20;

}  // namespace

ZipReader::~ZipReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipReader::Open(const std::string& path, std::string& error)
{
    // A template is read on the program's own: only a regular file, opened without waiting (a FIFO under
    // the name would stop the output, a link to a device would be read for ever).
    std::FILE* stream = fe::OpenForReading(QFile::decodeName(path.c_str()));
    if (!stream) {
        error = "cannot open the workbook " + path;
        return false;
    }
    zip_error_t openError;
    zip_error_init(&openError);
    // The source owns the stream from here on, and the archive the source once it is opened.
    zip_source_t* source = zip_source_filep_create(stream, 0, -1, &openError);
    if (!source) {
        std::fclose(stream);
        zip_error_fini(&openError);
        error = "cannot open the workbook " + path;
        return false;
    }
    m_zip = zip_open_from_source(source, ZIP_RDONLY, &openError);
    zip_error_fini(&openError);
    if (!m_zip) {
        zip_source_free(source);
        error = "cannot open the workbook " + path;
        return false;
    }
    if (zip_get_num_entries(m_zip, 0) > kMaxEntries) {
        error = "too many parts in " + path;
        return false;
    }
    return true;
}

bool ZipReader::Has(const std::string& name) const
{
    return m_zip && zip_name_locate(m_zip, name.c_str(), 0) >= 0;
}

bool ZipReader::Read(const std::string& name, std::string& data, std::string& error) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (!m_zip || zip_stat(m_zip, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = "missing part " + name;
        return false;
    }
    if (st.size > kMaxPartSize) {
        error = "part too large: " + name;
        return false;
    }
    if (st.size > kMaxPackageSize - m_read) {
        error = "the parts of the workbook are too large together";
        return false;
    }
    m_read += st.size;
    zip_file_t* file = zip_fopen(m_zip, name.c_str(), 0);
    if (!file) {
        error = "cannot read part " + name;
        return false;
    }
    data.assign(st.size, '\0');
    const zip_int64_t got = zip_fread(file, data.data(), st.size);
    zip_fclose(file);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
        error = "damaged part " + name;
        return false;
    }
    return true;
}

}  // namespace xlsx
