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

    // Safe from any thread.
    void SetGamesRead(int games);
    static std::string TextFor(int games);

private:
    BStringView* m_text;
};
