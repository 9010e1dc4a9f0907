// SPDX-License-Identifier: MIT
#include "window/CatalogueUpkeep.h"

#include <Alert.h>
#include <HostPath.h>
#include <catalogue/Catalogue.h>
#include <catalogue/CatalogueBuild.h>
#include <catalogue/CatalogueLoad.h>
#include <catalogue/CatalogueSource.h>
#include <catalogue/EmulatorKind.h>
#include <catalogue/GameFacts.h>
#include <catalogue/SetVerdicts.h>
#include <emulator/Emulator.h>
#include <emulator/EmulatorSetup.h>
#include <emulator/MamePath.h>
#include <unistd.h>
#include <window/BuildProgressWindow.h>
#include <window/CommandLine.h>
#include <window/FactsGathering.h>
#include <window/MessageCodes.h>

#include <utility>

namespace {

enum ChangedAnswer { kAnswerLater = 0, kAnswerRebuild = 1 };
enum MissingAnswer { kAnswerQuit = 0, kAnswerGoForIt = 1, kAnswerWhat = 2 };

// What the verdicts were given by: the emulator's file and version.
std::string emulatorKey(const jv::CatalogueSource& source) {
    return source.identity.path + " " + std::to_string(source.identity.size) + " " +
           std::to_string(source.identity.modifiedNs) + " " + source.version;
}

// Any thread: it touches no view. `cancel`, when given, ends the asking.
void noteCatalogueSource(const std::string& folder, jv::ListingCancel* cancel = nullptr) {
    if (!jvCheckRomFile()) return;
    std::optional<jv::EmulatorIdentity> identity = jv::identifyEmulator(folder, jv::kMameProgram);
    if (!identity) return;
    jv::CatalogueSource source;
    source.identity = *identity;
    // The build has just learnt the kind: asking costs no process.
    source.kind = jv::emulatorKind(folder);
    if (source.kind == jv::EmulatorKind::Current)
        source.version = jv::askMameVersion(folder, cancel);
    jv::writeCatalogueSource(source);
}

}  // namespace

CatalogueUpkeep::CatalogueUpkeep(GameList& games, BLooper& window)
    : m_games(games), m_window(window), m_messenger(window.Messenger()) {}

bool CatalogueUpkeep::EnsureCatalogue() {
    if (jvCheckRomFile()) return false;
    // The alert's words are the launcher's own; why it shows goes beside them.
    if (std::string why = jv::whyRomFileCannotBeRead(); !why.empty())
        std::fprintf(stderr, "joyvault: %s cannot be read: %s\n",
                     jv::hostPath(jv::kRomListPath).c_str(), why.c_str());
    auto* alert = new BAlert("romalert", "My ROMFile doesn't exist.", "Quit", "Go For It", "What?",
                             B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_WARNING_ALERT);
    alert->SetShortcut(kAnswerQuit, B_ESCAPE);
    switch (alert->Go()) {
        case kAnswerQuit:
            m_window.PostMessage(B_QUIT_REQUESTED);
            break;
        default:
            BuildCatalogue(Build::IfMissing);
            break;
    }
    return true;
}

void CatalogueUpkeep::BuildCatalogue(Build build) {
    // Today's MAME takes seconds over its listing, and a broken one may hang:
    // a small window counts the games meanwhile and can cancel the build.
    jv::BuildOutcome outcome = jv::buildShowingProgress([build](const jv::BuildProgress& progress) {
        return build == Build::Anew ? jvRebuildRomFile(progress) : jvCreateRomFile(progress);
    });
    m_buildFailure = outcome.failure;
    if (outcome.written) noteCatalogueSource(jvGetMamePath());
}

