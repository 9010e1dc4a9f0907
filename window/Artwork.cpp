// SPDX-License-Identifier: MIT
#include "window/Artwork.h"

#include <TranslationUtils.h>
#include <sys/stat.h>
#include <window/Screenshots.h>

#include <algorithm>

namespace jv {
namespace {

// The name is pasted into paths as one component, so an empty one, one with a slash and ".." are
// refused. A dot inside a name, as in "game.v2", is fine.
bool isLeadingOut(const std::string& romName) {
    return romName.empty() || romName.find('/') != std::string::npos || romName == "..";
}

// Returns a reference into `ui`, which must outlive its use; the empty list is static for the same
// reason. Snapshot folders are in MameFolders, and artCandidates handles them before it gets here.
const std::vector<std::string>& foldersOf(ArtKind kind, const MameUiFolders& ui) {
    static const std::vector<std::string> none;
    switch (kind) {
        case ArtKind::Title:
            return ui.titleFolders;
        case ArtKind::Flyer:
            return ui.flyerFolders;
        case ArtKind::Marquee:
            return ui.marqueeFolders;
        case ArtKind::Cabinet:
            return ui.cabinetFolders;
        case ArtKind::ControlPanel:
            return ui.controlPanelFolders;
        case ArtKind::Pcb:
            return ui.pcbFolders;
        case ArtKind::Snapshot:
            break;
    }
    return none;
}

// "titles//" gives "titles", while "/" stays as it is, so the root is not turned into an empty
// path.
std::string withoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// "titles" or "titles/" gives "titles.zip" beside it; the root gives none.
std::string zipBeside(const std::string& folder) {
    std::string plain = withoutTrailingSlashes(folder);
    if (plain.empty() || plain == "/") return "";
    return plain + ".zip";
}

// With base "/jv", "snap.zip" gives "/jv/snap.zip". An empty path stays empty rather than becoming
// the base folder itself.
std::string fromBase(const std::string& path, const std::string& base) {
    if (path.empty() || path.front() == '/' || base.empty()) return path;
    return base + "/" + path;
}

struct FileStatus {
    bool regular = false;
    off_t size = 0;
    long long modifiedNs = 0;
};

// A path that cannot be read and one that is no regular file give the same default status. stat
// follows links, so a link to a regular file counts as one. The time is one number in nanoseconds:
// 2 s and 5 ns give 2000000005.
FileStatus statusOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
    return {true, status.st_size,
            static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec};
}

// Find walks this order, so it is also the order in which the window steps through the kinds.
constexpr ArtKind kKinds[] = {ArtKind::Snapshot, ArtKind::Title,   ArtKind::Flyer,
                              ArtKind::Marquee,  ArtKind::Cabinet, ArtKind::ControlPanel,
                              ArtKind::Pcb};

}  // namespace

const char* artKindLabel(ArtKind kind) {
    switch (kind) {
        case ArtKind::Snapshot:
            return "";
        case ArtKind::Title:
            return "Title";
        case ArtKind::Flyer:
            return "Flyer";
        case ArtKind::Marquee:
            return "Marquee";
        case ArtKind::Cabinet:
            return "Cabinet";
        case ArtKind::ControlPanel:
            return "Control Panel";
        case ArtKind::Pcb:
            return "PCB";
    }
    return "";
}

// A folder is used up, its zip included, before the next is looked at. For a flyer "abc" in
// "flyers" with base "/jv" the order is /jv/flyers/abc.png, /jv/flyers/abc.jpg, then abc.png and
// abc.jpg in /jv/flyers.zip.
std::vector<ArtPlace> artCandidates(ArtKind kind, const std::string& romName,
                                    const std::string& base, const MameFolders& folders,
                                    const MameUiFolders& ui) {
    std::vector<ArtPlace> places;
    if (kind == ArtKind::Snapshot) {
        // Plain files from every snapshot folder come before any zip, and these are kept even for
        // a name the check below refuses.
        for (const std::string& path : screenshotCandidates(romName, folders))
            places.push_back({kind, fromBase(path, base), ""});
        if (isLeadingOut(romName)) return places;
        for (const std::string& folder : folders.snapshotFolders) {
            std::string zip = zipBeside(folder);
            if (!zip.empty()) places.push_back({kind, fromBase(zip, base), romName + ".png"});
        }
        return places;
    }
    if (isLeadingOut(romName)) return places;
    for (const std::string& folder : foldersOf(kind, ui)) {
        if (folder.empty()) continue;
        std::string inFolder = withoutTrailingSlashes(fromBase(folder, base));
        // Cleared so that the root gives "/abc.png" and not "//abc.png".
        if (inFolder == "/") inFolder.clear();
        for (const char* extension : {".png", ".jpg"})
            places.push_back({kind, inFolder + "/" + romName + extension, ""});
        std::string zip = zipBeside(folder);
        if (zip.empty()) continue;
        for (const char* extension : {".png", ".jpg"})
            places.push_back({kind, fromBase(zip, base), romName + extension});
    }
    return places;
}

