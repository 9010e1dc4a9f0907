// SPDX-License-Identifier: MIT
// A selection's details and history text, once the history files are
// indexed: the Game Info page's four lines set and the details' column shown
// (the details in words and the game's text read from a history.xml of
// 20,000 made-up games, some 40 MB, and a mameinfo.dat of as many), against
// the four lines set alone, on a window of the headless display. Each round
// shows a game one way and another game the other way, the first of them
// alternating; a round's ratio is taken within it. The text shown must be
// the game's own, or the benchmark fails. The details' median must stay
// under one frame (16 ms). The first reading of the files (the index made)
// and a later one (the index kept) are timed once each, for the record.
#include <Application.h>
#include <BenchRounds.h>
#include <Display.h>
#include <HeadlessDisplay.h>
#include <StringView.h>
#include <User.h>
#include <Window.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <window/GameDetails.h>
#include <window/MessageCodes.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace {

constexpr int kGames = 20000;
using jv::bench::median;

std::string name(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "game%05d", i);
    return text;
}

std::string story(int i) {
    std::string text = "The story of " + name(i) + ".\n";
    while (text.size() < 2000)
        text += "It was made by a team of three &amp; shipped in a cabinet of wood.\n";
    return text;
}

// A history.xml and a mameinfo.dat of their own, and a settings folder, in a
// temporary folder that goes with the benchmark.
class Files {
public:
    static Files& Get() {
        static Files files;
        return files;
    }
    std::string Dats() const { return m_root + "/dats"; }
    ~Files() { std::filesystem::remove_all(m_root); }

private:
    Files() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/jv-bench-XXXXXX";
        m_root = mkdtemp(pattern.data());
        std::filesystem::create_directories(Dats());
        std::filesystem::create_directories(m_root + "/config/Tolvo/Joyvault");
        // NOLINTNEXTLINE(concurrency-mt-unsafe): before any thread
        setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
        std::ofstream history(Dats() + "/history.xml");
        history << "<?xml version=\"1.0\"?>\n<history>\n";
        std::ofstream info(Dats() + "/mameinfo.dat");
        for (int i = 0; i < kGames; ++i) {
            history << "<entry><systems><system name=\"" << name(i) << "\"/></systems><text>"
                    << story(i) << "</text></entry>\n";
            info << "$info=" << name(i) << ",\n$mame\nNotes on " << name(i) << ".\n$end\n";
        }
        history << "</history>\n";
    }
    std::string m_root;
};

