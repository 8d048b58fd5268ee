// Strip workers: threads that wait for a frame, take its strips one at a time and go back to
// waiting. Idle, they sleep on a condition variable and cost nothing.
#include "platform/StripWorkers.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int MaxThreads = 4;

int ProcessorsAvailable()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return std::max(CPU_COUNT(&set), 1);
}

class Pool {
public:
    explicit Pool(int helpers) : pid_(getpid())
    {
        for (int i = 0; i < helpers; ++i) {
            try {
                helpers_.emplace_back([this] { Help(); });
            } catch (const std::system_error&) {
                break;  // fewer helpers; the calling thread draws what they would have
            }
        }
    }

    // Never destroyed: a frame drawn while the program ends still finds its workers, and the
    // system ends them with the process.
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    pid_t Owner() const { return pid_; }
    int Threads() const { return static_cast<int>(helpers_.size()) + 1; }

    void Run(int count, const std::function<void(int)>& draw)
    {
        const std::lock_guard oneFrameAtATime(frames_);
        std::unique_lock lock(mutex_);
        job_ = &draw;
        count_ = count;
        next_ = 0;
        pending_ = count;
        wake_.notify_all();
        TakeStrips(lock);
        done_.wait(lock, [this] { return pending_ == 0; });
        job_ = nullptr;
        if (failure_)
            std::rethrow_exception(std::exchange(failure_, nullptr));
    }

private:
    void Help()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return job_ != nullptr && next_ < count_; });
            TakeStrips(lock);
        }
    }

    // Draws strips until none is left to take; the lock is held between strips, not during one.
    void TakeStrips(std::unique_lock<std::mutex>& lock)
    {
        while (job_ != nullptr && next_ < count_) {
            const int strip = next_++;
            const std::function<void(int)>& draw = *job_;
            lock.unlock();
            std::exception_ptr failure;
            try {
                draw(strip);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            if (failure && !failure_)
                failure_ = failure;
            if (--pending_ == 0)
                done_.notify_all();
        }
    }

    const pid_t pid_;
    std::mutex frames_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* job_ = nullptr;  // set while a frame is drawn
    int count_ = 0, next_ = 0, pending_ = 0;
    std::exception_ptr failure_;
    std::vector<std::thread> helpers_;
};

// A child made by fork has none of its parent's threads: it starts workers of its own.
Pool& ThePool()
{
    static std::mutex creation;
    const std::lock_guard lock(creation);
    static Pool* pool = nullptr;
    if (pool == nullptr || pool->Owner() != getpid())
        pool = new Pool(std::min(ProcessorsAvailable(), MaxThreads) - 1);
    return *pool;
}

}  // namespace

namespace StripWorkers {

int Threads() { return ThePool().Threads(); }

void Run(int count, const std::function<void(int)>& draw)
{
    if (count <= 0)
        return;
    Pool& pool = ThePool();
    if (count == 1 || pool.Threads() == 1) {
        for (int k = 0; k < count; ++k)
            draw(k);
        return;
    }
    pool.Run(count, draw);
}

}  // namespace StripWorkers
