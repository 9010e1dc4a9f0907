// Filling a list of 40,000 games and showing it: through the kits and the Qt
// display, against the same titles put straight into a QStringListModel under
// a QListView. Both run offscreen and end with the window painted (grab).
// The display's figure must stay within twice the bare one.
#include <Display.h>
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
#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 40000;
using Clock = std::chrono::steady_clock;

const std::vector<std::string>& titles() {
    static const std::vector<std::string> all = [] {
        const char* words[] = {"Galaxy", "Dragon", "Turbo",   "Ninja",  "Space",
                               "Street", "Rally",  "Thunder", "Castle", "Moon"};
        std::vector<std::string> made;
        made.reserve(kRows);
        for (int i = 0; i < kRows; ++i)
            made.push_back(std::string(words[i % 10]) + " " + words[(i / 10) % 10] +
                           " Fighter (set " + std::to_string(i) + ")");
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

private:
    std::promise<void> m_gone;
};

void processEventsUntil(std::future<void>& done) {
    while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void showWithTheQtDisplay(benchmark::State& state) {
    jv::QtDisplay& display = static_cast<jv::QtDisplay&>(jv::display());
    const std::vector<std::string>& rows = titles();
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        auto* window = new ListWindow;
        for (int i = 0; i < kRows; ++i) {
            auto* item = new BStringItem(rows[static_cast<size_t>(i)].c_str());
            if (i % 3 == 0) item->SetEnabled(false);
            window->list->AddItem(item);
        }
        // On the Qt thread the display builds the widgets at once.
        window->Show();
        QPixmap painted = display.WindowWidget(window)->grab();
        benchmark::DoNotOptimize(painted);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());

        std::future<void> gone = window->Gone();
        window->PostMessage(B_QUIT_REQUESTED);
        processEventsUntil(gone);
        display.ApplyPending();
    }
}

void showBare(benchmark::State& state, bool uniformRows) {
    const std::vector<std::string>& rows = titles();
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        QStringList strings;
        strings.reserve(kRows);
        for (const std::string& row : rows) strings.append(QString::fromStdString(row));
        auto* window = new QWidget;
        window->setFixedSize(701, 521);
        auto* model = new QStringListModel(strings, window);
        auto* view = new QListView(window);
        view->setGeometry(9, 9, 207, 487);
        view->setUniformItemSizes(uniformRows);
        view->setModel(model);
        window->show();
        QPixmap painted = window->grab();
        benchmark::DoNotOptimize(painted);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        delete window;
    }
}

void BM_QtDisplayList(benchmark::State& state) {
    showWithTheQtDisplay(state);
}
void BM_BareQtList(benchmark::State& state) {
    showBare(state, false);
}
// The bare list told that all rows are one height, as the display tells its own.
void BM_BareQtListUniformRows(benchmark::State& state) {
    showBare(state, true);
}

BENCHMARK(BM_QtDisplayList)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQtList)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQtListUniformRows)->UseManualTime()->Unit(benchmark::kMillisecond);

// Prints the runs as usual and keeps each benchmark's time for the ratios:
// the mean when runs are repeated.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (run.run_type == Run::RT_Iteration || mean)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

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
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* bare) {
        auto mine = reporter.times.find("BM_QtDisplayList");
        auto theirs = reporter.times.find(bare);
        if (mine == reporter.times.end() || theirs == reporter.times.end()) return;
        std::printf("%d rows: Qt display %.2f ms, %s %.2f ms, ratio %.2f (at most 2)\n", kRows,
                    mine->second, bare, theirs->second, mine->second / theirs->second);
    };
    ratio("BM_BareQtList");
    ratio("BM_BareQtListUniformRows");
    jv::setDisplay(nullptr);
    benchmark::Shutdown();
    return 0;
}
