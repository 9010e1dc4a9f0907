// SPDX-License-Identifier: MIT
#include "window/ScreenshotDecoder.h"

#include <TranslationUtils.h>

#include <utility>

namespace jv {

// The caller owns the bitmap; the pointer is null when the file can't be read as a picture.
std::unique_ptr<BBitmap> ScreenshotDecoder::decodePng(const std::string& path) {
    return std::unique_ptr<BBitmap>(BTranslationUtils::GetBitmap(path.c_str()));
}

ScreenshotDecoder::ScreenshotDecoder(std::function<void()> landed, Decode decode)
    : m_landed(std::move(landed)), m_decode(std::move(decode)) {}

// The flag is set under the lock so that the thread cannot miss it between testing its condition
// and going to sleep. A decode under way is not cut short: the join waits for it, and m_landed may
// still be called meanwhile.
ScreenshotDecoder::~ScreenshotDecoder() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_asking.notify_one();
    if (m_thread.joinable()) m_thread.join();
}

// Only the newest path is kept, and the thread starts with the first ask.
void ScreenshotDecoder::Ask(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_path = path;
        ++m_asked;
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    }
    m_asking.notify_one();
}

void ScreenshotDecoder::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_asking.wait(lock, [this] { return m_stop || m_asked > m_begun; });
        if (m_stop) return;
        std::uint64_t ask = m_asked;
        std::string path = m_path;
        m_begun = ask;
        // Decoding runs unlocked, so Ask and Take need not wait for it. If asks 2 and 3 come while
        // 1 is decoded, 1 is dropped and 3 is next; 2 is never begun, nor counted as dropped.
        lock.unlock();
        std::unique_ptr<BBitmap> picture = m_decode(path);
        lock.lock();
        if (ask != m_asked) {
            // Asked past meanwhile: the newest is decoded next.
            ++m_dropped;
            continue;
        }
        // One landed before and not taken was asked past by this one.
        if (m_landedAsk) ++m_dropped;
        m_landedAsk = ask;
        m_landedPicture = std::move(picture);
        // Called without the lock, as m_landed may itself call Take, which locks the same mutex.
        lock.unlock();
        m_landed();
        lock.lock();
    }
}

// An empty optional means that no picture of the newest ask is waiting; one holding a null pointer
// means that its decode gave no picture.
std::optional<std::unique_ptr<BBitmap>> ScreenshotDecoder::Take() {
    std::optional<std::unique_ptr<BBitmap>> taken;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_landedAsk) return std::nullopt;
        std::unique_ptr<BBitmap> picture = std::move(m_landedPicture);
        bool newest = *m_landedAsk == m_asked;
        m_landedAsk.reset();
        if (!newest) {
            ++m_dropped;
            return std::nullopt;
        }
        m_taken = m_asked;
        taken = std::move(picture);
    }
    m_taking.notify_all();
    return taken;
}

bool ScreenshotDecoder::WaitUntilTaken(std::chrono::milliseconds watchdog) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The newest ask is read anew at each wake, so an Ask made during the wait must be taken too.
    // False means the time ran out first.
    return m_taking.wait_for(lock, watchdog, [this] { return m_taken == m_asked; });
}

int ScreenshotDecoder::Dropped() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}

}  // namespace jv
