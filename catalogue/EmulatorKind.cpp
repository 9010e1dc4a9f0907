#include "EmulatorKind.h"

#include <mutex>
#include <optional>

#include "EmulatorListings.h"
#include "XmlListing.h"

namespace jv {
namespace {

std::mutex kindMutex;
std::optional<EmulatorKind> knownKind;

}  // namespace

EmulatorKind emulatorKind(const std::string& folder) {
    std::lock_guard guard(kindMutex);
    if (!knownKind) {
        bool classic = readRomCount(folder) > 0 || !answersWithMameXml(folder);
        knownKind = classic ? EmulatorKind::Classic : EmulatorKind::Current;
    }
    return *knownKind;
}

EmulatorKind rememberEmulatorKind(EmulatorKind kind) {
    std::lock_guard guard(kindMutex);
    if (!knownKind) knownKind = kind;
    return *knownKind;
}

void forgetEmulatorKind() {
    std::lock_guard guard(kindMutex);
    knownKind.reset();
}

}  // namespace jv
