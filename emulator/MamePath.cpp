// SPDX-License-Identifier: MIT
#include "emulator/MamePath.h"

#include <Application.h>
#include <Path.h>

std::string jvGetMamePath() {
    if (be_app == nullptr) return "";
    app_info info;
    be_app->GetAppInfo(&info);
    BPath executable(&info.ref);
    BPath folder;
    if (executable.GetParent(&folder) != B_OK) return "";
    return folder.Path();
}