// The file's status is read on every call, and an opened zip is reused while size and time both
// match. The pointer leads into the map: opening other zips leaves it valid, but a later call for
// the same path may replace or erase the archive, so it should not be kept.
const ZipArchive* ArtworkFinder::Zip(const std::string& path) {
    FileStatus status = statusOf(path);
    if (!status.regular) {
        m_zips.erase(path);
        return nullptr;
    }
    auto known = m_zips.find(path);
    if (known == m_zips.end() || known->second.size != status.size ||
        known->second.modifiedNs != status.modifiedNs) {
        // The status was taken before the opening, so a file that changes in between no longer
        // matches it and is opened again next time. A zip that fails to open is kept too, as an
        // empty optional, and is not retried until its file changes.
        OpenedZip opened{status.size, status.modifiedNs, ZipArchive::Open(path)};
        known = m_zips.insert_or_assign(path, std::move(opened)).first;
    }
    return known->second.archive ? &*known->second.archive : nullptr;
}

// Tells only that the file or entry exists; whether it decodes is first known in Decode.
bool ArtworkFinder::Holds(const ArtPlace& place) {
    if (place.entry.empty()) return statusOf(place.file).regular;
    const ZipArchive* zip = Zip(place.file);
    return zip != nullptr && zip->Has(place.entry);
}

std::vector<ArtPlace> ArtworkFinder::Find(const ArtAsk& ask) {
    std::vector<ArtPlace> found;
    for (ArtKind kind : kKinds) {
        std::vector<ArtPlace> places =
            artCandidates(kind, ask.romName, ask.base, ask.folders, ask.ui);
        // The snapshot is the game's own, as it always was; the other kinds
        // fall back to the parent's.
        if (kind != ArtKind::Snapshot && !ask.parent.empty() && ask.parent != ask.romName) {
            std::vector<ArtPlace> parents =
                artCandidates(kind, ask.parent, ask.base, ask.folders, ask.ui);
            // The parent's places go after all of the game's own, so a .jpg of the clone in a zip
            // still wins over the parent's .png.
            places.insert(places.end(), parents.begin(), parents.end());
        }
        auto first = std::find_if(places.begin(), places.end(),
                                  [this](const ArtPlace& place) { return Holds(place); });
        if (first != places.end()) found.push_back(*first);
    }
    return found;
}

// The caller owns the bitmap. A missing zip and an entry that cannot be read both give null, as a
// picture that does not decode does.
std::unique_ptr<BBitmap> ArtworkFinder::Decode(const ArtPlace& place) {
    if (place.entry.empty())
        return std::unique_ptr<BBitmap>(BTranslationUtils::GetBitmap(place.file.c_str()));
    const ZipArchive* zip = Zip(place.file);
    if (zip == nullptr) return nullptr;
    std::optional<std::string> bytes = zip->Read(place.entry);
    if (!bytes) return nullptr;
    return std::unique_ptr<BBitmap>(BTranslationUtils::GetBitmap(bytes->data(), bytes->size()));
}

ArtShown ArtworkFinder::Show(const ArtAsk& ask) {
    ArtShown shown;
    if (ask.places) {
        shown.places = *ask.places;
        // An index past the end is held to the count: 5 with three places gives 3, and no picture
        // is decoded.
        shown.index = std::min(ask.index, shown.places.size());
        if (shown.index < shown.places.size()) shown.picture = Decode(shown.places[shown.index]);
        return shown;
    }
    shown.places = Find(ask);
    // A picture that gives none is left out, so that a step never lands on it.
    while (!shown.places.empty()) {
        // Places that give nothing are dropped from the front, so index stays 0 and names the
        // picture shown. When none decodes, the list ends up empty and the picture null.
        shown.picture = Decode(shown.places.front());
        if (shown.picture) break;
        shown.places.erase(shown.places.begin());
    }
    return shown;
}

}  // namespace jv
