// SPDX-License-Identifier: MIT
// Which MAME the launcher drives, and where today's MAME keeps its folders.
// A classic one answers the count listing ("mame -list") with a count above
// 0, and gets the classic listings and command line. A current one (today's
// MAME) answers it with nothing but answers "mame -showconfig" with its
// configuration (or "mame -listxml" with a MAME document); its catalogue comes
// from that document and its command line uses today's options. Anything else
// is taken for classic, which is what the launcher has always done.
//
// The answer is kept for the run and remembered for the emulator's file
// (EmulatorSetup.h): a start or a launch with a remembered emulator runs no
// emulator process. The catalogue build learns the kind on its way; otherwise
// the emulator is asked the first time the answer is needed, with its error
// output kept off the terminal. Each question has a time limit
// (probeTimeLimit); one unanswered in time leaves the kind classic and the
// folders MAME's own for this run, and nothing is remembered of it. A cancel,
// when given, ends the questions too; what they found is then not kept.
#pragma once

#include <emulator/ChildRun.h>
#include <emulator/EmulatorSetup.h>

#include <string>

namespace jv {

// The setup of the emulator ("mame") in `folder`, asking it only when its
// file has not been asked before.
EmulatorSetup emulatorSetup(const std::string& folder, ListingCancel* cancel = nullptr);
EmulatorKind emulatorKind(const std::string& folder, ListingCancel* cancel = nullptr);
// For the build, which learns the kind on its way: the first kind known for
// the run wins. Today's MAME is then asked for its folders, and the setup
// remembered.
EmulatorKind rememberEmulatorKind(const std::string& folder, EmulatorKind kind,
                                  ListingCancel* cancel = nullptr);
// Forgets what was learnt in this run (tests run several emulators in one
// process); what is remembered in the settings folder stays.
void forgetEmulatorKind();

}  // namespace jv
