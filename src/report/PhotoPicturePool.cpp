// Photo pictures of a report made on worker threads, handed to the writer in order.
#include "report/PhotoPicturePool.h"

#include <exception>

namespace {

fe::OrderedWorkOptions PictureOptions(int threads)
{
    fe::OrderedWorkOptions options;
    options.threads = threads;
    options.letEventsThrough = true;
    return options;
}

}  // namespace

PhotoPicturePool::PhotoPicturePool(qsizetype count, Maker maker, int threads)
    : m_workers(
          count, [maker = std::move(maker)](qsizetype index) { return Make(maker, index); },
          PictureOptions(threads))
{
}

PhotoPicturePool::~PhotoPicturePool() = default;

PhotoPicture PhotoPicturePool::Make(const Maker& maker, qsizetype index)
{
    try {
        return maker(index);
    } catch (const std::exception&) {
        return {};
    }
}

PhotoPicture PhotoPicturePool::Take(qsizetype index)
{
    return m_workers.Take(index);
}
