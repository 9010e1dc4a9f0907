// VaulterApp: the launcher's application object. Its constructor is the whole
// start-up: the settings folder, the emulator's folder as the current one,
// and the one window, built and shown.
#pragma once

#include <Application.h>

inline constexpr const char* kJoyvaultSignature = "application/x-vnd.Vexa-Joyvault";
inline constexpr const char* kSettingsFolder = "/boot/home/config/settings/Tolvo/Joyvault";

class VaulterApp : public BApplication {
public:
    VaulterApp();
    ~VaulterApp() override;
};

namespace jv {

// Builds the application, runs it until its window has closed, and gives the
// status for main: 0.
int runJoyvault();

}  // namespace jv
