#pragma once

#include <QString>
#include <functional>

#include "fe/OrderedWorkers.h"
#include "xlsx/PictureBytes.h"

// A photo's picture ready to be placed in a workbook: the picture file (a scratch picture of the run or
// the photo's stored copy), its bytes as the maker encoded or read them, and where the picture lies in its
// box, in pixels. Nothing is placed for a picture that was not made.
struct PhotoPicture
{
    bool made = false;
    QString file;
    xlsx::PictureBytes bytes;
    double x = 0, y = 0, width = 0, height = 0;
};

// Makes the pictures of a run of photos on worker threads ahead of the caller, who takes them one at a
// time in run order and places them: the workers read, reduce, cut, encode and save each picture; every
// decision and the workbook stay on the caller's thread, in order. So the workbook is the same, cell for
// cell and picture for picture, whatever the number of workers.
//
// The maker is called with a photo's place in the run, on any thread and several at once: it reads only
// what stays unchanged while the pool lasts. Workers run a few pictures ahead of the last one taken, and
// each holds one decoded photo at a time, so no more photos are decoded at once than there are workers
// and only finished pictures (files) wait, however long the run. A maker that throws gives a picture
// that was not made.
class PhotoPicturePool
{
public:
    using Maker = std::function<PhotoPicture(qsizetype index)>;

    // count: the photos of the run; threads: the number of workers, 0 one per core, 1 makes every picture
    // in Take on the caller's thread.
    PhotoPicturePool(qsizetype count, Maker maker, int threads);
    PhotoPicturePool(const PhotoPicturePool&) = delete;
    PhotoPicturePool& operator=(const PhotoPicturePool&) = delete;
    // Stops the workers after the picture each has in hand, so a cancelled run ends within the time of
    // one picture; pictures not taken are left to the run's scratch folder.
    ~PhotoPicturePool();

    // The picture of the photo at the index (0 to count - 1), taken in increasing order, each once;
    // pictures of skipped places are dropped. While it waits for a worker it lets the application's
    // events through, so that the progress window keeps drawing and its cancel button is seen.
    PhotoPicture Take(qsizetype index);

    int Workers() const { return m_workers.Workers(); }

private:
    // The maker, where a throw gives a picture that was not made.
    static PhotoPicture Make(const Maker& maker, qsizetype index);

    fe::OrderedWorkers<PhotoPicture> m_workers;
};
