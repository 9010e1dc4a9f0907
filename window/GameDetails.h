// SPDX-License-Identifier: MIT
// GameDetails: the right column of the "Game Info" page. Above, the selected
// game's details in words (DetailsText.h); below, its history text
// (gameinfo/GameTexts.h), in a view of its own that scrolls.
//
// What it shows beyond the catalogue's record is read once, in the
// background, the first time a game is shown: the facts kept beside
// ROMList (GameFacts) and the history files' index. Until then the details
// say what the record says and the history view is empty; when the reading
// ends (kLoreRead) the game shown last is shown again with all of it. The
// reading is its own thread's (docs/THREADS.md), joined when it has posted
// or when the window goes.
#pragma once

#include <Looper.h>
#include <Messenger.h>
#include <ScrollView.h>
#include <TextView.h>
#include <catalogue/Categories.h>
#include <catalogue/GameFacts.h>
#include <catalogue/ROMType.h>
#include <gameinfo/GameTexts.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

class GameDetails {
public:
    explicit GameDetails(BLooper& window) : m_messenger(window.Messenger()) {}
    ~GameDetails();
    GameDetails(const GameDetails&) = delete;
    GameDetails& operator=(const GameDetails&) = delete;

    // The two views, in the free part of `page` right of the screen box
    // (`screenBox`) and the info box (`infoBox`).
    void BuildViews(BView* page, BRect screenBox, BRect infoBox);
    // Shows `record`, and asks for the reading the first time. The history
    // folders are MAME's historypath; none for a classic emulator.
    // The history texts are looked for in `historyFolders`, and the category
    // file for the details in `categoryFolders`, on the first call.
    void Show(const ROMType& record, const std::vector<std::string>& historyFolders,
              const std::vector<std::string>& categoryFolders = {});
    // The category of the game shown, when a category file names it; the
    // details say it until the next game is shown.
    void SetCategory(std::string category);
    // The reading has ended: its results are taken and the game shown again.
    void TakeReading();
    // For tests, from any thread: waits until the reading's results have been
    // taken and shown, or `watchdog` has passed; whether they were.
    bool WaitUntilRead(std::chrono::milliseconds watchdog);

    BTextView* details_view = nullptr;
    BTextView* history_view = nullptr;
    BScrollView* history_scroll = nullptr;

private:
    void ShowDetails();
    std::string DetailsOfShown() const;
    void Stop();
    const jv::GameFacts* FactsOf(const std::string& name) const;

    BMessenger m_messenger;
    std::thread m_reader;
    std::atomic<bool> m_stopReading{false};
    bool m_asked = false;
    std::mutex m_takenMutex;
    std::condition_variable m_takenChanged;
    bool m_taken = false;
    // The reader's results, taken once it has been joined.
    struct KnownFacts {
        jv::GameFactsTable games;
        // Each game's place in `games`, by its name there.
        std::unordered_map<std::string_view, size_t> byName;
        std::unordered_map<std::string, int> clones;  // by parent
    };
    KnownFacts m_readFacts;
    std::unique_ptr<jv::GameTexts> m_readTexts;
    std::unique_ptr<jv::CategoryFile> m_readCategories;

    // Kept as read, in catalogue order: a map of whole records would take
    // twice the memory at tens of thousands of games.
    KnownFacts m_facts;
    std::unique_ptr<jv::GameTexts> m_texts;
    // The categories the find's words match too (catver.ini first), once read.
    std::unique_ptr<jv::CategoryFile> m_categories;
    ROMType m_shown;
    bool m_showing = false;
    std::string m_category;
};
