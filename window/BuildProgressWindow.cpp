// SPDX-License-Identifier: MIT
#include "window/BuildProgressWindow.h"

#include <Display.h>
#include <View.h>

namespace {

// Shows a small window while a catalogue build runs, with a way to cancel it. buildShowingProgress
// hands the build a set of callbacks, and these create the window, pass it the games read and end
// it. Counts and the finish are posted to the window as tasks, so its text and flags change in its
// own message order. Cancelling only signals the shared ListingCancel and changes what is shown;
// the window refuses to quit until Finish has marked the build as over.
constexpr uint32 kCancelBuild = 'bcan';

}  // namespace

BuildProgressWindow::BuildProgressWindow(std::shared_ptr<jv::ListingCancel> cancel)
    : BWindow(BRect(250, 280, 650, 370), "Joyvault", B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE),
      m_cancel(std::move(cancel)) {
    auto* background = new BView(Bounds(), "progress", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    background->SetViewColor(155, 155, 255, 0);
    AddChild(background);
    BRect line(12, 20, Bounds().right - 12, 40);
    m_text =
        new BStringView(line, "progress_text", TextFor(0).c_str(), B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    background->AddChild(m_text);
    if (m_cancel) {
        BRect button(Bounds().right - 102, 52, Bounds().right - 12, 78);
        m_button = new BButton(button, "progress_cancel", "Cancel", new BMessage(kCancelBuild));
        background->AddChild(m_button);
        AddShortcut(B_ESCAPE, 0, new BMessage(kCancelBuild));
    }
}

void BuildProgressWindow::SetGamesRead(int games) {
    PostTask([this, games] {
        // A count may still arrive after Cancel, and would overwrite the cancelling text without
        // this check.
        if (!m_cancelled) m_text->SetText(TextFor(games).c_str());
    });
}

void BuildProgressWindow::Finish() {
    PostTask([this] {
        // Set before the quit message is posted: QuitRequested would otherwise take it for the
        // close button and refuse.
        m_finished = true;
        PostMessage(B_QUIT_REQUESTED);
    });
}

bool BuildProgressWindow::QuitRequested() {
    // The close button stops the build; the window goes once the build is over.
    if (!m_finished) Cancel();
    return m_finished;
}

void BuildProgressWindow::MessageReceived(BMessage* message) {
    if (message->what == kCancelBuild) {
        Cancel();
        return;
    }
    BWindow::MessageReceived(message);
}

void BuildProgressWindow::Cancel() {
    // The button exists only when there is a cancel, so this return also keeps m_button from being
    // used while null.
    if (!m_cancel || m_cancelled) return;
    m_cancelled = true;
    m_cancel->Cancel();
    m_text->SetText("Cancelling the game list");
    m_button->SetEnabled(false);
}

std::string BuildProgressWindow::TextFor(int games) {
    return "Building the game list: " + std::to_string(games) + " games read so far";
}

namespace jv {

BuildOutcome buildShowingProgress(const std::function<BuildOutcome(const BuildProgress&)>& build,
                                  std::shared_ptr<ListingCancel> cancel) {
    BuildProgressWindow* progress = nullptr;
    BuildProgress report;
    // Filled in either way, so the window made below has its Cancel button even when the caller
    // gave no cancel.
    report.cancel = cancel ? std::move(cancel) : std::make_shared<ListingCancel>();
    report.started = [&progress, &report] {
        progress = new BuildProgressWindow(report.cancel);
        progress->Show();
    };
    report.gamesRead = [&progress](int games) {
        if (progress != nullptr) progress->SetGamesRead(games);
    };
    report.finished = [&progress] {
        if (progress != nullptr) progress->Finish();
        // Cleared so that later counts, and the check after the build, leave a finished window
        // alone.
        progress = nullptr;
    };
    BuildOutcome outcome;
    display().RunWhileShowing([&] { outcome = build(report); });
    // A build that never started its listings never showed the window either.
    if (progress != nullptr) progress->Finish();
    return outcome;
}

}  // namespace jv
