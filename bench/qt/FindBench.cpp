// SPDX-License-Identifier: MIT
// One keystroke of a find over 45,000 games, from the key to the painted
// list: through the launcher's path (the finder, the list's rows replaced on
// the window's thread, the Qt display's model reset, the window painted),
// against a bare QListView over a QSortFilterProxyModel given the same rows
// and the same text. Each round types "dragon" a key at a time in both, in
// turn, the first of them alternating; a key's ratio is taken within its
// round. The launcher's median key must stay under one frame (16 ms) and
// within twice the bare one's, and no frame the display paints between a key
// and the settled list may show the list empty.
#include <BenchRounds.h>
#include <Display.h>
#include <GameFinder.h>
#include <GameRows.h>
#include <ListView.h>
#include <ListWidgets.h>
#include <QtDisplay.h>
#include <RowListModel.h>
#include <ScrollView.h>
#include <Window.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 45000;
constexpr const char* kTyped = "dragon";
using Clock = std::chrono::steady_clock;

const RomTable& games() {
    static const RomTable all = [] {
        const char* words[] = {"Galaxy", "Dragon", "Turbo",   "Ninja",  "Space",
                               "Street", "Rally",  "Thunder", "Castle", "Moon"};
        const char* makers[] = {"Vexa", "Tolvo", "Marrowind", "Copperfield & Lantern"};
        RomTable made(kRows);
        for (int i = 0; i < kRows; ++i) {
            ROMType& game = made[static_cast<size_t>(i)];
            game.desc = std::string(words[i % 10]) + " " + words[(i / 10) % 10] + " Fighter (set " +
                        std::to_string(i) + ")";
            game.name = "set" + std::to_string(i);
            game.manu = makers[i % 4];
        }
        return made;
    }();
    return all;
}

class FindWindow : public BWindow {
public:
    FindWindow() : BWindow(BRect(100, 80, 800, 600), "bench", B_TITLED_WINDOW, B_NOT_RESIZABLE) {
        list = new BListView(BRect(10, 10, 200, 480), "jvListView");
        auto* scroll = new BScrollView("jvScrollView", list, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true,
                                       true, B_PLAIN_BORDER);
        AddChild(scroll);
        const RomTable& all = games();
        finder.SetCatalogue(all.data(), kRows);
        looks.Reset(all.data(), kRows, nullptr, {});
        list->SetRowSource(looks.Rows());
    }
    ~FindWindow() override { m_gone.set_value(); }
    std::future<void> Gone() { return m_gone.get_future(); }

    // What the launcher does with a key: the records that pass become the
    // rows in one step, and the same records again change nothing.
    void Find(const std::string& text) {
        jv::FindSettings settings;
        settings.words = text;
        auto records = std::make_shared<const std::vector<int32>>(finder.Matching(settings));
        if (shown != nullptr && *records == *shown) return;
        shown = records;
        list->SetRowSource(looks.Rows(records), -1);
    }

    BListView* list;
    jv::GameFinder finder;
    jv::GameRowLooks looks;
    std::shared_ptr<const std::vector<int32>> shown;

private:
    std::promise<void> m_gone;
};

