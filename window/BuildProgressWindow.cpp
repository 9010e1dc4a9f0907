#include "BuildProgressWindow.h"

#include <View.h>

BuildProgressWindow::BuildProgressWindow()
    : BWindow(BRect(250, 280, 650, 340), "Joyvault", B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE) {
    auto* background = new BView(Bounds(), "progress", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    background->SetViewColor(155, 155, 255, 0);
    AddChild(background);
    BRect line = Bounds();
    line.InsetBy(12, 20);
    m_text =
        new BStringView(line, "progress_text", TextFor(0).c_str(), B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    background->AddChild(m_text);
}

void BuildProgressWindow::SetGamesRead(int games) {
    PostTask([this, games] { m_text->SetText(TextFor(games).c_str()); });
}

void BuildProgressWindow::Finish() {
    PostTask([this] {
        m_finished = true;
        PostMessage(B_QUIT_REQUESTED);
    });
}

std::string BuildProgressWindow::TextFor(int games) {
    return "Building the game list: " + std::to_string(games) + " games read so far";
}
