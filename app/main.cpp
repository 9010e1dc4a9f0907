// joyvault: the launcher. It takes no options; it works in the folder that
// holds its executable, which is the emulator's.

#include <Application.h>
#include <Display.h>
#include <QtDisplay.h>
#include <ReadAhead.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "CatalogueLoad.h"
#include "RomArchives.h"
#include "VaulterApp.h"

int main(int argc, char** argv) {
    // The catalogue and the archives' folder are read while the display
    // starts; the window takes what is still of use.
    jv::ReadAhead<jv::RomFileAhead> catalogue(jv::romFileReading());
    jv::ReadAhead<jv::RomArchives> archives(
        [folder = std::filesystem::path(jv::executablePath()).parent_path() / "ROMS"] {
            return jv::RomArchives(folder);
        });
    std::string error;
    std::unique_ptr<jv::QtDisplay> display = jv::QtDisplay::create(argc, argv, &error);
    if (!display) {
        std::fprintf(stderr, "joyvault: %s\n", error.c_str());
        return 1;
    }
    jv::setDisplay(display.get());
    int status = jv::runJoyvault();
    jv::setDisplay(nullptr);
    return status;
}
