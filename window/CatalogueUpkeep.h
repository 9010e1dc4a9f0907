// SPDX-License-Identifier: MIT
// CatalogueUpkeep: keeping the game list in step with the emulator.
//
// At start it makes sure there is a catalogue (the alert and the build when
// ROMList is missing), asks whether to rebuild when MAME has changed since
// the list was made, and learns MAME's folders. Afterwards it verifies the
// present sets in the background, their verdicts shown on their rows,
// gathers the clone and machine facts the filter boxes need, and rebuilds
// the catalogue on demand. It owns the threads of all three (see Startup.h)
// and joins them when it goes. A thread's result reaches the window's
// thread as a message to the window (kFactsGathered, kRebuilt), whose
// handler hands it back here; verdicts come as tasks of the window's.
#pragma once

#include <Looper.h>
#include <Messenger.h>
#include <catalogue/CatalogueBuild.h>
#include <catalogue/GameFacts.h>
#include <catalogue/ROMType.h>
#include <catalogue/SetVerifier.h>
#include <emulator/ChildRun.h>
#include <emulator/EmulatorSetup.h>
#include <window/GameList.h>
#include <window/RomArchives.h>
#include <window/RomPathSets.h>
#include <window/RowsByName.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CatalogueUpkeep {
public:
    // `window` is the looper whose thread every call but the constructor's is made on.
    CatalogueUpkeep(GameList& games, BLooper& window);
    ~CatalogueUpkeep() { Stop(); }
    CatalogueUpkeep(const CatalogueUpkeep&) = delete;
    CatalogueUpkeep& operator=(const CatalogueUpkeep&) = delete;

    // Whether the catalogue was missing, so that the user was asked.
    bool EnsureCatalogue();
    // Whether the user chose to rebuild the catalogue because MAME changed.
    bool AskAboutChangedEmulator();
    // Why the build at start wrote no catalogue; empty when it did or none ran.
    const std::string& BuildFailure() const { return m_buildFailure; }
    // Asks the emulator for its folders, or takes what is remembered of them.
    void LearnSetup();
    const jv::EmulatorSetup& Setup() const { return m_setup; }

    void StartVerifying();
    // A game has the machine to itself: no set is verified while it runs.
    void GameStarting() {
        if (m_verifier) m_verifier->GameStarting();
    }
    void GameEnded() {
        if (m_verifier) m_verifier->GameEnded();
    }

    enum class FactsState { Unknown, Missing, Gathering, Loaded, NotGiven };
    FactsState Facts() const { return m_factsState; }
    // Notes whether a facts file is there; it is read when a box needs it.
    // One of an older version starts their gathering anew in the background.
    void LookForFacts();
    // Whether the facts are loaded, reading them when they have not been looked at.
    bool EnsureFacts();
    // The BIOS sets and devices with ROMs, once the facts are loaded.
    const jv::SupportSets& Supports() const { return m_supportSets; }
    // Reads them from MAME in the background, when there are none for this catalogue.
    void StartGatheringFacts();
    // On kFactsGathered.
    void TakeGatheredFacts();

    // The catalogue built anew on a thread of its own while the window runs;
    // the list is refilled only when the build succeeded.
    void RebuildOnDemand();
    // On kRebuilt: the new catalogue put in the list when the build wrote one.
    jv::BuildOutcome TakeRebuilt();
    // Ends the rebuild, the verification and the gathering; joins their threads.
    void Stop();

private:
    enum class Build { IfMissing, Anew };
    // With the progress window and its Cancel; a rebuild replaces ROMList only
    // when the new list is whole.
    void BuildCatalogue(Build build);
    void GatherFacts();
    // The rows' presence by facts gathered since the window was filled.
    void ChangePresence(const jv::GameFactsTable& facts);
    void ShowVerdicts(const std::vector<jv::SetVerifier::Verdict>& verdicts);
    // The records whose sets MAME is to verify, by ROM name, for their verdicts.
    const jv::RowsByName& PresentRows();

    GameList& m_games;
    BLooper& m_window;
    BMessenger m_messenger;
    std::string m_buildFailure;
    jv::EmulatorSetup m_setup;  // known once there are games to show

    // Made when verification starts.
    std::optional<jv::RowsByName> m_presentRows;
    std::unique_ptr<jv::SetVerifier> m_verifier;

    FactsState m_factsState = FactsState::Unknown;
    std::thread m_gatherer;
    jv::ListingCancel m_stopGathering;
    jv::GameFactsTable m_gathered;  // the gatherer's, until it is joined
    jv::SupportSets m_gatheredSupports;
    jv::SupportSets m_supportSets;
    // Gathering to replace facts of an older version: whatever it gives, the
    // facts there are stay in use.
    bool m_refreshingFacts = false;
    bool m_rebuildAfterFacts = false;

    struct Rebuilt {
        jv::BuildOutcome outcome;
        RomTable table;
        int32 count = 0;
        std::optional<jv::RomArchives> archives;
        std::optional<jv::RomPathSets> sets;
        std::shared_ptr<const jv::SetLayouts> layouts;
        jv::EmulatorSetup setup;
    };
    std::thread m_rebuilder;  // joinable while a rebuild on demand runs or awaits its end
    std::shared_ptr<jv::ListingCancel> m_rebuildCancel;
    std::unique_ptr<Rebuilt> m_rebuilt;  // the rebuilder's, until it is joined
};
