#pragma once

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <memory>

#include "fe/HeldRemoval.h"
#include "fe/img/PictureFile.h"

class QByteArray;
class QImage;

namespace fe::img {

// The temporary pictures the workbook outputs put into workbooks (turned and rendered photos, map
// pictures). Each cache makes a private folder "imgcache-XXXXXX/" in the writable folder, so that two
// runs never share or delete each other's pictures; the folder goes with everything in it on Remove, on the
// background removals' thread (fe/BackgroundRemoval.h), so that the end of a run of thousands of pictures
// never waits for their deletion.
class ImageCache
{
public:
    ImageCache() = default;
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;
    virtual ~ImageCache();

    // Removes a folder made before, makes a new one, resets the running number and starts the picture
    // saver. False, with an empty path, when no folder can be made.
    bool Create();
    // Hands the folder with everything in it to the background removal and empties the path.
    void Remove();

    QString Path() const;  // ends with '/', or empty
    // The running number for the next picture file name; each call takes one. SaveImage may be called on
    // several threads at once (the report's picture workers): each save takes a name of its own.
    int NextNumber() { return m_number++; }
    FileIO& Files() { return m_fileIO; }

    // Saves the picture as "img<n>." + jpg, png, gif, tif or bmp for types 0 to 4 and gives its path.
    // False when there is no folder, for another type (the number is then kept), or when the save fails;
    // the running number moves on whatever the save gives. When given, `errorCode` receives the system's
    // error number of a save that failed (ENOENT for a folder gone, ENOSPC, EFBIG, ...; 0 otherwise), and
    // `written` the bytes of the file saved.
    bool SaveImage(const QImage& image, int type, QString& path, int* errorCode = nullptr,
                   QByteArray* written = nullptr);

private:
    std::atomic<int> m_number = 0;
    std::unique_ptr<QTemporaryDir> m_dir;
    fe::HeldTree m_held;  // the folder of m_dir, open since it was made
    FileIO m_fileIO{FileIO::NotStarted{}};
};

// Hands every picture folder an earlier run left in the writable folder (an output or a removal ended by a
// kill or a crash) to the background removal: the folders named as ImageCache::Create names them, real
// folders (not links) of this user. Called at start while this program holds the single-instance lock, so
// that no other run's output is using one.
void RemoveLeftPictureFolders();

}  // namespace fe::img
