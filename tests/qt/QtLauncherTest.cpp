// The launcher's own window through the Qt display, in one process: a real
// double click on a list row launches the stand-in emulator with the right
// arguments, and the close button saves the settings and ends Run.
#include <Application.h>
#include <Directory.h>
#include <VaulterApp.h>
#include <VaulterWindow.h>
#include <unistd.h>

#include <QTimer>
#include <filesystem>

#include "QtTestSupport.h"
#include "TempFolder.h"

namespace jv::test {

// The shared display behaviours come with the test support; they run in qt_display_tests.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WindowBehaviourTest);

namespace {

// Records each launch as NUL-ended fields: its name, then its arguments.
constexpr const char* kStandIn =
    "#!/bin/sh\n"
    "here=$(dirname \"$0\")\n"
    "case \"$1\" in -*) exit 1 ;; esac\n"
    "{ printf '%s\\0' \"$(basename \"$0\")\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; }"
    " > \"$here/launch.log\"\n";

TEST(QtLauncherTest, ADoubleClickLaunchesTheRowsGameAndTheCloseButtonSavesAndEndsRun) {
    TempFolder root;
    ScopedCurrentFolder keep;
    ScopedEnv config("XDG_CONFIG_HOME", (root / "config").c_str());
    ScopedEnv tmp("TMPDIR", root.Path().c_str());
    std::string arcade = root / "arcade";
    std::filesystem::create_directories(arcade + "/ROMS");
    std::filesystem::create_directories(root / "config/Tolvo/Joyvault");
    writeFile(arcade + "/mame", kStandIn, 0755);
    writeFile(arcade + "/ROMS/bravo.zip", "PK");
    writeFile(
        root / "config/Tolvo/Joyvault/ROMList",
        "2\nalpha\nAlpha Run\n1981\nVexa\nN/A\nN/A\nbravo\nBravo Two\n1982\nTolvo\nN/A\nN/A\n");
    writeFile(root / "config/Tolvo/Joyvault/JV.cfg",
              "100\n80\n800\n600\n0\n0\n0\n0\n1\n0\n1\n800\n600\n");
    jv::setExecutablePath(arcade + "/joyvault");
    jv::setDisplay(&testDisplay());
    qt::QtUser user(testDisplay());
    bool finished = false;
    {
        BApplication application(kJoyvaultSignature);
        ASSERT_EQ(chdir(arcade.c_str()), 0);
        auto* window = new VaulterWindow(BRect(100, 80, 800, 600));
        window->Show();
        QTimer::singleShot(0, [&] {
            user.Settle(window);
            user.DoubleClickRow(window, window->list_view, 1);
            user.Settle(window);
            user.PressClose(window);
        });
        finished = runApplicationWithin(application);
    }
    jv::setDisplay(nullptr);
    jv::setExecutablePath("");
    EXPECT_TRUE(finished);
    std::string launch = readFile(arcade + "/launch.log");
    const char expected[] = "mame\0bravo\0-sound\0-nostretch\0-notweak\0-scanlines\0";
    EXPECT_EQ(launch, std::string(expected, sizeof expected - 1));
    std::string saved = readFile(root / "config/Tolvo/Joyvault/JV.cfg");
    EXPECT_EQ(saved, "100\n80\n800\n600\n1\n0\n0\n0\n1\n0\n1\n800\n600\n");
}

}  // namespace
}  // namespace jv::test
