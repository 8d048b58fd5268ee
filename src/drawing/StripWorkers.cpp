// Strip workers: threads that wait for a frame, take its strips one at a time and go back to
// waiting. Idle, they sleep on a condition variable and cost nothing.
#include "drawing/StripWorkers.h"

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
                helpers_.emplace_back([this, i] { Help(static_cast<signed char>(i + 1)); });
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

    void Run(int count, const std::function<void(int)>& draw, bool asBefore)
    {
        const std::lock_guard oneFrameAtATime(frames_);
        std::unique_lock lock(mutex_);
        job_ = &draw;
        asBefore_ = asBefore && takenBy_.size() == std::size_t(count);
        if (asBefore_)
            std::swap(preferred_, takenBy_);
        takenBy_.assign(std::size_t(count), NoThread);
        first_ = 0;
        left_ = count;
        pending_ = count;
        ++generation_;
        wake_.notify_all();
        TakeStrips(lock, Caller);
        done_.wait(lock, [this] { return pending_ == 0; });
        job_ = nullptr;
        if (failure_)
            std::rethrow_exception(std::exchange(failure_, nullptr));
    }

private:
    static constexpr signed char NoThread = -1, Caller = 0;

    void Help(signed char me)
    {
        std::unique_lock lock(mutex_);
        unsigned seen = 0;
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            TakeStrips(lock, me);
        }
    }

    // Draws strips until none is left to take; the lock is held between strips, not during one.
    void TakeStrips(std::unique_lock<std::mutex>& lock, signed char me)
    {
        while (job_ != nullptr && left_ > 0) {
            const int strip = Next(me);
            takenBy_[std::size_t(strip)] = me;
            --left_;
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

    // The strip for thread me to take: its own from the run before, when asked for, else the first
    // not taken.
    int Next(signed char me)
    {
        const int count = static_cast<int>(takenBy_.size());
        if (asBefore_)
            for (int k = first_; k < count; ++k)
                if (takenBy_[std::size_t(k)] == NoThread && preferred_[std::size_t(k)] == me)
                    return k;
        while (takenBy_[std::size_t(first_)] != NoThread)
            ++first_;
        return first_;
    }

    const pid_t pid_;
    std::mutex frames_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    unsigned generation_ = 0;  // counts the jobs
    const std::function<void(int)>* job_ = nullptr;  // set while a frame is drawn
    std::vector<signed char> takenBy_;               // by strip: the thread that took it, or NoThread
    std::vector<signed char> preferred_;             // by strip: the thread that took it the run before
    bool asBefore_ = false;
    int first_ = 0;  // no strip before it is left to take
    int left_ = 0, pending_ = 0;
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

void Spread(int count, const std::function<void(int)>& work, bool asBefore)
{
    if (count <= 0)
        return;
    Pool& pool = ThePool();
    if (count == 1 || pool.Threads() == 1) {
        for (int k = 0; k < count; ++k)
            work(k);
        return;
    }
    pool.Run(count, work, asBefore);
}

}  // namespace

namespace StripWorkers {

int Threads() { return ThePool().Threads(); }

void Run(int count, const std::function<void(int)>& draw) { Spread(count, draw, false); }

void RunAsBefore(int count, const std::function<void(int)>& work) { Spread(count, work, true); }

}  // namespace StripWorkers
