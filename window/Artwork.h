// SPDX-License-Identifier: MIT
// Artwork: the pictures the screen box can show for a game, where they are
// and what lands when the window asks for them.
//
// The snapshot comes first, looked for as it always was (Screenshots.h),
// then in a zip beside each snapshot folder named after it ("snap.zip"
// beside "snap"). Then the kinds MAME's own interface shows, from the
// folders its ui.ini names: title, flyer, marquee, cabinet, control panel,
// PCB. In each folder F a kind is "F/<name>.png", "F/<name>.jpg", then the
// same names in the zip "F.zip" beside F, as MAME reads them. A clone with
// none of a kind of its own has its parent's. The finding and the decoding
// run on the decoder's thread (ScreenshotDecoder.h); the window only asks,
// takes what landed, and steps through the kinds found.
#pragma once

#include <Bitmap.h>
#include <ZipArchive.h>
#include <emulator/EmulatorSetup.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jv {

enum class ArtKind { Snapshot, Title, Flyer, Marquee, Cabinet, ControlPanel, Pcb };

// The screen box's label while a kind shows: "Title", "Flyer", ...; empty
// for the snapshot, which the box shows without one.
const char* artKindLabel(ArtKind kind);

// Where a picture is: a file, or an entry of a zip.
struct ArtPlace {
    ArtKind kind = ArtKind::Snapshot;
    std::string file;   // the picture itself, or the zip that holds it
    std::string entry;  // the zip's entry; empty for a picture of its own

    bool operator==(const ArtPlace&) const = default;
};

// Every place looked at for `kind` of `romName`, in order; relative paths
// are taken from `base` (the launcher's folder). A name that would lead out
// of a folder has only the snapshot beside the launcher.
std::vector<ArtPlace> artCandidates(ArtKind kind, const std::string& romName,
                                    const std::string& base, const MameFolders& folders,
                                    const MameUiFolders& ui);

// What the window asks for: a game's artwork found anew, or (with `places`,
// as found before) the picture of one of them.
struct ArtAsk {
    std::string romName;
    std::string parent;  // empty for a parent, or when not known
    std::string base;    // the launcher's folder, absolute
    MameFolders folders;
    MameUiFolders ui;
    std::optional<std::vector<ArtPlace>> places;
    size_t index = 0;
};

// What lands: the places found, the one shown, and its picture (null when
// none could be decoded).
struct ArtShown {
    std::vector<ArtPlace> places;
    size_t index = 0;
    std::unique_ptr<BBitmap> picture;
};

class ArtworkFinder {
public:
    // The first place found of each kind, in kind order.
    std::vector<ArtPlace> Find(const ArtAsk& ask);
    // For a new game, the first place whose picture decodes, the places
    // that gave none left out; for a step, the picture of places[index].
    ArtShown Show(const ArtAsk& ask);
    // The picture at `place`; null when it gives none.
    std::unique_ptr<BBitmap> Decode(const ArtPlace& place);

private:
    bool Holds(const ArtPlace& place);
    const ZipArchive* Zip(const std::string& path);

    // The zips opened so far, kept while their file stays the same.
    struct OpenedZip {
        off_t size = 0;
        long long modifiedNs = 0;
        std::optional<ZipArchive> archive;
    };
    std::map<std::string, OpenedZip> m_zips;
};

}  // namespace jv
