// joyvault: the launcher. It takes no options; it works in the folder that
// holds its executable, which is the emulator's.

#include <Display.h>
#include <QtDisplay.h>

#include <cstdio>
#include <string>

#include "VaulterApp.h"

int main(int argc, char** argv) {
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
