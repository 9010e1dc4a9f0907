// SPDX-License-Identifier: MIT
// Filling a list of 40,000 games and showing it: as the launcher does, rows
// read from the catalogue's records (GameRows.h) through the kits and the Qt
// display, against the same titles put straight into a QStringListModel under
// a QListView told that its rows are one height, as the display tells its
// own. Both run offscreen and end with the window painted (grab), in turn
// within each round, the first of them alternating; the ratio is taken
// within each round. The display's figure must stay within twice the bare one.
#include <BenchRounds.h>
#include <Display.h>
#include <GameRows.h>
#include <ListView.h>
#include <QtDisplay.h>
#include <ScrollView.h>
#include <Window.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QPixmap>
#include <QStringListModel>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <future>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRows = 40000;
using Clock = std::chrono::steady_clock;

const RomTable& games() {
    static const RomTable all = [] {
        const char* words[] = {"Galaxy", "Dragon", "Turbo",   "Ninja",  "Space",
                               "Street", "Rally",  "Thunder", "Castle", "Moon"};
        RomTable made(kRows);
        for (int i = 0; i < kRows; ++i) {
            made[static_cast<size_t>(i)].name = "g" + std::to_string(i);
            made[static_cast<size_t>(i)].desc = std::string(words[i % 10]) + " " +
                                                words[(i / 10) % 10] + " Fighter (set " +
                                                std::to_string(i) + ")";
        }
        return made;
    }();
    return all;
}

// The launcher's shape: a list in a scroll view with both bars, in a window
// of 701 x 521 pixels.
class ListWindow : public BWindow {
public:
    ListWindow() : BWindow(BRect(100, 80, 800, 600), "bench", B_TITLED_WINDOW, B_NOT_RESIZABLE) {
        list = new BListView(BRect(10, 10, 200, 480), "jvListView");
        auto* scroll = new BScrollView("jvScrollView", list, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true,
                                       true, B_PLAIN_BORDER);
        AddChild(scroll);
    }
    ~ListWindow() override { m_gone.set_value(); }
    std::future<void> Gone() { return m_gone.get_future(); }

    BListView* list;
    jv::GameRowLooks looks;

private:
    std::promise<void> m_gone;
};

void processEventsUntil(std::future<void>& done) {
    while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The display's list, filled and painted; its time in seconds.
double showWithTheQtDisplay(jv::QtDisplay& display) {
    const RomTable& table = games();
    Clock::time_point start = Clock::now();
    auto* window = new ListWindow;
    std::vector<std::uint8_t> looks(kRows, 0);
    for (size_t i = 0; i < looks.size(); i += 3) looks[i] = jv::GameRowLooks::kGreyed;
    window->looks.Reset(table.data(), kRows, nullptr, std::move(looks));
    window->list->SetRowSource(window->looks.Rows());
    // On the Qt thread the display builds the widgets at once.
    window->Show();
    QPixmap painted = display.WindowWidget(window)->grab();
    benchmark::DoNotOptimize(painted);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::future<void> gone = window->Gone();
    window->PostMessage(B_QUIT_REQUESTED);
    processEventsUntil(gone);
    display.ApplyPending();
    return seconds;
}

// The bare list, filled and painted; its time in seconds.
double showBare() {
    const RomTable& table = games();
    Clock::time_point start = Clock::now();
    QStringList strings;
    strings.reserve(kRows);
    for (const ROMType& game : table) strings.append(QString::fromStdString(game.desc));
    auto* window = new QWidget;
    window->setFixedSize(701, 521);
    auto* model = new QStringListModel(strings, window);
    auto* view = new QListView(window);
    view->setGeometry(9, 9, 207, 487);
    view->setUniformItemSizes(true);
    view->setModel(model);
    window->show();
    QPixmap painted = window->grab();
    benchmark::DoNotOptimize(painted);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    delete window;
    return seconds;
}

using jv::bench::median;

struct Rounds {
    std::vector<double> display, bare, ratio;
};
Rounds rounds;

// One round an iteration: both lists, the first of them alternating. The
// iteration's time is the display's.
void BM_QtDisplayListAgainstBare(benchmark::State& state) {
    jv::QtDisplay& display = static_cast<jv::QtDisplay&>(jv::display());
    rounds = Rounds();
    for (auto _ : state) {
        double mine = 0;
        double theirs = 0;
        if (rounds.display.size() % 2 == 0) {
            mine = showWithTheQtDisplay(display);
            theirs = showBare();
        } else {
            theirs = showBare();
            mine = showWithTheQtDisplay(display);
        }
        state.SetIterationTime(mine);
        rounds.display.push_back(mine);
        rounds.bare.push_back(theirs);
        rounds.ratio.push_back(mine / theirs);
    }
    state.counters["bare_ms"] = median(rounds.bare) * 1000;
    state.counters["ratio"] = median(rounds.ratio);
}

BENCHMARK(BM_QtDisplayListAgainstBare)
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string error;
    std::unique_ptr<jv::QtDisplay> display = jv::QtDisplay::create(argc, argv, &error);
    if (display == nullptr) {
        std::fprintf(stderr, "bench_qt_list: %s\n", error.c_str());
        return 1;
    }
    jv::setDisplay(display.get());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!rounds.ratio.empty()) {
        double ratio = median(rounds.ratio);
        std::printf(
            "%d rows, medians of %zu rounds: Qt display %.2f ms, bare list of uniform rows %.2f "
            "ms; at most 2: %s; ratio %.2f\n",
            kRows, rounds.ratio.size(), median(rounds.display) * 1000, median(rounds.bare) * 1000,
            ratio <= 2 ? "met" : "MISSED", ratio);
    }
    jv::setDisplay(nullptr);
    benchmark::Shutdown();
    return 0;
}
