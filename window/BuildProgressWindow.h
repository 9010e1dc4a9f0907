// SPDX-License-Identifier: MIT
// A small window that says the game list is being built, and how many games
// have been read so far. It lives from the start of a build to its end. Its
// Cancel button, its close button (alt+F4) and Escape all stop the build.
#pragma once

#include <Button.h>
#include <StringView.h>
#include <Window.h>
#include <catalogue/CatalogueBuild.h>
#include <emulator/ChildRun.h>

#include <functional>
#include <memory>
#include <string>

namespace jv {

// Runs `build` with a progress window of its own on screen from the build's
// start to its end, the display alive meanwhile, and Cancel wired to the
// build's cancel; gives the build's outcome. From any thread but a window's.
// `cancel`, when given, is the build's: its owner can stop the build too.
BuildOutcome buildShowingProgress(const std::function<BuildOutcome(const BuildProgress&)>& build,
                                  std::shared_ptr<ListingCancel> cancel = nullptr);

}  // namespace jv

class BuildProgressWindow : public BWindow {
public:
    // `cancel` is what the window's Cancel stops; null shows no button.
    explicit BuildProgressWindow(std::shared_ptr<jv::ListingCancel> cancel = nullptr);

    // Both safe from any thread. The window goes only when told to finish:
    // its builder holds on to it until then.
    void SetGamesRead(int games);
    void Finish();
    bool QuitRequested() override;
    void MessageReceived(BMessage* message) override;
    static std::string TextFor(int games);

private:
    void Cancel();

    std::shared_ptr<jv::ListingCancel> m_cancel;
    BStringView* m_text;
    BButton* m_button = nullptr;
    bool m_finished = false;  // touched on the window's thread only
    bool m_cancelled = false;
};
