// A small window that says the game list is being built, and how many games
// have been read so far, while today's MAME streams its listing. It lives from
// the start of that reading to its end.
#pragma once

#include <StringView.h>
#include <Window.h>

#include <string>

class BuildProgressWindow : public BWindow {
public:
    BuildProgressWindow();

    // Both safe from any thread. The window goes only when told to finish:
    // its builder holds on to it until then.
    void SetGamesRead(int games);
    void Finish();
    bool QuitRequested() override { return m_finished; }
    static std::string TextFor(int games);

private:
    BStringView* m_text;
    bool m_finished = false;  // touched on the window's thread only
};
