#pragma once
// A program's tables for a registry (its dialog templates, its pictures),
// registered when they are first needed rather than at start-up: a run that
// never opens a dialog never builds them, and one that opens only its main
// window builds only the steps up to the one that holds it.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

// A program's dialog templates, registered when first needed rather than now: a
// look for a template runs the steps in order until one has registered it;
// registering, removing or listing templates runs them all first. Template ids
// are unique across the steps. (Defined with the template registry.)
void RegisterDialogTemplatesOnFirstUse(std::vector<std::function<void()>> steps);
// A program's pictures, registered whole when a picture is first looked for (or
// registered, or removed). (Defined with the picture registry.)
void RegisterBitmapsOnFirstUse(std::function<void()> registerAll);

class DeferredRegistration {
public:
    // The steps replace any still pending; they run in this order.
    void Defer(std::vector<std::function<void()>> steps) {
        std::lock_guard lock(mutex_);
        steps_ = std::move(steps);
        next_ = 0;
        waiting_.store(!steps_.empty(), std::memory_order_release);
    }

    // Runs every pending step, before the registry is read whole or changed.
    void RunAll() {
        while (RunNext()) {
        }
    }

    // Runs the next pending step; false when none was left. Inside a step (which
    // registers through the same registry) this does nothing, so the steps keep
    // their order; another thread waits until the step has ended.
    bool RunNext() {
        if (!waiting_.load(std::memory_order_acquire)) return false;
        std::lock_guard lock(mutex_);
        if (running_ || next_ >= steps_.size()) return false;
        const std::function<void()> step = std::move(steps_[next_++]);
        running_ = true;
        struct Done {
            DeferredRegistration& d;
            ~Done() {
                d.running_ = false;
                if (d.next_ >= d.steps_.size()) {
                    d.steps_.clear();
                    d.next_ = 0;
                    d.waiting_.store(false, std::memory_order_release);
                }
            }
        } done{*this};
        if (step) step();
        return true;
    }

    // Whether steps are still pending (looked at without waiting).
    bool Pending() const { return waiting_.load(std::memory_order_acquire); }

private:
    std::recursive_mutex mutex_;
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    bool running_ = false;
    std::atomic<bool> waiting_{false};
};
