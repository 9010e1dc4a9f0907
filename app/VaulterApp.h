// SPDX-License-Identifier: MIT
// VaulterApp: the launcher's application object. Its constructor is the whole
// start-up: the settings folder, the emulator's folder as the current one,
// and the one window, built from the start-up reading main began (Startup.h)
// and shown.
#pragma once

#include <Application.h>
#include <emulator/SettingsFolder.h>
#include <window/Startup.h>

#include <future>

inline constexpr const char* kJoyvaultSignature = "application/x-vnd.Vexa-Joyvault";

class VaulterApp : public BApplication {
public:
    explicit VaulterApp(std::future<jv::StartupData> startup = {});
    ~VaulterApp() override;
};

namespace jv {

// Builds the application with the start-up reading, runs it until its window
// has closed, and gives the status for main: 0.
int runJoyvault(std::future<StartupData> startup = {});

}  // namespace jv
