// SPDX-License-Identifier: MIT
// ScreenshotDecoder: the Game Info page's pictures, decoded on a thread of
// its own so that a big PNG never holds up the window's thread.
//
// The window asks for the picture of each game it shows; the newest ask
// wins. A picture asked for while another decodes waits for that one to
// end, and one asked for in between is never decoded. A decode that ends
// after a newer ask is dropped, on the decoder's thread or, when the newer
// ask came after it had landed, when the window takes it. The decoder's
// thread starts at the first ask and is joined when the decoder goes.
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

namespace jv {

class ScreenshotDecoder {
public:
    // The picture in the file at `path`; null when the file gives none.
    using Decode = std::function<std::unique_ptr<BBitmap>(const std::string& path)>;
    static std::unique_ptr<BBitmap> decodePng(const std::string& path);

    // `landed` is called on the decoder's thread each time the newest
    // picture asked for has been decoded, for its owner to take it.
    explicit ScreenshotDecoder(std::function<void()> landed, Decode decode = decodePng);
    // Waits for a decode under way to end.
    ~ScreenshotDecoder();
    ScreenshotDecoder(const ScreenshotDecoder&) = delete;
    ScreenshotDecoder& operator=(const ScreenshotDecoder&) = delete;

    // Asks for the picture at `path`, which must not depend on the current
    // folder, in place of any asked for before.
    void Ask(const std::string& path);
    // The newest picture asked for, once it has landed (null when its file
    // gives none); nothing when none has landed since the last take, or
    // when what landed has been asked past since.
    std::optional<std::unique_ptr<BBitmap>> Take();

    // Waits until the newest picture asked for has been taken, or
    // `watchdog` has passed; whether it was taken. From any thread.
    bool WaitUntilTaken(std::chrono::milliseconds watchdog);
    // How many decodes ended after a newer ask, and were dropped.
    int Dropped() const;

private:
    void Run();

    std::function<void()> m_landed;
    Decode m_decode;
    mutable std::mutex m_mutex;
    std::condition_variable m_asking;  // the decoder's thread waits on it for asks
    std::condition_variable m_taking;  // WaitUntilTaken waits on it
    std::string m_path;                // of the newest ask
    std::uint64_t m_asked = 0;         // asks so far; the newest is number m_asked
    std::uint64_t m_begun = 0;         // the ask decoded last, or being decoded
    std::uint64_t m_taken = 0;         // the ask whose picture was taken last
    std::optional<std::uint64_t> m_landedAsk;
    std::unique_ptr<BBitmap> m_landedPicture;
    int m_dropped = 0;
    bool m_stop = false;
    std::thread m_thread;  // started at the first ask
};

}  // namespace jv
