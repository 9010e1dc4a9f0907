// SPDX-License-Identifier: MIT
// The codes of the window's messages: what each control sends, the launch
// request the window posts to itself, and the ends of its background work.
#pragma once

#include <SupportDefs.h>

namespace jv::code {

constexpr uint32 kRowSelected = 'fDD';     // the game list's selection
constexpr uint32 kRowInvoked = 'fSD';      // the game list's invocation
constexpr uint32 kLaunch = 'fLAU';         // posted by the window after an invocation
constexpr uint32 kGameEnded = 'fEND';      // posted by the window once a game has ended
constexpr uint32 kRebuildList = 'fRBL';    // "Rebuild Game List": Ctrl+R and the row menu
constexpr uint32 kChooseMame = 'MAME';     // radio button "mame"
constexpr uint32 kChooseXmame = 'xMAM';    // radio button "xmame"
constexpr uint32 kTweak = 'TWEK';          // tweak_check
constexpr uint32 kResolution = 'mRES';     // resolution_check
constexpr uint32 kXResolution = 'XCHG';    // x_res
constexpr uint32 kYResolution = 'YCHG';    // y_res
constexpr uint32 kScanlines = 'sCAN';      // scanlines_check
constexpr uint32 kStretch = 'sTRC';        // stretch_check
constexpr uint32 kSound = 'SND';           // sound_check
constexpr uint32 kRunInWindow = 'fWIN';    // "Run in a window"
constexpr uint32 kOwnOptions = 'fOWN';     // "Use these options for this game only"
constexpr uint32 kFindTyped = 'fFTY';      // the find field, key by key
constexpr uint32 kClearFind = 'fFCL';      // Escape in the find field
constexpr uint32 kFindToList = 'fFDN';     // Down in the find field
constexpr uint32 kFocusFind = 'fFFO';      // Ctrl+F or "/"
constexpr uint32 kAvailableOnly = 'fBAV';  // the band's check boxes
constexpr uint32 kHideClones = 'fBCL';
constexpr uint32 kHideMachines = 'fBMA';
constexpr uint32 kFavouritesOnly = 'fBFA';
constexpr uint32 kRowMenu = 'fRMN';             // a row's menu asked for
constexpr uint32 kToggleFavourite = 'fFAV';     // Ctrl+D, or the row menu ("record" names the game)
constexpr uint32 kFactsGathered = 'fFGA';       // posted by the facts gatherer once it has ended
constexpr uint32 kRebuilt = 'fRBD';             // posted by the rebuild on demand once it has ended
constexpr uint32 kCategoryFilePicked = 'fCFP';  // the "Filters" page's lists
constexpr uint32 kCategoryValuePicked = 'fCVP';
constexpr uint32 kHideComputers = 'fBHC';  // its boxes
constexpr uint32 kFitsCabinet = 'fBFC';
constexpr uint32 kCabinetChanged = 'fCAB';   // any control of the cabinet's editor
constexpr uint32 kShowKeys = 'fKEY';         // F1
constexpr uint32 kSelectedRowMenu = 'fRMK';  // Shift+F10 or the Menu key
constexpr uint32 kUseGamepad = 'fPAD';       // "Use a gamepad" on the Mame Config page
constexpr uint32 kScreenshotDecoded =
    'fSHD';                                  // posted by the screenshot decoder as a picture lands
constexpr uint32 kNextArtwork = 'fANX';      // a click on the screen box, or Ctrl+Right
constexpr uint32 kPreviousArtwork = 'fAPV';  // Ctrl+Left
constexpr uint32 kLoreRead = 'fLOR';         // posted by the details' reading once it has ended

}  // namespace jv::code

// Indices into check_options.
namespace jv::option {
constexpr int kTweak = 0;
constexpr int kResolution = 1;
constexpr int kScanlines = 2;
constexpr int kStretch = 3;
constexpr int kSound = 4;
constexpr int kCount = 5;
}  // namespace jv::option
