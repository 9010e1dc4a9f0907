// SPDX-License-Identifier: MIT
#include "app/VaulterApp.h"

#include <Directory.h>
#include <emulator/MamePath.h>
#include <unistd.h>
#include <window/VaulterWindow.h>

VaulterApp::VaulterApp(std::future<jv::StartupData> startup) : BApplication(kJoyvaultSignature) {
    // Neither result is acted on: without the folder the launcher runs on its
    // defaults, and without the emulator's folder relative names resolve where
    // the launcher was started.
    create_directory(kSettingsFolder, 0777);
    // Safe beside the threads already running: they name every file by an
    // absolute path (docs/THREADS.md).
    [[maybe_unused]] int changed = chdir(jvGetMamePath().c_str());
    auto* window = new VaulterWindow(BRect(100, 80, 800, 600), std::move(startup));
    window->Show();
}

VaulterApp::~VaulterApp() = default;

namespace jv {

int runJoyvault(std::future<StartupData> startup) {
    VaulterApp app(std::move(startup));
    app.Run();
    return 0;
}

}  // namespace jv
