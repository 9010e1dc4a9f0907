// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <window/MessageCodes.h>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

// Checks that the option controls and the messages behind them change the window's stored options,
// and nothing else. Each test gets a window opened on one game and fixed settings, in which
// scanlines holds 7 and the resolution is 640 by 480; TearDown closes it. post() sends a code and
// waits for it to be handled, and options() copies the five flags on the window's thread, so tests
// compare copies taken before and after.
class OptionsTest : public LauncherFixture {
protected:
    void SetUp() override {
        writeCatalogue({{"first", "A", "1980", "V"}});
        writeSettings("100\n80\n800\n600\n0\n0\n0\n0\n7\n0\n0\n640\n480\n");
        window = open();
    }
    void TearDown() override { close(window); }

    void post(uint32 code) {
        window->PostMessage(code);
        settle(window);
    }
    std::vector<int32> options() {
        std::vector<int32> result;
        onWindow(window, [&] { result.assign(window->check_options, window->check_options + 5); });
        return result;
    }

    VaulterWindow* window = nullptr;
};

TEST_F(OptionsTest, EachFlipCodeFlipsItsOwnFlagAndASevenBecomesZero) {
    struct Flip {
        uint32 code;
        // Index 1, the forced resolution, is left out here because it also enables fields; it has
        // a test of its own.
        int index;
    } flips[] = {{jv::code::kTweak, 0},
                 {jv::code::kScanlines, 2},
                 {jv::code::kStretch, 3},
                 {jv::code::kSound, 4}};
    for (const Flip& flip : flips) {
        SCOPED_TRACE(flip.index);
        std::vector<int32> before = options();
        post(flip.code);
        std::vector<int32> after = options();
        for (int i = 0; i < 5; ++i) {
            // Any value but 0 counts as set, so scanlines goes from 7 to 0 and the other flags
            // from 0 to 1.
            if (i == flip.index)
                EXPECT_EQ(after[i], before[i] == 0 ? 1 : 0);
            else
                EXPECT_EQ(after[i], before[i]);
        }
    }
    // Index 2 started at 7 and was flipped once.
    EXPECT_EQ(options()[2], 0);
}

TEST_F(OptionsTest, TheCheckBoxesThemselvesFlipTheFlags) {
    BCheckBox* boxes[] = {window->tweak_check, window->scanlines_check, window->stretch_check,
                          window->sound_check};
    for (BCheckBox* box : boxes) user.Click(window, box);
    settle(window);
    // Scanlines started at 7, so its click gives 0, while index 1 has no box in this list and
    // stays 0. The boxes themselves all started off, so the scanlines box is on below although its
    // flag is 0.
    EXPECT_EQ(options(), (std::vector<int32>{1, 0, 0, 1, 1}));
    onWindow(window, [&] {
        for (BCheckBox* box : boxes) EXPECT_EQ(box->Value(), B_CONTROL_ON);
    });
}

TEST_F(OptionsTest, ForcingTheResolutionEnablesTheFieldsAndKeepsTheirTexts) {
    onWindow(window, [&] { EXPECT_FALSE(window->x_res->IsEnabled()); });
    user.Click(window, window->resolution_check);
    settle(window);
    onWindow(window, [&] {
        EXPECT_EQ(window->check_options[1], 1);
        EXPECT_TRUE(window->x_res->IsEnabled());
        EXPECT_TRUE(window->y_res->IsEnabled());
    });
    // The same code sent as a message flips the flag back, this time without touching the box.
    post(jv::code::kResolution);
    onWindow(window, [&] {
        EXPECT_EQ(window->check_options[1], 0);
        EXPECT_FALSE(window->x_res->IsEnabled());
        EXPECT_FALSE(window->y_res->IsEnabled());
        EXPECT_STREQ(window->x_res->Text(), "640");
        EXPECT_STREQ(window->y_res->Text(), "480");
        EXPECT_EQ(window->x_res_text, "640");
    });
}

TEST_F(OptionsTest, ATypedTextCountsOnlyOnceItsFieldSendsItsMessage) {
    // The fields are enabled only while the resolution is forced, so this has to come before any
    // typing.
    user.Click(window, window->resolution_check);
    settle(window);
    // Changed under the window's feet, without the field's message: not taken.
    onWindow(window, [&] { window->x_res->SetText("1024"); });
    onWindow(window, [&] { EXPECT_EQ(window->x_res_text, "640"); });
    // The message makes the window read the field, and the text set earlier is taken now.
    post(jv::code::kXResolution);
    onWindow(window, [&] { EXPECT_EQ(window->x_res_text, "1024"); });
    user.Type(window, window->y_res, "768", true);
    settle(window);
    onWindow(window, [&] { EXPECT_EQ(window->y_res_text, "768"); });
    // Whatever was typed is taken as it stands.
    user.Type(window, window->y_res, "", true);
    settle(window);
    onWindow(window, [&] { EXPECT_EQ(window->y_res_text, ""); });
}

TEST_F(OptionsTest, TheRadioButtonsChooseTheProgram) {
    BControl* mame = static_cast<BControl*>(window->FindView("mame"));
    BControl* xmame = static_cast<BControl*>(window->FindView("xmame"));
    user.Click(window, xmame);
    settle(window);
    onWindow(window, [&] { EXPECT_EQ(window->emulator_program, "xmame.SDL"); });
    user.Click(window, mame);
    settle(window);
    onWindow(window, [&] {
        EXPECT_EQ(window->emulator_program, "mame");
        EXPECT_EQ(mame->Value(), B_CONTROL_ON);
        EXPECT_EQ(xmame->Value(), B_CONTROL_OFF);
    });
}

TEST_F(OptionsTest, OtherCodesGoToTheWindowsOwnHandlingAndChangeNoOption) {
    std::vector<int32> before = options();
    for (uint32 code : {0u, static_cast<uint32>('fDE'), static_cast<uint32>('MAMF'),
                        static_cast<uint32>('SNE')}) {
        post(code);
    }
    EXPECT_EQ(options(), before);
    // One count for each of the four codes shows that every one was passed on, and none was
    // quietly handled as an option.
    EXPECT_EQ(window->NotUnderstoodCount(), 4);
    onWindow(window, [&] { EXPECT_EQ(window->emulator_program, "mame"); });
}

}  // namespace
}  // namespace jv::test
