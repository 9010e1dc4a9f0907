// SPDX-License-Identifier: MIT
// PictureDecoder: the Game Info page's pictures, found and decoded on a
// thread of its own so that a big picture or a big art zip never holds up
// the window's thread.
//
// The window asks for the picture of each game it shows; the newest ask
// wins. A picture asked for while another decodes waits for that one to
// end, and one asked for in between is never decoded. A decode that ends
// after a newer ask is dropped, on the decoder's thread or, when the newer
// ask came after it had landed, when the window takes it. The decoder's
// thread starts at the first ask and is joined when the decoder goes.
//
// What an ask holds and what lands are the caller's: a path and its bitmap
// (ScreenshotDecoder), or a game and the artwork found for it (Artwork.h).
#pragma once

#include <Bitmap.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace jv {

template <typename Request, typename Picture>
class PictureDecoder {
public:
    // What lands for `ask`; runs on the decoder's thread.
    using Decode = std::function<Picture(const Request& ask)>;

    // `landed` is called on the decoder's thread each time the newest
    // picture asked for has been decoded, for its owner to take it.
    PictureDecoder(std::function<void()> landed, Decode decode)
        : m_landed(std::move(landed)), m_decode(std::move(decode)) {}
    // Waits for a decode under way to end.
    ~PictureDecoder() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_asking.notify_one();
        if (m_thread.joinable()) m_thread.join();
    }
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Asks for `ask`'s picture, in place of any asked for before. What it
    // names must not depend on the current folder.
    void Ask(Request ask) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ask = std::move(ask);
            ++m_asked;
            if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
        }
        m_asking.notify_one();
    }
    // The newest picture asked for, once it has landed; nothing when none
    // has landed since the last take, or when what landed has been asked
    // past since.
    std::optional<Picture> Take() {
        std::optional<Picture> taken;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_landedAsk) return std::nullopt;
            Picture picture = std::move(m_landedPicture);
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

    // Waits until the newest picture asked for has been taken, or
    // `watchdog` has passed; whether it was taken. From any thread.
    bool WaitUntilTaken(std::chrono::milliseconds watchdog) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_taking.wait_for(lock, watchdog, [this] { return m_taken == m_asked; });
    }
    // How many decodes ended after a newer ask, and were dropped.
    int Dropped() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_dropped;
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_asking.wait(lock, [this] { return m_stop || m_asked > m_begun; });
            if (m_stop) return;
            std::uint64_t ask = m_asked;
            Request asked = m_ask;
            m_begun = ask;
            lock.unlock();
            Picture picture = m_decode(asked);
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
            lock.unlock();
            m_landed();
            lock.lock();
        }
    }

    std::function<void()> m_landed;
    Decode m_decode;
    mutable std::mutex m_mutex;
    std::condition_variable m_asking;  // the decoder's thread waits on it for asks
    std::condition_variable m_taking;  // WaitUntilTaken waits on it
    Request m_ask{};                   // the newest
    std::uint64_t m_asked = 0;         // asks so far; the newest is number m_asked
    std::uint64_t m_begun = 0;         // the ask decoded last, or being decoded
    std::uint64_t m_taken = 0;         // the ask whose picture was taken last
    std::optional<std::uint64_t> m_landedAsk;
    Picture m_landedPicture{};
    int m_dropped = 0;
    bool m_stop = false;
    std::thread m_thread;  // started at the first ask
};

// A picture file's path and its bitmap (null when the file gives none).
using ScreenshotDecoder = PictureDecoder<std::string, std::unique_ptr<BBitmap>>;

}  // namespace jv
