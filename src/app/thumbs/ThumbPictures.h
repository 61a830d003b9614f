#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace app {

// Thumbnails of one size for a list or wall of photos: each thumbnail file is read on worker threads when
// its cell is wanted (shown), and at most Capacity() pictures are held at once; the ones shown longest ago
// go first. Made and used on the window's thread; the workers only read files. A picture read after the
// size changed is dropped.
class ThumbPictures : public QObject
{
    Q_OBJECT

public:
    // The memory the pictures of one size may take together.
    static constexpr qint64 kBudgetBytes = 64LL * 1024 * 1024;

    // How a worker reads the file at the path into a picture for a cell of the size; it must touch nothing
    // but the file.
    using Reader = std::function<QImage(const QString& path, QSize cell)>;

    // The wall's pictures: fitted into their cell, a missing or broken file drawn as such (LoadPlainThumb).
    ThumbPictures();
    // Pictures read by `read` on `workers` threads (at least one is tried).
    ThumbPictures(Reader read, int workers);
    ~ThumbPictures() override;
    ThumbPictures(const ThumbPictures&) = delete;
    ThumbPictures& operator=(const ThumbPictures&) = delete;

    // The files of `folder` ("p%06d.jpg" of the photo ids) fitted into `cell`: forgets every picture held
    // and every read not yet done.
    void Reset(const QString& folder, QSize cell);

    // The photo's picture, or null while it has not been read; a picture found counts as shown now.
    const QImage* Find(std::int32_t photoId);
    // The photos whose cells show now, in the order they are to be read: those not held are read, in
    // place of any read asked for before and not yet begun.
    void Want(const std::vector<std::int32_t>& photoIds);

    // Whether the photo's picture is held.
    bool Holds(std::int32_t photoId) const { return m_held.contains(photoId); }
    // How many pictures are held, and how many may be.
    int Held() const { return int(m_held.size()); }
    int Capacity() const { return m_capacity; }
    // Whether reads asked for are not yet done.
    bool Reading() const;
    // How many files were read so far, of every size.
    int Reads() const { return m_reads; }

signals:
    // Pictures of the photos were read and are held now.
    void Arrived(const std::vector<std::int32_t>& photoIds);

private:
    struct HeldPicture
    {
        QImage picture;
        std::uint64_t shown = 0;  // when its cell last showed
    };
    struct Read
    {
        std::uint64_t generation = 0;
        std::int32_t photoId = 0;
        QImage picture;
    };

    void Work();
    // On the window's thread: takes over what the workers read.
    void TakeReads();
    // Lets go of the pictures shown longest ago, down to the capacity.
    void Trim();

    const Reader m_read;
    QHash<std::int32_t, HeldPicture> m_held;
    std::uint64_t m_clock = 0;
    int m_capacity = 0;
    int m_reads = 0;

    // Shared with the workers, under the lock.
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::uint64_t m_generation = 0;
    QString m_folder;
    QSize m_cell;
    std::deque<std::int32_t> m_queue;
    std::vector<Read> m_inFlight;  // the reads begun, without their pictures
    std::vector<Read> m_done;
    bool m_taking = false;  // a hand-over to the window's thread is on its way
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

}  // namespace app