void processEventsUntil(const std::function<bool()>& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// What the launcher's list painted while the keys were typed.
struct Frames {
    long painted = 0;
    long blank = 0;  // frames that drew no row of a list that had some
};
Frames frames;

jv::qt::ListWidget* listWidget(jv::QtDisplay& display, FindWindow* window) {
    return dynamic_cast<jv::qt::ListWidget*>(display.ViewWidget(window, window->list));
}

// Every frame the list paints until it is settled: every change applied and
// every row offered to Qt. Not timed: the key's time ends at its first picture.
void countFramesUntilSettled(jv::QtDisplay& display, jv::qt::ListWidget* list,
                             jv::qt::ListWidget::PaintedFrames before) {
    processEventsUntil([&] { return !display.HasPending() && list->Rows()->OffersAll(); });
    // The last frame Qt asked for, painted before it counts.
    QCoreApplication::processEvents();
    jv::qt::ListWidget::PaintedFrames after = list->Painted();
    frames.painted += after.frames - before.frames;
    frames.blank += after.withoutRows - before.withoutRows;
}

// Each key's time in seconds through the launcher's path.
std::vector<double> typeInTheLauncher(jv::QtDisplay& display, FindWindow* window) {
    std::vector<double> keys;
    std::string text;
    jv::qt::ListWidget* list = listWidget(display, window);
    for (const char* key = kTyped; *key != '\0'; ++key) {
        text += *key;
        jv::qt::ListWidget::PaintedFrames before = list->Painted();
        Clock::time_point start = Clock::now();
        std::atomic<bool> found{false};
        window->PostTask([window, text, &found] {
            window->Find(text);
            found = true;
        });
        processEventsUntil([&] { return found.load(); });
        display.ApplyPending();
        QPixmap painted = display.WindowWidget(window)->grab();
        benchmark::DoNotOptimize(painted);
        keys.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        countFramesUntilSettled(display, list, before);
    }
    std::atomic<bool> cleared{false};
    window->PostTask([window, &cleared] {
        window->Find("");
        cleared = true;
    });
    processEventsUntil([&] { return cleared.load(); });
    countFramesUntilSettled(display, list, list->Painted());
    return keys;
}

struct Bare {
    QWidget window;
    QStringListModel model;
    QSortFilterProxyModel proxy;
    QListView* view = nullptr;

    Bare() {
        QStringList strings;
        strings.reserve(kRows);
        for (const ROMType& game : games()) strings.append(QString::fromStdString(game.desc));
        model.setStringList(strings);
        proxy.setSourceModel(&model);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        window.setFixedSize(701, 521);
        view = new QListView(&window);
        view->setGeometry(9, 9, 207, 487);
        view->setUniformItemSizes(true);
        view->setModel(&proxy);
        window.show();
    }
};

std::vector<double> typeInTheBare(Bare& bare) {
    std::vector<double> keys;
    QString text;
    for (const char* key = kTyped; *key != '\0'; ++key) {
        text += QChar(*key);
        Clock::time_point start = Clock::now();
        bare.proxy.setFilterFixedString(text);
        QPixmap painted = bare.window.grab();
        benchmark::DoNotOptimize(painted);
        keys.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    bare.proxy.setFilterFixedString(QString());
    return keys;
}

using jv::bench::median;

struct Rounds {
    std::vector<double> launcher, bare, ratio;
};
Rounds rounds;

void BM_FindKeyAgainstProxyModel(benchmark::State& state) {
    jv::QtDisplay& display = static_cast<jv::QtDisplay&>(jv::display());
    auto* window = new FindWindow;
    window->Show();
    display.ApplyPending();
    Bare bare;
    rounds = Rounds();
    frames = Frames();
    bool listShown = listWidget(display, window) != nullptr;
    if (!listShown) state.SkipWithError("the display shows no list widget");
    int round = 0;
    for (auto _ : state) {
        if (!listShown) break;
        std::vector<double> mine, theirs;
        if (round++ % 2 == 0) {
            mine = typeInTheLauncher(display, window);
            theirs = typeInTheBare(bare);
        } else {
            theirs = typeInTheBare(bare);
            mine = typeInTheLauncher(display, window);
        }
        double total = 0;
        for (size_t k = 0; k < mine.size(); ++k) {
            rounds.launcher.push_back(mine[k]);
            rounds.bare.push_back(theirs[k]);
            rounds.ratio.push_back(mine[k] / theirs[k]);
            total += mine[k];
        }
        state.SetIterationTime(total);
    }
    if (!rounds.launcher.empty()) {
        state.counters["key_ms"] = median(rounds.launcher) * 1000;
        state.counters["bare_key_ms"] = median(rounds.bare) * 1000;
        state.counters["ratio"] = median(rounds.ratio);
        state.counters["frames_per_key"] =
            static_cast<double>(frames.painted) / static_cast<double>(rounds.launcher.size());
        state.counters["blank_frames"] = static_cast<double>(frames.blank);
    }
    std::future<void> gone = window->Gone();
    window->PostMessage(B_QUIT_REQUESTED);
    processEventsUntil(
        [&] { return gone.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    display.ApplyPending();
}

BENCHMARK(BM_FindKeyAgainstProxyModel)
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string error;
    std::unique_ptr<jv::QtDisplay> display = jv::QtDisplay::create(argc, argv, &error);
    if (display == nullptr) {
        std::fprintf(stderr, "bench_qt_find: %s\n", error.c_str());
        return 1;
    }
    jv::setDisplay(display.get());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!rounds.ratio.empty()) {
        double key = median(rounds.launcher) * 1000;
        double ratio = median(rounds.ratio);
        std::printf(
            "%d games, \"%s\" typed a key at a time, medians of %zu keys: launcher %.2f ms, "
            "bare proxy model %.2f ms; under 16 ms: %s; at most 2x: %s; ratio %.2f; "
            "%ld frames painted, %ld of them with the list empty: %s\n",
            kRows, kTyped, rounds.ratio.size(), key, median(rounds.bare) * 1000,
            key < 16 ? "met" : "MISSED", ratio <= 2 ? "met" : "MISSED", ratio, frames.painted,
            frames.blank, frames.blank == 0 && frames.painted > 0 ? "met" : "MISSED");
    }
    jv::setDisplay(nullptr);
    benchmark::Shutdown();
    return 0;
}
