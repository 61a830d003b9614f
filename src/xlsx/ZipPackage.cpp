/*
 * Writes a package's parts as a zip archive with libzip. The archive's bytes go through the source
 * function WriteIntoTarget into a PackageTarget, whose save object holds the new file.
 * CanReplaceFile runs first, so a target that cannot be replaced fails before any work is done.
 * Each part is added either from data deflated ahead or raw, with its compression set per part.
 * Closing the archive writes it out, and a failure or a stop discards it.
 */
#include "xlsx/ZipPackage.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QFile>
#include <cerrno>

#include "xlsx/PackageTarget.h"
#include "xlsx/PartDeflate.h"
#include "xlsx/PartSource.h"

namespace xlsx {
namespace {

std::string FolderOf(const std::string& path)
{
    // Unlike a folder used for joining, this has no trailing slash. A bare name gives ".", and
    // "/a.xlsx" gives "/".
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool CanReplaceFile(const std::string& path, std::string& error, int* systemError)
{
    const auto refuse = [&](const std::string& text, int code) {
        error = text;
        if (systemError)
            *systemError = code;
        return false;
    };
    if (systemError)
        *systemError = 0;
    struct stat folder;
    // stat follows symbolic links, so a link to a folder counts as a folder.
    if (::stat(FolderOf(path).c_str(), &folder) != 0) {
        const int code = errno;
        return refuse("the folder does not exist: " + FolderOf(path), code);
    }
    if (!S_ISDIR(folder.st_mode))
        return refuse("the folder does not exist: " + FolderOf(path), ENOTDIR);
    struct stat st;
    // When the target cannot be examined, it is taken as absent and may be written.
    if (::stat(path.c_str(), &st) != 0)
        return true;
    if (!S_ISREG(st.st_mode))
        return refuse("not a file: " + path, S_ISDIR(st.st_mode) ? EISDIR : EACCES);
    // The read-only mark is honoured even for a user whom the system would let write anyway.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)
        return refuse("the file is read-only: " + path, EACCES);
    return true;
}

bool WritePackage(const std::string& path, const std::vector<PackagePart>& parts, std::string& error,
                  int* systemError, PackageWriteChecks* checks)
{
    // Cleared first, so a checks object used before does not report an old stop.
    if (checks)
        checks->stopped = false;
    if (!CanReplaceFile(path, error, systemError))
        return false;
    PackageTarget target;
    target.checks = checks;
    zip_error_init(&target.error);
    if (!target.save.open(QFile::decodeName(path.c_str()))) {
        error = "cannot create the workbook " + path + ": " + target.save.errorText().toStdString();
        if (systemError)
            *systemError = target.save.errorCode();
        zip_error_fini(&target.error);
        return false;
    }
    zip_error_t openError;
    zip_error_init(&openError);
    zip_source_t* source = zip_source_function_create(WriteIntoTarget, &target, &openError);
    // On failure, libzip leaves the source with its creator, so it is freed here. On success, the
    // archive owns it.
    zip_t* archive = source ? zip_open_from_source(source, ZIP_CREATE, &openError) : nullptr;
    if (!archive) {
        if (source)
            zip_source_free(source);
        error = std::string("cannot start the workbook: ") + zip_error_strerror(&openError);
        zip_error_fini(&openError);
        zip_error_fini(&target.error);
        return false;
    }
    zip_error_fini(&openError);
    bool written = true;
    // The large parts not deflated ahead yet start now, side by side.
    std::vector<std::shared_future<DeflatedPart>> deflated;
    deflated.reserve(parts.size());
    // A part that was not deflated ahead but gets a valid future here is also taken from the
    // deflated data. Compression is set below only for parts that still have no valid future.
    for (const PackagePart& part : parts)
        deflated.push_back(part.deflated.valid() ? part.deflated : DeflateAhead(part));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const PackagePart& part = parts[i];
        zip_source_t* data = PartSource(archive, part, deflated[i]);
        const zip_int64_t index =
            data ? zip_file_add(archive, part.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A source that zip_file_add refused is still the caller's to free.
            if (data)
                zip_source_free(data);
            error = "cannot add part " + part.name;
            written = false;
            break;
        }
        // zlib's standard level: libzip's own default, its strongest, takes several times as long on the
        // long, repetitive XML of a sheet of many cells and saves only a few per cent of it.
        if (!deflated[i].valid())
            zip_set_file_compression(archive, index, part.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                     part.compress ? kDeflateLevel : 0);
    }
    // The parts are actually read, compressed and written during zip_close, so most write failures
    // show up here.
    if (written && zip_close(archive) != 0) {
        // A stop by the checks returns without an error text, as the checks contract requires.
        if (checks && checks->stopped) {
            zip_discard(archive);  // the unfinished file goes with the AtomicSave
            zip_error_fini(&target.error);
            return false;
        }
        error = std::string("cannot write the workbook: ") + zip_strerror(archive);
        if (!target.save.errorText().isEmpty())
            error += " (" + target.save.errorText().toStdString() + ")";
        if (systemError)
            *systemError = target.save.errorCode();
        written = false;
    }
    // Also covers a part that failed to be added, which leaves the archive unclosed.
    if (!written)
        zip_discard(archive);  // the unfinished file goes with the AtomicSave
    zip_error_fini(&target.error);
    return written;
}

}  // namespace xlsx
