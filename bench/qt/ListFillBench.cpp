// SPDX-License-Identifier: MIT
// Filling a list of 40,000 games and showing it: as the launcher does, rows
// read from the catalogue's records (GameRows.h) through the kits and the Qt
// display, against the same titles put straight into a QStringListModel under
// a QListView told that its rows are one height, as the display tells its
// own. Both run offscreen and end once every row is in the list, laid out
// and painted (the display offers a long list's first rows before the rest,
// so its clock runs until the rest are in too); in turn within each round,
// the first of them alternating; the ratio is taken within each round. A run
// whose list ends with another number of rows, or with the wrong rows
// greyed, fails the benchmark. The display's figure must stay within twice
// the bare one.
#include <BenchRounds.h>
#include <Display.h>
#include <ListView.h>
#include <QtDisplay.h>
#include <ScrollView.h>
#include <Window.h>
#include <benchmark/benchmark.h>
#include <window/GameRows.h>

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

// Until the view holds every row, laid out: Qt lays rows out after they come,
// and asking for the last row's place makes it finish. False when the rows
// did not all come within a few seconds.
bool waitForEveryRow(QListView* view, int rows) {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (view->model()->rowCount() < rows) {
        if (Clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return view->visualRect(view->model()->index(rows - 1, 0)).isValid();
}

// What went wrong in the list just shown, or nothing: every row there, with
// its title, and every third row greyed.
std::string faultOf(QListView* view) {
    const QAbstractItemModel* model = view->model();
    if (model->rowCount() != kRows)
        return "the list holds " + std::to_string(model->rowCount()) + " rows";
    for (int row : {0, 1, 2, 3, kRows - 1}) {
        QModelIndex index = model->index(row, 0);
        std::string title = model->data(index).toString().toStdString();
        if (title != games()[static_cast<size_t>(row)].desc)
            return "row " + std::to_string(row) + " reads \"" + title + "\"";
        bool greyed = model->data(index, Qt::ForegroundRole).isValid();
        if (greyed != (row % 3 == 0))
            return "row " + std::to_string(row) + (greyed ? " is greyed" : " is not greyed");
    }
    return {};
}

struct Shown {
    double seconds = 0;
    std::string fault;
};

// The display's list, filled and painted with every row; its time in seconds.
Shown showWithTheQtDisplay(jv::QtDisplay& display) {
    const RomTable& table = games();
    Clock::time_point start = Clock::now();
    auto* window = new ListWindow;
    std::vector<std::uint8_t> looks(kRows, 0);
    for (size_t i = 0; i < looks.size(); i += 3) looks[i] = jv::GameRowLooks::kGreyed;
    window->looks.Reset(table.data(), kRows, nullptr, std::move(looks));
    window->list->SetRowSource(window->looks.Rows());
    // On the Qt thread the display builds the widgets at once.
    window->Show();
    QWidget* top = display.WindowWidget(window);
    auto* view = qobject_cast<QListView*>(display.ViewWidget(window, window->list));
    Shown shown;
    if (top == nullptr || view == nullptr) {
        shown.fault = "the list was not shown";
    } else {
        QPixmap painted = top->grab();
        bool every = waitForEveryRow(view, kRows);
        painted = top->grab();
        benchmark::DoNotOptimize(painted);
        shown.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        shown.fault = every ? faultOf(view) : "the rest of the rows never came";
    }

    std::future<void> gone = window->Gone();
    window->PostMessage(B_QUIT_REQUESTED);
    processEventsUntil(gone);
    display.ApplyPending();
    return shown;
}

// The bare list, filled and painted with every row laid out; its time in seconds.
Shown showBare() {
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
    Shown shown;
    bool every = waitForEveryRow(view, kRows);
    painted = window->grab();
    benchmark::DoNotOptimize(painted);
    shown.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!every || model->rowCount() != kRows)
        shown.fault = "the bare list holds " + std::to_string(model->rowCount()) + " rows";
    delete window;
    return shown;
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
        Shown launcher, bare;
        if (rounds.display.size() % 2 == 0) {
            launcher = showWithTheQtDisplay(display);
            bare = showBare();
        } else {
            bare = showBare();
            launcher = showWithTheQtDisplay(display);
        }
        for (const std::string* fault : {&launcher.fault, &bare.fault}) {
            if (fault->empty()) continue;
            state.SkipWithError(fault->c_str());
            rounds = Rounds();
            return;
        }
        double mine = launcher.seconds;
        double theirs = bare.seconds;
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
    if (rounds.ratio.empty()) {
        std::fprintf(stderr, "bench_qt_list: no round was measured\n");
        jv::setDisplay(nullptr);
        benchmark::Shutdown();
        return 1;
    }
    {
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
