#pragma once

// Runs work that must not wait on a file on a thread of its own, and waits for it at most a bound far
// above what the work takes: work that hangs (a read blocked in the open of a FIFO, a read of /dev/zero
// that never ends) makes the test fail instead of hanging the suite. Such a thread is left running,
// detached; what the work captured by value lives on with it.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

template <class Result>
std::optional<Result> RunWithinBound(std::function<Result()> work,
                                     std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    struct Shared
    {
        std::mutex lock;
        std::condition_variable done;
        std::optional<Result> result;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, work = std::move(work)] {
        Result result = work();
        const std::lock_guard<std::mutex> hold(shared->lock);
        shared->result = std::move(result);
        shared->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(shared->lock);
    shared->done.wait_for(hold, bound, [&] { return shared->result.has_value(); });
    return shared->result;
}
