// SPDX-License-Identifier: MIT
// The screenshot decoder with a decode of the test's own, which a test can
// hold at its start: the newest ask wins, and a decode asked past is dropped.
#include <gtest/gtest.h>
#include <window/ScreenshotDecoder.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace jv::test {
namespace {

constexpr auto kWatchdog = std::chrono::seconds(10);

// Decodes a path to a picture as wide as the path is long, holding any
// decode of `held` until let go; keeps what it decoded and what landed.
class HeldDecodes {
public:
    explicit HeldDecodes(std::string held) : m_held(std::move(held)) {}

    ScreenshotDecoder::Decode Decode() {
        return [this](const std::string& path) -> std::unique_ptr<BBitmap> {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_decoded.push_back(path);
            m_changed.notify_all();
            if (path == m_held) m_changed.wait(lock, [this] { return m_letGo; });
            if (path == "none") return nullptr;
            return std::make_unique<BBitmap>(BRect(0, 0, static_cast<float>(path.size()) - 1, 0));
        };
    }
    std::function<void()> Landed() {
        return [this] {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_landed;
            m_changed.notify_all();
        };
    }
    bool WaitUntilDecoding(const std::string& path) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kWatchdog,
                                  [&] { return !m_decoded.empty() && m_decoded.back() == path; });
    }
    bool WaitUntilLanded(int count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kWatchdog, [&] { return m_landed >= count; });
    }
    void LetGo() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_letGo = true;
        m_changed.notify_all();
    }
    std::vector<std::string> Decoded() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_decoded;
    }

private:
    std::string m_held;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_decoded;
    int m_landed = 0;
    bool m_letGo = false;
};

// The width of what was taken; -1 for nothing taken, 0 for no picture.
int32 widthOf(const std::optional<std::unique_ptr<BBitmap>>& taken) {
    if (!taken) return -1;
    return *taken ? (*taken)->Width() : 0;
}

TEST(ScreenshotDecoderTest, ABigDecodeAskedPastIsDroppedAndTheNewestShown) {
    HeldDecodes decodes("/snap/big.png");
    ScreenshotDecoder decoder(decodes.Landed(), decodes.Decode());
    decoder.Ask("/snap/big.png");
    ASSERT_TRUE(decodes.WaitUntilDecoding("/snap/big.png"));
    // Asked while the big one decodes: the first is never decoded, the second waits.
    decoder.Ask("/snap/skipped.png");
    decoder.Ask("/snap/s.png");
    EXPECT_FALSE(decoder.WaitUntilTaken(std::chrono::milliseconds(0)));
    decodes.LetGo();
    ASSERT_TRUE(decodes.WaitUntilLanded(1));
    EXPECT_EQ(widthOf(decoder.Take()), 11);  // "/snap/s.png"
    EXPECT_TRUE(decoder.WaitUntilTaken(std::chrono::milliseconds(0)));
    EXPECT_EQ(decodes.Decoded(), (std::vector<std::string>{"/snap/big.png", "/snap/s.png"}));
    EXPECT_EQ(decoder.Dropped(), 1);
    // Nothing more lands: the big one's picture is gone for good.
    EXPECT_EQ(widthOf(decoder.Take()), -1);
}

TEST(ScreenshotDecoderTest, APictureThatLandedAfterANewerAskIsDroppedWhenTaken) {
    HeldDecodes decodes("/held");
    ScreenshotDecoder decoder(decodes.Landed(), decodes.Decode());
    decoder.Ask("/first");
    ASSERT_TRUE(decodes.WaitUntilLanded(1));
    decoder.Ask("/held");
    ASSERT_TRUE(decodes.WaitUntilDecoding("/held"));
    EXPECT_EQ(widthOf(decoder.Take()), -1);
    EXPECT_EQ(decoder.Dropped(), 1);
    decodes.LetGo();
    ASSERT_TRUE(decodes.WaitUntilLanded(2));
    EXPECT_EQ(widthOf(decoder.Take()), 5);  // "/held"
}

TEST(ScreenshotDecoderTest, AFileWithNoPictureLandsAsNone) {
    HeldDecodes decodes("");
    ScreenshotDecoder decoder(decodes.Landed(), decodes.Decode());
    EXPECT_TRUE(decoder.WaitUntilTaken(std::chrono::milliseconds(0)));  // nothing asked yet
    decoder.Ask("none");
    ASSERT_TRUE(decodes.WaitUntilLanded(1));
    EXPECT_EQ(widthOf(decoder.Take()), 0);
    EXPECT_TRUE(decoder.WaitUntilTaken(std::chrono::milliseconds(0)));
}

}  // namespace
}  // namespace jv::test
