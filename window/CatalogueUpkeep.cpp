// SPDX-License-Identifier: MIT
// Keeping the catalogue in step with the emulator: which MAME it was built
// from, the alert when that MAME has changed, and the present sets verified
// in the background, their verdicts shown on their rows.

#include <Alert.h>
#include <Catalogue.h>
#include <CatalogueBuild.h>
#include <CatalogueLoad.h>
#include <CatalogueSource.h>
#include <Emulator.h>
#include <EmulatorKind.h>
#include <EmulatorSetup.h>
#include <GameFacts.h>
#include <HostPath.h>
#include <MamePath.h>
#include <SetVerdicts.h>
#include <sys/stat.h>

#include "BuildProgressWindow.h"
#include "CommandLine.h"
#include "FactsGathering.h"
#include "VaulterWindow.h"

namespace {

enum ChangedAnswer { kAnswerLater = 0, kAnswerRebuild = 1 };

// What the verdicts were given by: the emulator's file and version.
std::string emulatorKey(const jv::CatalogueSource& source) {
    return source.identity.path + " " + std::to_string(source.identity.size) + " " +
           std::to_string(source.identity.modifiedNs) + " " + source.version;
}

// Any thread: it touches no view.
void noteCatalogueSource(const std::string& folder) {
    if (!jvCheckRomFile()) return;
    std::optional<jv::EmulatorIdentity> identity = jv::identifyEmulator(folder, jv::kMameProgram);
    if (!identity) return;
    jv::CatalogueSource source;
    source.identity = *identity;
    // The build has just learnt the kind: asking costs no process.
    source.kind = jv::emulatorKind(folder);
    if (source.kind == jv::EmulatorKind::Current) source.version = jv::askMameVersion(folder);
    jv::writeCatalogueSource(source);
}

}  // namespace

void VaulterWindow::NoteCatalogueSource() {
    noteCatalogueSource(jvGetMamePath());
}

bool VaulterWindow::AskAboutChangedEmulator() {
    std::string folder = jvGetMamePath();
    std::optional<jv::EmulatorIdentity> now = jv::identifyEmulator(folder, jv::kMameProgram);
    if (!now) return false;
    std::optional<jv::CatalogueSource> built = jv::readCatalogueSource();
    if (!built) {
        // A list made before its emulator was noted: taken for this
        // emulator's, once its kind is known without asking it.
        // Without any emulator remembered there is nothing to ask the file.
        struct stat status;
        if (stat(jv::hostPath(jv::kEmulatorsPath).c_str(), &status) != 0) return false;
        if (std::optional<jv::EmulatorSetup> known = jv::rememberedSetup(*now))
            jv::writeCatalogueSource({*now, known->kind, ""});
        return false;
    }
    if (built->identity == *now) return false;
    // The same MAME in another file (reinstalled, touched) lists the same
    // games: it is only noted, and the next start asks nothing.
    if (built->kind == jv::EmulatorKind::Current && now->path == built->identity.path &&
        !built->version.empty() && jv::askMameVersion(folder) == built->version) {
        jv::writeCatalogueSource({*now, built->kind, built->version});
        return false;
    }
    auto* alert =
        new BAlert("rebuildalert", "MAME has changed since the game list was made.", "Later",
                   "Rebuild", nullptr, B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_WARNING_ALERT);
    alert->SetShortcut(kAnswerLater, B_ESCAPE);
    if (alert->Go() != kAnswerRebuild) return false;
    RebuildCatalogue();
    return true;
}

void VaulterWindow::StartVerifying() {
    std::string folder = jvGetMamePath();
    // Asked before the sets are made: their places take megabytes at tens
    // of thousands of games, for nothing when no verifying follows.
    std::optional<jv::CatalogueSource> built = jv::readCatalogueSource();
    std::optional<jv::EmulatorIdentity> now = jv::identifyEmulator(folder, jv::kMameProgram);
    // Only today's MAME verifies, and only the one the list was made from.
    if (!built || !now || !(built->identity == *now) || built->kind != jv::EmulatorKind::Current)
        return;
    ShowGamesNeedingNoFiles();
    const jv::RowsByName& present = PresentRows();
    if (present.Empty()) return;
    std::vector<jv::SetVerifier::Set> sets;
    // In list order, so that the rows at the top get their verdicts first.
    for (int32 row = 0; row < m_count; ++row) {
        const std::string& name = romTable[static_cast<size_t>(row)].name;
        if (present.Find(name) != row) continue;
        jv::SetVerifier::Set set{name, {folder + "/" + jv::kRomFolder + name + jv::kRomSuffix}};
        for (const std::string& rompath : m_setup.folders.romPaths)
            for (const char* form : {".zip", ".7z", ""})
                set.places.push_back(rompath + "/" + name + form);
        sets.push_back(std::move(set));
    }
    jv::SetVerifier::Options options;
    options.emulatorFolder = folder;
    options.romPath = jv::besideAndConfigured(folder + "/ROMS", m_setup.folders.romPaths);
    options.emulator = emulatorKey(*built);
    options.verdictsPath = jv::hostPath(jv::kVerifiedSetsPath);
    m_verifier = std::make_unique<jv::SetVerifier>(
        options, std::move(sets), [this](std::vector<jv::SetVerifier::Verdict> verdicts) {
            PostTask([this, verdicts = std::move(verdicts)] { ShowVerdicts(verdicts); });
        });
}

