// SPDX-License-Identifier: MIT
// One keystroke of a find over 45,000 games, from the key to the painted
// list with every match in it: the launcher's own window started on a staged
// arcade, the key typed into its find field's widget, and from there the
// window's own path (the find band as the window runs it, the list's rows
// replaced on the window's thread, the Qt display's model reset, the window
// painted, the rest of the rows offered and laid out); against a bare
// QListView over a QSortFilterProxyModel given the same titles and the same
// text, laid out and painted. Each round types "dragon" a key at a time in
// both, in turn, the first of them alternating; a key's ratio is taken within
// its round. A key whose list ends with another number of rows than the
// benchmark counts itself, or whose status line says another count, fails the
// benchmark. The launcher's median key must stay under one frame (16 ms) and
// within twice the bare one's, and no frame the display paints between a key
// and the settled list may show the list empty.
#include <Application.h>
#include <BenchRounds.h>
#include <Display.h>
#include <HostPath.h>
#include <ListWidgets.h>
#include <QtDisplay.h>
#include <QtUser.h>
#include <RowListModel.h>
#include <benchmark/benchmark.h>
#include <catalogue/EmulatorKind.h>
#include <unistd.h>
#include <window/VaulterWindow.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 45000;
constexpr const char* kTyped = "dragon";
using Clock = std::chrono::steady_clock;

struct Game {
    std::string name, title, maker;
};