bool CatalogueUpkeep::AskAboutChangedEmulator() {
    std::string folder = jvGetMamePath();
    std::optional<jv::EmulatorIdentity> now = jv::identifyEmulator(folder, jv::kMameProgram);
    if (!now) return false;
    std::optional<jv::CatalogueSource> built = jv::readCatalogueSource();
    if (!built) {
        // A list made before its emulator was noted, or whose note is gone:
        // taken for this emulator's, of the kind the window asks it for
        // anyway. Without the note nothing would ever be verified. With no
        // version noted, any other emulator brings the alert.
        if (jvGetRomCount() > 0) jv::writeCatalogueSource({*now, jv::emulatorKind(folder), ""});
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
    BuildCatalogue(Build::Anew);
    return true;
}

void CatalogueUpkeep::LearnSetup() {
    m_setup = jv::emulatorSetup(jvGetMamePath());
}

void CatalogueUpkeep::StartVerifying() {
    std::string folder = jvGetMamePath();
    // Asked before the sets are made: their places take megabytes at tens
    // of thousands of games, for nothing when no verifying follows.
    std::optional<jv::CatalogueSource> built = jv::readCatalogueSource();
    std::optional<jv::EmulatorIdentity> now = jv::identifyEmulator(folder, jv::kMameProgram);
    // Only today's MAME verifies, and only the one the list was made from.
    if (!built || !now || !(built->identity == *now) || built->kind != jv::EmulatorKind::Current)
        return;
    const jv::RowsByName& present = PresentRows();
    if (present.Empty()) return;
    const jv::SetPresence& presence = m_games.Presence();
    std::vector<jv::SetVerifier::Set> sets;
    // In list order, so that the rows at the top get their verdicts first.
    for (int32 row = 0; row < m_games.Count(); ++row) {
        const std::string& name = m_games.Record(row).name;
        if (present.Find(name) != row) continue;
        jv::SetVerifier::Set set{name, presence.Places().PlacesOf(name), {}};
        for (const std::string& other : presence.SetsDependedOn(row))
            set.dependsOn.push_back(presence.Places().PlacesOf(other));
        sets.push_back(std::move(set));
    }
    jv::SetVerifier::Options options;
    options.emulatorFolder = folder;
    options.romPath =
        jv::romPathThatFits(jv::besideAndConfigured(folder + "/ROMS", m_setup.folders.romPaths));
    options.emulator = emulatorKey(*built);
    options.verdictsPath = jv::hostPath(jv::kVerifiedSetsPath);
    m_verifier = std::make_unique<jv::SetVerifier>(
        options, std::move(sets), [this](std::vector<jv::SetVerifier::Verdict> verdicts) {
            m_window.PostTask([this, verdicts = std::move(verdicts)] { ShowVerdicts(verdicts); });
        });
}

const jv::RowsByName& CatalogueUpkeep::PresentRows() {
    if (!m_presentRows) {
        m_presentRows.emplace(m_games.Records(), m_games.Count(),
                              [this](int32 record) { return m_games.IsCandidate(record); });
    }
    return *m_presentRows;
}

void CatalogueUpkeep::ShowVerdicts(const std::vector<jv::SetVerifier::Verdict>& verdicts) {
    for (const jv::SetVerifier::Verdict& verdict : verdicts) {
        // The record's own row, whether a filter shows it now or not.
        int32 record = PresentRows().Find(verdict.name);
        m_games.SetVerdict(record, verdict.verified);
    }
    // A verdict may change what "Available only" lets through.
    m_games.ShowAgain(true, false);
}

void CatalogueUpkeep::LookForFacts() {
    bool factsFile = access(jv::hostPath(jv::kGameFactsPath).c_str(), F_OK) == 0;
    m_factsState = factsFile ? FactsState::Unknown : FactsState::Missing;
    // Facts of an older version serve until the new ones are in; only the
    // first line is read here.
    if (factsFile && jv::gameFactsAreOld() && !m_gatherer.joinable()) {
        m_refreshingFacts = true;
        GatherFacts();
    }
}

bool CatalogueUpkeep::EnsureFacts() {
    if (m_factsState != FactsState::Unknown) return m_factsState == FactsState::Loaded;
    jv::StoredFacts stored = jv::loadStoredFacts();
    if (jv::factsFit(stored.games, m_games.Names())) {
        m_factsState = FactsState::Loaded;
        m_supportSets = std::move(stored.supportSets);
        m_games.ApplyFacts(stored.games);
    } else {
        // Facts of another catalogue: these are gathered anew.
        m_factsState = FactsState::Missing;
    }
    return m_factsState == FactsState::Loaded;
}

void CatalogueUpkeep::StartGatheringFacts() {
    if (m_factsState != FactsState::Missing) return;
    if (m_gatherer.joinable()) {
        // The facts there were turned out unfit meanwhile: the gathering
        // under way is now the one they wait for.
        if (!std::exchange(m_refreshingFacts, false)) return;
        m_factsState = FactsState::Gathering;
        return;
    }
    m_factsState = FactsState::Gathering;
    GatherFacts();
}

void CatalogueUpkeep::GatherFacts() {
    std::string folder = jvGetMamePath();
    m_gatherer = std::thread([this, folder, names = m_games.Names()] {
        jv::SupportSets supports;
        jv::GameFactsTable facts = jv::gatherGameFacts(folder, names, m_stopGathering, &supports);
        if (!facts.empty() && !m_stopGathering.Cancelled()) jv::saveGameFacts(facts, supports);
        m_gathered = std::move(facts);
        m_gatheredSupports = std::move(supports);
        // Taken on the window's thread once it has joined this one, or not
        // at all once the window has gone.
        m_messenger.SendMessage(jv::code::kFactsGathered);
    });
}

void CatalogueUpkeep::TakeGatheredFacts() {
    if (!m_gatherer.joinable()) return;
    m_gatherer.join();
    jv::GameFactsTable facts = std::move(m_gathered);
    m_gathered.clear();
    bool refreshing = std::exchange(m_refreshingFacts, false);
    if (!facts.empty()) {
        m_factsState = FactsState::Loaded;
        m_supportSets = std::move(m_gatheredSupports);
        ChangePresence(facts);
        m_games.ApplyFacts(facts);
    } else if (!refreshing || m_factsState == FactsState::Gathering) {
        m_factsState = FactsState::NotGiven;
    }
    if (m_rebuildAfterFacts) {
        m_rebuildAfterFacts = false;
        RebuildOnDemand();
    }
}

void CatalogueUpkeep::ChangePresence(const jv::GameFactsTable& facts) {
    // The rows were filled by the facts there were: by these they may change, once.
    std::shared_ptr<const jv::SetLayouts> layouts = jv::layoutsOf(facts, m_supportSets);
    bool verifying = m_verifier != nullptr;
    m_verifier.reset();
    m_presentRows.reset();
    m_games.ApplyLayouts(std::move(layouts));
    m_games.ShowAgain(true, false);
    // The verdicts known cost no process; only sets newly asked about are verified.
    if (verifying) StartVerifying();
}

void CatalogueUpkeep::RebuildOnDemand() {
    // One at a time: a second request while one runs is the same request.
    if (m_rebuilder.joinable()) return;
    // Facts being read belong to the list there is; the rebuild follows them.
    if (m_gatherer.joinable()) {
        m_rebuildAfterFacts = true;
        return;
    }
    std::string folder = jvGetMamePath();
    m_rebuildCancel = std::make_shared<jv::ListingCancel>();
    m_rebuilder = std::thread([this, folder, cancel = m_rebuildCancel] {
        auto rebuilt = std::make_unique<Rebuilt>();
        rebuilt->outcome = jv::buildShowingProgress(
            [](const jv::BuildProgress& progress) { return jvRebuildRomFile(progress); }, cancel);
        if (rebuilt->outcome.written) {
            noteCatalogueSource(folder, cancel.get());
            // Learnt anew: a window whose first build wrote nothing never
            // asked, and the build has just learnt the emulator's kind.
            rebuilt->setup = jv::emulatorSetup(folder);
            rebuilt->count = jv::loadRomFile(rebuilt->table).count;
            rebuilt->archives.emplace(folder + "/ROMS");
            rebuilt->sets.emplace(rebuilt->setup.folders.romPaths);
            rebuilt->layouts = jv::loadSharedLayouts();
        }
        m_rebuilt = std::move(rebuilt);
        // Taken on the window's thread once it has joined this one.
        m_messenger.SendMessage(jv::code::kRebuilt);
    });
}

jv::BuildOutcome CatalogueUpkeep::TakeRebuilt() {
    if (!m_rebuilder.joinable()) return {};
    // The builder has nothing left to do but end.
    m_rebuilder.join();
    m_rebuildCancel.reset();
    std::unique_ptr<Rebuilt> rebuilt = std::move(m_rebuilt);
    if (!rebuilt->outcome.written) return rebuilt->outcome;
    m_verifier.reset();
    m_presentRows.reset();
    m_setup = std::move(rebuilt->setup);
    m_games.Replace(std::move(rebuilt->table), rebuilt->count, std::move(*rebuilt->archives),
                    std::move(*rebuilt->sets), std::move(rebuilt->layouts));
    // The facts were of the old list; they are looked for again when wanted.
    m_factsState = FactsState::Unknown;
    return rebuilt->outcome;
}

void CatalogueUpkeep::Stop() {
    if (m_rebuilder.joinable()) {
        m_rebuildCancel->Cancel();
        m_rebuilder.join();
    }
    m_verifier.reset();
    // Ends a -listxml under way at once: the thread is then quick to join.
    m_stopGathering.Cancel();
    if (m_gatherer.joinable()) m_gatherer.join();
}