void VaulterWindow::ShowGamesNeedingNoFiles() {
    // Its listing says which games need no ROM files at all: they run
    // without any set, so they are present.
    jv::GameFactsTable facts = jv::loadGameFacts();
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(m_count));
    for (int32 i = 0; i < m_count; ++i) names.push_back(romTable[static_cast<size_t>(i)].name);
    if (!jv::factsFit(facts, names)) return;
    bool changed = false;
    for (int32 record = 0; record < m_count && record < m_looks.Count(); ++record) {
        if (facts[static_cast<size_t>(record)].needsFiles ||
            m_finder.HasFlag(record, jv::GameFinder::kPresent))
            continue;
        m_looks.Set(record, jv::GameRowLooks::kGreyed, false);
        m_finder.SetFlag(record, jv::GameFinder::kPresent, true);
        changed = true;
    }
    if (!changed) return;
    if (m_findShown.availableOnly)
        ShowFilteredRows();
    else
        ShowRowLooks();
}

void VaulterWindow::ShowVerdicts(const std::vector<jv::SetVerifier::Verdict>& verdicts) {
    for (const jv::SetVerifier::Verdict& verdict : verdicts) {
        // The record's own row, whether a filter shows it now or not.
        int32 record = PresentRows().Find(verdict.name);
        if (record < 0 || record >= m_looks.Count()) continue;
        bool apart = verdict.verified.verdict != jv::SetVerdict::Good;
        m_looks.Set(record, jv::GameRowLooks::kItalic, apart);
        if (apart)
            m_verdictWords[record] = verdict.verified.words;
        else
            m_verdictWords.erase(record);
        ShowGameNotes(record);
    }
    ShowRowLooks();
}

struct VaulterWindow::Rebuilt {
    jv::BuildOutcome outcome;
    RomTable table;
    int32 count = 0;
    std::optional<jv::RomArchives> archives;
    std::optional<jv::RomPathSets> sets;
};

void VaulterWindow::RebuildOnDemand() {
    // One at a time: a second request while one runs is the same request.
    if (m_rebuilder.joinable()) return;
    // Facts being read belong to the list there is; the rebuild follows them.
    if (m_gatherer.joinable()) {
        m_rebuildAfterFacts = true;
        return;
    }
    std::string folder = jvGetMamePath();
    std::vector<std::string> romPaths = m_setup.folders.romPaths;
    m_rebuildCancel = std::make_shared<jv::ListingCancel>();
    m_rebuilder = std::thread([this, folder, romPaths, cancel = m_rebuildCancel] {
        auto rebuilt = std::make_shared<Rebuilt>();
        rebuilt->outcome = jv::buildShowingProgress(
            [](const jv::BuildProgress& progress) { return jvRebuildRomFile(progress); }, cancel);
        if (rebuilt->outcome.written) {
            noteCatalogueSource(folder);
            rebuilt->count = jv::loadRomFile(rebuilt->table).count;
            rebuilt->archives.emplace(folder + "/ROMS");
            rebuilt->sets.emplace(romPaths);
        }
        PostTask([this, rebuilt] { TakeRebuilt(*rebuilt); });
    });
}

void VaulterWindow::TakeRebuilt(Rebuilt& rebuilt) {
    // The builder has nothing left to do but end.
    m_rebuilder.join();
    m_rebuildCancel.reset();
    if (!rebuilt.outcome.written) {
        if (!rebuilt.outcome.failure.empty())
            status_view->SetText(("Game list not rebuilt: " + rebuilt.outcome.failure).c_str());
        return;
    }
    int32 selected = RecordOfRow(list_view->CurrentSelection(0));
    if (selected < 0) selected = m_selectedRecord;
    std::string selectedName =
        selected >= 0 && selected < m_count ? romTable[static_cast<size_t>(selected)].name : "";
    m_verifier.reset();
    list_view->MakeEmpty();
    m_verdictWords.clear();
    RetireTable();
    romTable = std::move(rebuilt.table);
    m_count = rebuilt.count;
    // The facts were of the old list; they are looked for again when wanted.
    m_facts.clear();
    m_factsState = FactsState::Unknown;
    FillList(*rebuilt.archives, *rebuilt.sets);
    // The same game, wherever the new list has put it.
    m_selectedRecord = -1;
    for (int32 record = 0; !selectedName.empty() && record < m_count; ++record)
        if (romTable[static_cast<size_t>(record)].name == selectedName) m_selectedRecord = record;
    if (m_findShown.IsActive()) {
        if (m_findShown.hideClones || m_findShown.hideMachines) EnsureFacts();
        ShowFilteredRows();
    } else {
        ShowMatchCount();
        if (m_selectedRecord >= 0) {
            list_view->Select(m_selectedRecord, false);
            list_view->ScrollToSelection();
        }
    }
    StartVerifying();
}

void VaulterWindow::StopRebuilding() {
    if (!m_rebuilder.joinable()) return;
    m_rebuildCancel->Cancel();
    m_rebuilder.join();
}