class DetailsWindow : public BWindow {
public:
    DetailsWindow() : BWindow(BRect(100, 80, 800, 600), "Details", B_TITLED_WINDOW, 0) {
        auto* page = new BView(BRect(0, 0, 472, 412), "Info_tab", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        AddChild(page);
        BRect screen(3, 3, 227, 259), info(3, 264, 277, 377);
        for (const char* line : {"jvInfoName", "jvInfoDesc", "jvInfoYear", "jvInfoManu"}) {
            lines.push_back(new BStringView(
                BRect(8, 274 + 21 * lines.size(), 272, 290 + 21 * lines.size()), line, ""));
            page->AddChild(lines.back());
        }
        details.BuildViews(page, screen, info);
    }
    void MessageReceived(BMessage* message) override {
        if (message->what == jv::code::kLoreRead)
            details.TakeReading();
        else
            BWindow::MessageReceived(message);
    }
    void ShowLines(const ROMType& record) {
        lines[0]->SetText(("ROM Name: " + record.name).c_str());
        lines[1]->SetText(("Game Name: " + record.desc).c_str());
        lines[2]->SetText(("Game Year: " + record.year).c_str());
        lines[3]->SetText(("Manufacturer: " + record.manu).c_str());
    }

    std::vector<BStringView*> lines;
    GameDetails details{*this};
};

ROMType recordOf(int i) {
    return {name(i), "Game number " + std::to_string(i), "1982", "Tolvo"};
}

// Milliseconds from the task's posting to its end on the window's thread.
double shownIn(DetailsWindow* window, const std::function<void()>& show) {
    std::promise<void> done;
    auto start = std::chrono::steady_clock::now();
    window->PostTask([&] {
        show();
        done.set_value();
    });
    done.get_future().wait();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

struct Rounds {
    std::vector<double> details, lines, ratio;
    double firstReading = 0, keptReading = 0;
} rounds;

double readingIn(const std::vector<std::string>& folders) {
    auto* window = new DetailsWindow;
    window->Show();
    double ms = jv::bench::millisecondsOf([&] {
        window->PostTask([window, folders] { window->details.Show(recordOf(0), folders); });
        window->details.WaitUntilRead(std::chrono::minutes(2));
    });
    window->PostMessage(B_QUIT_REQUESTED);
    jv::waitForWindows();
    return ms;
}

void BM_SelectionWithDetailsAgainstTheFourLines(benchmark::State& state) {
    jv::HeadlessDisplay display;
    jv::setDisplay(&display);
    {
        BApplication application("application/x-vnd.Vexa-Joyvault-bench");
        std::vector<std::string> folders = {Files::Get().Dats()};
        std::filesystem::remove(std::filesystem::path(getenv("XDG_CONFIG_HOME")) /
                                "Tolvo/Joyvault/GameTexts");
        rounds = Rounds();
        rounds.firstReading = readingIn(folders);
        rounds.keptReading = readingIn(folders);
        auto* window = new DetailsWindow;
        window->Show();
        window->PostTask([window, folders] { window->details.Show(recordOf(0), folders); });
        window->details.WaitUntilRead(std::chrono::minutes(2));
        int round = 0;
        for (auto _ : state) {
            int game = (round * 7919) % kGames;
            double withDetails = 0, alone = 0;
            auto details = [&] {
                withDetails = shownIn(window, [&] {
                    window->ShowLines(recordOf(game));
                    window->details.Show(recordOf(game), folders);
                });
            };
            auto lines = [&] {
                alone = shownIn(window, [&] { window->ShowLines(recordOf((game + 1) % kGames)); });
            };
            if (round % 2 == 0) {
                details();
                lines();
            } else {
                lines();
                details();
            }
            std::string shown;
            window->PostTask([&] { shown = window->details.history_view->Text(); });
            jv::testing::HeadlessUser(display).Settle(window);
            if (shown.rfind("The story of " + name(game) + ".", 0) != 0) {
                state.SkipWithError("the history shown is not the game's");
                break;
            }
            state.SetIterationTime((withDetails + alone) / 1000);
            rounds.details.push_back(withDetails);
            rounds.lines.push_back(alone);
            rounds.ratio.push_back(withDetails / alone);
            ++round;
        }
        window->PostMessage(B_QUIT_REQUESTED);
        jv::waitForWindows();
    }
    jv::setDisplay(nullptr);
    state.counters["details_ms"] = median(rounds.details);
    state.counters["lines_ms"] = median(rounds.lines);
    state.counters["ratio"] = median(rounds.ratio);
    state.counters["index_made_ms"] = rounds.firstReading;
    state.counters["index_kept_ms"] = rounds.keptReading;
}

}  // namespace

BENCHMARK(BM_SelectionWithDetailsAgainstTheFourLines)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(101);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (rounds.ratio.empty()) {
        std::fprintf(stderr, "bench_details: no round was measured\n");
        return 1;
    }
    double details = median(rounds.details);
    std::printf(
        "medians of %zu rounds: a selection with its details and history %.3f ms, the four "
        "lines alone %.3f ms, ratio %.2f; under 16 ms: %s. The index made in %.0f ms, taken "
        "as kept in %.0f ms (%d games)\n",
        rounds.ratio.size(), details, median(rounds.lines), median(rounds.ratio),
        details < 16 ? "met" : "MISSED", rounds.firstReading, rounds.keptReading, kGames);
    return details < 16 ? 0 : 1;
}
