#pragma once
// The wake-up of a waiting modal loop: another thread posted a message. A wake
// that comes while nobody waits is kept for the next wait, so none is lost.

#include <chrono>
#include <condition_variable>
#include <mutex>

class WakeSignal {
public:
    void Notify() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            woken_ = true;
        }
        signal_.notify_all();
    }

    // Waits up to the time given; true when woken (the wake is used up).
    bool WaitFor(std::chrono::milliseconds time) {
        std::unique_lock<std::mutex> lock(mutex_);
        const bool woken =
            time.count() <= 0 ? woken_ : signal_.wait_for(lock, time, [this] { return woken_; });
        woken_ = false;
        return woken;
    }

    // Waits until woken, however long that takes (the wake is used up).
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        signal_.wait(lock, [this] { return woken_; });
        woken_ = false;
    }

    // A wake that already came, used up.
    bool Take() { return WaitFor(std::chrono::milliseconds(0)); }

private:
    std::mutex mutex_;
    std::condition_variable signal_;
    bool woken_ = false;
};
