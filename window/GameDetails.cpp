// SPDX-License-Identifier: MIT
#include "window/GameDetails.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <window/DetailsText.h>
#include <window/MessageCodes.h>

namespace {

constexpr uint32 kLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;
// The text stands this far in from a text view's edges.
constexpr float kTextInset = 3;

void lowerThisThreadsPriority() {
    // Both are per thread on Linux: the reading yields to the start, the
    // window and a game.
    pid_t thread = static_cast<pid_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, static_cast<id_t>(thread), 19);
    sched_param param{};
    sched_setscheduler(thread, SCHED_IDLE, &param);
}

BRect insetText(BRect frame) {
    return BRect(kTextInset, kTextInset, frame.Width() - kTextInset, frame.Height() - kTextInset);
}

}  // namespace

GameDetails::~GameDetails() {
    Stop();
}

void GameDetails::Stop() {
    m_stopReading = true;
    if (m_reader.joinable()) m_reader.join();
}

void GameDetails::BuildViews(BView* page, BRect screenBox, BRect infoBox) {
    float right = page->Bounds().right - 3;
    // Beside the screen box, the details, room for eleven lines; below them,
    // clear of the info box and ending level with it (the tabs take the
    // page's last lines on screen), the history.
    BRect details(screenBox.right + 5, screenBox.top, right, screenBox.top + 147);
    // Both read as the info lines do, on the page itself, which stays the
    // page's colour over most of the tab view.
    details_view = new BTextView(details, "jvDetails", insetText(details), kLeftTop, B_WILL_DRAW);
    page->AddChild(details_view);

    float barWidth = B_V_SCROLL_BAR_WIDTH;
    float border = BScrollView::BorderSize(B_PLAIN_BORDER);
    BRect history(infoBox.right + 5 + border, details.bottom + 5 + border,
                  right - border - barWidth, infoBox.bottom - border);
    history_view = new BTextView(history, "jvHistory", insetText(history), kLeftTop, B_WILL_DRAW);
    history_scroll =
        new BScrollView("jvHistoryScroll", history_view, kLeftTop, 0, false, true, B_PLAIN_BORDER);
    page->AddChild(history_scroll);
}

void GameDetails::Show(const ROMType& record, const std::vector<std::string>& historyFolders,
                       const std::vector<std::string>& categoryFolders) {
    m_shown = record;
    m_showing = true;
    m_category.clear();
    ShowDetails();
    if (m_asked) return;
    m_asked = true;
    m_reader = std::thread([this, historyFolders, categoryFolders] {
        lowerThisThreadsPriority();
        KnownFacts known;
        known.games = jv::loadGameFacts();
        known.byName.reserve(known.games.size());
        for (size_t i = 0; i < known.games.size(); ++i) {
            const jv::GameFacts& game = known.games[i];
            known.byName.emplace(game.name, i);
            if (game.IsClone()) ++known.clones[game.cloneOf];
        }
        // Moving the table moves none of its records, so the names stay where they are.
        m_readFacts = std::move(known);
        auto texts = std::make_unique<jv::GameTexts>(historyFolders);
        texts->Index(&m_stopReading);
        m_readTexts = std::move(texts);
        std::vector<jv::CategoryFileEntry> files = jv::listCategoryFiles(categoryFolders);
        if (const jv::CategoryFileEntry* file = jv::categoryTextFile(files); file != nullptr)
            m_readCategories = std::make_unique<jv::CategoryFile>(jv::readCategoryFile(*file));
        // Taken on the window's thread once it has joined this one, or not
        // at all once the window has gone.
        m_messenger.SendMessage(jv::code::kLoreRead);
    });
}

void GameDetails::SetCategory(std::string category) {
    m_category = std::move(category);
    if (m_showing) details_view->SetText(DetailsOfShown());
}

std::string GameDetails::DetailsOfShown() const {
    jv::GameDetailsFacts known;
    known.facts = FactsOf(m_shown.name);
    auto clones = m_facts.clones.find(m_shown.name);
    if (clones != m_facts.clones.end()) known.clones = clones->second;
    known.category = m_category;
    if (known.category.empty() && m_categories) known.category = m_categories->TextOf(m_shown.name);
    return jv::detailsText(m_shown, known);
}

void GameDetails::ShowDetails() {
    details_view->SetText(DetailsOfShown());
    std::string history;
    if (m_texts) {
        const jv::GameFacts* facts = FactsOf(m_shown.name);
        std::string parent = facts != nullptr ? facts->cloneOf : std::string();
        history = m_texts->TextFor(m_shown.name, parent);
    }
    // The same text again stays where the user scrolled it.
    if (history != history_view->Text()) history_view->SetText(history);
}

const jv::GameFacts* GameDetails::FactsOf(const std::string& name) const {
    auto found = m_facts.byName.find(name);
    return found != m_facts.byName.end() ? &m_facts.games[found->second] : nullptr;
}

void GameDetails::TakeReading() {
    if (!m_reader.joinable()) return;
    m_reader.join();
    m_facts = std::move(m_readFacts);
    m_texts = std::move(m_readTexts);
    m_categories = std::move(m_readCategories);
    if (m_showing) ShowDetails();
    std::lock_guard guard(m_takenMutex);
    m_taken = true;
    m_takenChanged.notify_all();
}

bool GameDetails::WaitUntilRead(std::chrono::milliseconds watchdog) {
    std::unique_lock lock(m_takenMutex);
    return m_takenChanged.wait_for(lock, watchdog, [this] { return m_taken; });
}
