// Work started early on a thread of its own, whose result someone takes
// later, once, if it is still of use: the launcher reads its catalogue and
// its archives' folder while the display starts.
//
// At most one of a kind is under way at a time. Make it, take its result and
// let it go on one thread; Take waits for the work to end.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace jv {

template <typename Result>
class ReadAhead {
public:
    explicit ReadAhead(std::function<Result()> work) {
        try {
            m_thread = std::thread([this, work = std::move(work)] {
                try {
                    m_result.emplace(work());
                } catch (...) {
                    // Nothing to take: whoever needs it does the work again.
                }
            });
        } catch (const std::system_error&) {
            return;  // no thread: whoever takes finds nothing and does the work itself
        }
        std::lock_guard guard(mutex());
        current() = this;
    }

    ~ReadAhead() {
        {
            std::lock_guard guard(mutex());
            if (current() == this) current() = nullptr;
        }
        if (m_thread.joinable()) m_thread.join();
    }

    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Whether one is under way (or done) and not yet taken; never waits.
    static bool Pending() {
        std::lock_guard guard(mutex());
        return current() != nullptr;
    }

    // The result of the one under way, once, when its work has ended; none
    // when there is none, it was taken, or its work failed.
    static std::optional<Result> Take() {
        ReadAhead* taken = nullptr;
        {
            std::lock_guard guard(mutex());
            std::swap(taken, current());
        }
        if (taken == nullptr) return std::nullopt;
        taken->m_thread.join();
        return std::move(taken->m_result);
    }

private:
    static ReadAhead*& current() {
        static ReadAhead* running = nullptr;
        return running;
    }
    static std::mutex& mutex() {
        static std::mutex guard;
        return guard;
    }

    std::thread m_thread;
    std::optional<Result> m_result;
};

}  // namespace jv
