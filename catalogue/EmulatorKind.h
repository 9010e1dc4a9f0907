// Which MAME the launcher drives. A classic one answers the count listing
// ("mame -list") with a count above 0, and gets the classic listings and
// command line. A current one (today's MAME) answers it with nothing but
// answers "mame -listxml" with a MAME document; its catalogue comes from that
// document and its command line uses today's options. Anything else is taken
// for classic, which is what the launcher has always done.
//
// It is decided once per run, when the catalogue build or the first launch
// first needs it, and kept.
#pragma once

#include <string>

namespace jv {

enum class EmulatorKind { Classic, Current };

// The kind of the emulator in `folder`, asking it only the first time.
EmulatorKind emulatorKind(const std::string& folder);
// For the build, which learns the kind on its way: the first kind known wins.
EmulatorKind rememberEmulatorKind(EmulatorKind kind);
// Forgets what was learnt (tests run several emulators in one process).
void forgetEmulatorKind();

}  // namespace jv