const std::vector<Game>& games() {
    static const std::vector<Game> all = [] {
        const char* words[] = {"Galaxy", "Dragon", "Turbo",   "Ninja",  "Space",
                               "Street", "Rally",  "Thunder", "Castle", "Moon"};
        const char* makers[] = {"Vexa", "Tolvo", "Marrowind", "Copperfield & Lantern"};
        std::vector<Game> made(kRows);
        for (int i = 0; i < kRows; ++i) {
            Game& game = made[static_cast<size_t>(i)];
            game.title = std::string(words[i % 10]) + " " + words[(i / 10) % 10] +
                         " Fighter (set " + std::to_string(i) + ")";
            game.name = "set" + std::to_string(i);
            game.maker = makers[i % 4];
        }
        return made;
    }();
    return all;
}

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The games whose title, ROM name or maker holds `text`, counted here; the
// bare list looks in the titles alone.
int matchesOf(const std::string& text, bool titlesOnly) {
    int count = 0;
    for (const Game& game : games()) {
        bool found = lowered(game.title).find(text) != std::string::npos;
        if (!titlesOnly) {
            found = found || lowered(game.name).find(text) != std::string::npos ||
                    lowered(game.maker).find(text) != std::string::npos;
        }
        count += found ? 1 : 0;
    }
    return count;
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// An arcade for the launcher: the catalogue in its settings folder, every
// third archive in ROMS/, the clone and machine facts there (so that typing
// starts no reading of them), and a stand-in emulator that tells its folders.
struct Arcade {
    Arcade() {
        root =
            std::filesystem::temp_directory_path() / ("jv-find-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "arcade/ROMS");
        std::filesystem::create_directories(root / "config/Tolvo/Joyvault");
        std::filesystem::create_directories(root / "home");
        std::filesystem::create_directories(root / "tmp");
        writeText(root / "arcade/mame",
                  "#!/bin/sh\n"
                  "case \"$1\" in\n"
                  "  -showconfig) printf 'rompath $HOME/roms\\nsnapshot_directory $HOME/snap\\n'; "
                  "exit 0 ;;\n"
                  "esac\n"
                  "exit 6\n");
        std::filesystem::permissions(root / "arcade/mame", std::filesystem::perms::owner_all);
        std::string catalogue = std::to_string(kRows) + "\n";
        std::string facts;
        for (int i = 0; i < kRows; ++i) {
            const Game& game = games()[static_cast<size_t>(i)];
            catalogue += game.name + "\n" + game.title + "\n1990\n" + game.maker + "\nN/A\nN/A\n";
            if (i % 3 == 0) writeText(root / "arcade/ROMS" / (game.name + ".zip"), "PK");
        }
        writeText(root / "config/Tolvo/Joyvault/ROMList", catalogue);
        writeText(root / "config/Tolvo/Joyvault/GameFacts", "");
        writeText(root / "config/Tolvo/Joyvault/JV.cfg",
                  "100\n80\n800\n600\n-1\n0\n0\n0\n0\n0\n0\n800\n600\n");
        // Before the launcher's threads start.
        // NOLINTBEGIN(concurrency-mt-unsafe)
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("TMPDIR", (root / "tmp").c_str(), 1);
        // NOLINTEND(concurrency-mt-unsafe)
        jv::setExecutablePath((root / "arcade/joyvault").string());
        if (chdir((root / "arcade").c_str()) != 0) std::perror("bench_qt_find: chdir");
    }
    ~Arcade() {
        if (chdir("/") != 0) std::perror("bench_qt_find: chdir");
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

// The launcher's window, saying when it has gone.
class LauncherWindow : public VaulterWindow {
public:
    LauncherWindow() : VaulterWindow(BRect(100, 80, 800, 600)) {}
    ~LauncherWindow() override { m_gone.set_value(); }
    std::future<void> Gone() { return m_gone.get_future(); }

private:
    std::promise<void> m_gone;
};

bool processEventsUntil(const std::function<bool()>& done) {
    auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Until the view holds `rows` rows, laid out: Qt lays rows out after they
// come, and asking for the last row's place makes it finish.
bool waitForRows(QListView* view, int rows) {
    if (!processEventsUntil([&] { return view->model()->rowCount() == rows; })) return false;
    return rows == 0 || view->visualRect(view->model()->index(rows - 1, 0)).isValid();
}

struct Typed {
    std::vector<double> keys;
    std::string fault;
};

// What the launcher's list painted while the keys were typed.
struct Frames {
    long painted = 0;
    long blank = 0;  // frames that drew no row of a list that had some
};
Frames frames;

// The launcher's window as the benchmark drives it.
struct Launcher {
    jv::QtDisplay& display;
    LauncherWindow* window = nullptr;
    QWidget* top = nullptr;
    QLineEdit* field = nullptr;
    QListView* list = nullptr;
    jv::qt::ListWidget* listWidget = nullptr;

    // Every frame the list paints until it is settled: every change applied
    // and every row offered to Qt. Not timed: a key's time ends at its picture.
    void CountFramesUntilSettled(jv::qt::ListWidget::PaintedFrames before) {
        processEventsUntil(
            [&] { return !display.HasPending() && listWidget->Rows()->OffersAll(); });
        // The last frame Qt asked for is painted before it counts.
        QCoreApplication::processEvents();
        jv::qt::ListWidget::PaintedFrames after = listWidget->Painted();
        frames.painted += after.frames - before.frames;
        frames.blank += after.withoutRows - before.withoutRows;
    }

    // Until the window has handled everything given so far and the display
    // has applied what it reported.
    bool Handled() {
        auto handled = std::make_shared<std::atomic<bool>>(false);
        window->PostTask([handled] { *handled = true; });
        if (!processEventsUntil([&] { return handled->load(); })) return false;
        display.ApplyPending();
        return true;
    }

    std::string Status() const {
        std::optional<jv::ViewState> shown = display.Shown(window, window->status_view);
        return shown ? shown->label : std::string();
    }

    // Each key's time in seconds: typed into the find field's widget, until
    // the list is painted with every match.
    Typed Type() {
        Typed typed;
        std::string text;
        for (const char* key = kTyped; *key != '\0'; ++key) {
            text += *key;
            int expected = matchesOf(text, false);
            jv::qt::ListWidget::PaintedFrames before = listWidget->Painted();
            Clock::time_point start = Clock::now();
            QTest::keyClick(field, *key);
            bool shown = Handled() && waitForRows(list, expected);
            QPixmap painted = top->grab();
            benchmark::DoNotOptimize(painted);
            typed.keys.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            CountFramesUntilSettled(before);
            std::string wanted =
                std::to_string(expected) + " of " + std::to_string(kRows) + " games";
            if (!shown || Status() != wanted) {
                typed.fault = "after \"" + text + "\" the list holds " +
                              std::to_string(list->model()->rowCount()) +
                              " rows and the status line says \"" + Status() + "\"; " + wanted +
                              " were due";
                return typed;
            }
        }
        jv::qt::ListWidget::PaintedFrames before = listWidget->Painted();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        if (!Handled() || !waitForRows(list, kRows)) typed.fault = "the cleared find left rows out";
        CountFramesUntilSettled(before);
        return typed;
    }
};

struct Bare {
    QWidget window;
    QStringListModel model;
    QSortFilterProxyModel proxy;
    QListView* view = nullptr;

    Bare() {
        QStringList strings;
        strings.reserve(kRows);
        for (const Game& game : games()) strings.append(QString::fromStdString(game.title));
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

    Typed Type() {
        Typed typed;
        QString text;
        for (const char* key = kTyped; *key != '\0'; ++key) {
            text += QChar(*key);
            int expected = matchesOf(text.toStdString(), true);
            Clock::time_point start = Clock::now();
            proxy.setFilterFixedString(text);
            bool shown = waitForRows(view, expected);
            QPixmap painted = window.grab();
            benchmark::DoNotOptimize(painted);
            typed.keys.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            if (!shown) {
                typed.fault = "the bare list holds " + std::to_string(proxy.rowCount()) +
                              " rows after \"" + text.toStdString() + "\"";
                return typed;
            }
        }
        proxy.setFilterFixedString(QString());
        return typed;
    }
};

using jv::bench::median;

struct Rounds {
    std::vector<double> launcher, bare, ratio;
};
Rounds rounds;

void BM_FindKeyAgainstProxyModel(benchmark::State& state) {
    jv::QtDisplay& display = static_cast<jv::QtDisplay&>(jv::display());
    Arcade arcade;
    jv::forgetEmulatorKind();
    BApplication application("application/x-vnd.Vexa-Joyvault");
    Launcher launcher{display};
    launcher.window = new LauncherWindow;
    launcher.window->Show();
    std::future<void> gone = launcher.window->Gone();
    jv::qt::QtUser user(display);
    user.Settle(launcher.window);
    launcher.top = display.WindowWidget(launcher.window);
    QWidget* control = display.ViewWidget(launcher.window, launcher.window->find_field);
    launcher.field = control != nullptr ? control->findChild<QLineEdit*>() : nullptr;
    launcher.listWidget = dynamic_cast<jv::qt::ListWidget*>(
        display.ViewWidget(launcher.window, launcher.window->list_view));
    launcher.list = launcher.listWidget;
    Bare bare;
    rounds = Rounds();
    frames = Frames();
    if (launcher.top == nullptr || launcher.field == nullptr || launcher.list == nullptr ||
        !waitForRows(launcher.list, kRows)) {
        state.SkipWithError("the launcher's window did not show its find field and every game");
    } else {
        int round = 0;
        for (auto _ : state) {
            Typed mine, theirs;
            if (round++ % 2 == 0) {
                mine = launcher.Type();
                theirs = bare.Type();
            } else {
                theirs = bare.Type();
                mine = launcher.Type();
            }
            if (!mine.fault.empty() || !theirs.fault.empty()) {
                state.SkipWithError((mine.fault.empty() ? theirs.fault : mine.fault).c_str());
                rounds = Rounds();
                break;
            }
            double total = 0;
            for (size_t k = 0; k < mine.keys.size(); ++k) {
                rounds.launcher.push_back(mine.keys[k]);
                rounds.bare.push_back(theirs.keys[k]);
                rounds.ratio.push_back(mine.keys[k] / theirs.keys[k]);
                total += mine.keys[k];
            }
            state.SetIterationTime(total);
        }
    }
    if (!rounds.ratio.empty()) {
        state.counters["key_ms"] = median(rounds.launcher) * 1000;
        state.counters["bare_key_ms"] = median(rounds.bare) * 1000;
        state.counters["ratio"] = median(rounds.ratio);
        state.counters["frames_per_key"] =
            static_cast<double>(frames.painted) / static_cast<double>(rounds.launcher.size());
        state.counters["blank_frames"] = static_cast<double>(frames.blank);
    }
    launcher.window->PostMessage(B_QUIT_REQUESTED);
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
    if (rounds.ratio.empty()) {
        std::fprintf(stderr, "bench_qt_find: no round was measured\n");
        jv::setDisplay(nullptr);
        benchmark::Shutdown();
        return 1;
    }
    {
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
