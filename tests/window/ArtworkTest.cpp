// SPDX-License-Identifier: MIT
// The artwork finder against folders and zips made here: which place of
// each kind it finds, in which order, and what it refuses.
#include <JpegTestFile.h>
#include <PngWriter.h>
#include <SnapGen.h>
#include <TempFolder.h>
#include <TestZip.h>
#include <gtest/gtest.h>
#include <window/Artwork.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace jv::test {
namespace {

// Checks an artwork finder by writing pictures and zips under a temporary root, asking for a
// game's art and comparing the places returned as short strings. Make() turns such strings into
// files, Ask() builds a request whose folders lie under the same root, and Said() turns the answer
// back into strings with the kind in front. A table covers the search itself; separate tests cover
// a request without art folders, showing and stepping, and a zip that changes between two calls.
// Pictures are first drawn to a scratch file in the root, so the root must exist before one is
// made.
std::string pngBytes(const TempFolder& folder, int32 width) {
    std::string path = folder / "drawn.png";
    EXPECT_TRUE(writePng(path, *drawSnapshot("art", width, 20)));
    return readFile(path);
}

// Red wraps once x * 9 passes 255: at x = 29 it is 261, stored as 5. The tests look at widths and
// not at colours, so this does not matter to them.
std::string jpegBytes(uint32 width) {
    return encodeJpeg({width, 20, false, false, [](uint32 x, uint32) {
                           return make_color(static_cast<uint8>(x * 9), 120, 60);
                       }});
}

// Folders for every kind under one root, the launcher's folder among them.
class ArtworkTest : public ::testing::Test {
protected:
    // Leaves places and index unset, which makes this a first request; a step fills them in
    // afterwards. The flyer folder ends in a slash on purpose: its zip is still expected as
    // flyers.zip, and its files with a single slash.
    ArtAsk Ask(const std::string& romName, const std::string& parent = "") const {
        ArtAsk ask;
        ask.romName = romName;
        ask.parent = parent;
        ask.base = m_root / "arcade";
        ask.folders.snapshotFolders = {m_root / "snap"};
        ask.folders.snapname = "%g";
        ask.ui.titleFolders = {m_root / "titles"};
        ask.ui.flyerFolders = {m_root / "flyers/"};
        ask.ui.marqueeFolders = {m_root / "marquees"};
        ask.ui.cabinetFolders = {m_root / "cabinets"};
        ask.ui.controlPanelFolders = {m_root / "cpanel"};
        ask.ui.pcbFolders = {m_root / "pcb"};
        return ask;
    }

    // "titles/pacman.png" a picture of its own; "titles.zip:pacman.jpg" an
    // entry of a zip; "titles.zip!text" a file that is no zip;
    // "titles.zip!cut" a zip cut short. Pictures are PNG unless named .jpg.
    void Make(const std::vector<std::string>& files) {
        // Entries are gathered per zip and written at the end. Writing each as it is met would
        // replace the zip, leaving only its last entry.
        std::map<std::string, std::vector<ZipEntry>> zips;
        for (const std::string& file : files) {
            size_t bang = file.find('!');
            size_t colon = file.find(':');
            if (bang != std::string::npos) {
                std::string zip = makeZip({{"pacman.png", pngBytes(m_root, 30), true}});
                std::string kind = file.substr(bang + 1);
                // A zip keeps its directory at the end, so the first half still begins like a zip
                // but has lost the list of its entries.
                Write(file.substr(0, bang), kind == "cut" ? zip.substr(0, zip.size() / 2)
                                                          : std::string("not a zip at all"));
            } else if (colon != std::string::npos) {
                // The entry name is kept just as written, so "titles.zip:../pacman.png" really
                // stores "../pacman.png".
                std::string entry = file.substr(colon + 1);
                zips[file.substr(0, colon)].push_back({entry, Picture(entry, 30), true});
            } else {
                Write(file, Picture(file, 30));
            }
        }
        for (const auto& [zip, entries] : zips) Write(zip, makeZip(entries));
    }
    std::string Picture(const std::string& name, int32 width) const {
        // The name serves only to choose the format, which keeps the bytes in line with the
        // extension; no file of that name is made here.
        return name.ends_with(".jpg") ? jpegBytes(static_cast<uint32>(width))
                                      : pngBytes(m_root, width);
    }
    void Write(const std::string& relative, const std::string& bytes) const {
        std::string path = m_root / relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeFile(path, bytes);
    }
    // "Title titles.zip:pacman.png", the root left out.
    std::vector<std::string> Said(const std::vector<ArtPlace>& places) const {
        std::vector<std::string> said;
        for (const ArtPlace& place : places) {
            std::string kind =
                place.kind == ArtKind::Snapshot ? "Snapshot" : artKindLabel(place.kind);
            // Cuts off the root and the slash after it: with a root of "/tmp/x",
            // "/tmp/x/snap/pacman.png" is cut at 7 and leaves "snap/pacman.png". A place outside
            // the root would come out garbled.
            std::string file = place.file.substr(m_root.Path().size() + 1);
            said.push_back(kind + " " + file + (place.entry.empty() ? "" : ":" + place.entry));
        }
        return said;
    }

    TempFolder m_root;
};

// An empty parent stands for a game that is no clone. found is compared as a whole, so the order
// of the kinds counts as well as the places.
struct FindCase {
    const char* name;
    std::vector<std::string> files;
    std::string romName;
    std::string parent;
    std::vector<std::string> found;
};

const std::vector<FindCase> kFindCases = {
    {"NothingAnywhere", {}, "pacman", "", {}},
    {"TheSnapshotBesideTheLauncher",
     {"arcade/SNAP/pacman.png"},
     "pacman",
     "",
     {"Snapshot arcade/SNAP/pacman.png"}},
    {"TheSnapshotInSnapZip",
     {"snap.zip:pacman.png"},
     "pacman",
     "",
     {"Snapshot snap.zip:pacman.png"}},
    {"EveryKindInItsOrder",
     {"pcb/pacman.png", "titles/pacman.jpg", "flyers.zip:pacman.jpg", "marquees/pacman.png",
      "cabinets.zip:pacman.png", "cpanel/pacman.png", "snap/pacman.png"},
     "pacman",
     "",
     {"Snapshot snap/pacman.png", "Title titles/pacman.jpg", "Flyer flyers.zip:pacman.jpg",
      "Marquee marquees/pacman.png", "Cabinet cabinets.zip:pacman.png",
      "Control Panel cpanel/pacman.png", "PCB pcb/pacman.png"}},
    {"PngBeforeJpgAndTheFolderBeforeItsZip",
     {"titles/pacman.jpg", "titles/pacman.png", "titles.zip:pacman.png"},
     "pacman",
     "",
     {"Title titles/pacman.png"}},
    {"TheZipWhenTheFolderHasNone",
     {"titles/galaga.png", "titles.zip:galaga.png", "titles.zip:pacman.jpg"},
     "pacman",
     "",
     {"Title titles.zip:pacman.jpg"}},
    {"ACloneHasItsParentsOfTheKindsItLacks",
     {"titles.zip:pacman.png", "flyers/pacmanj.png", "flyers/pacman.png", "snap/pacman.png"},
     "pacmanj",
     "pacman",
     {"Title titles.zip:pacman.png", "Flyer flyers/pacmanj.png"}},
    {"NamesLeadingOutOfTheZipAreNotFound",
     {"titles.zip:../pacman.png", "titles.zip:titles/pacman.png", "titles.zip:/pacman.png"},
     "pacman",
     "",
     {}},
    {"AZipThatIsNoZip", {"titles.zip!text"}, "pacman", "", {}},
    {"AZipCutShort", {"titles.zip!cut"}, "pacman", "", {}},
    {"AGameNameLeadingOutOfTheFolders",
     {"pacman.png", "pacman.zip:pacman.png"},
     "../pacman",
     "",
     {}},
};

TEST_F(ArtworkTest, FindsTheFirstPlaceOfEachKind) {
    for (const FindCase& c : kFindCases) {
        SCOPED_TRACE(c.name);
        // Files of the case before could be found by this one, so the root is emptied. It has to
        // be made again because drawing a picture writes straight into it.
        std::filesystem::remove_all(m_root.Path());
        std::filesystem::create_directories(m_root.Path());
        Make(c.files);
        // A new finder for each case keeps anything remembered about a zip of the same name out of
        // the next one.
        ArtworkFinder finder;
        EXPECT_EQ(Said(finder.Find(Ask(c.romName, c.parent))), c.found);
    }
}

TEST_F(ArtworkTest, WithNoArtFoldersOnlyTheSnapshotIsLookedFor) {
    Make({"titles/pacman.png", "SNAP/pacman.png"});
    ArtAsk ask = Ask("pacman");
    // With the base moved to the root, SNAP/pacman.png lies beside the launcher, while
    // titles/pacman.png is there to be ignored.
    ask.base = m_root.Path();
    ask.folders = {};
    ask.ui = {};
    ArtworkFinder finder;
    EXPECT_EQ(Said(finder.Find(ask)), std::vector<std::string>{"Snapshot SNAP/pacman.png"});
}

TEST_F(ArtworkTest, APictureThatGivesNoneIsLeftOutAndAStepShowsTheOneAsked) {
    Write("snap/pacman.png", "a snapshot that is no picture");
    Write("titles/pacman.png", Picture("t.png", 31));
    Write("flyers.zip", makeZip({{"pacman.jpg", Picture("f.jpg", 33), true}}));
    ArtworkFinder finder;
    ArtShown first = finder.Show(Ask("pacman"));
    EXPECT_EQ(Said(first.places),
              (std::vector<std::string>{"Title titles/pacman.png", "Flyer flyers.zip:pacman.jpg"}));
    // The index counts within the places returned. The broken snapshot has been dropped from them,
    // so 0 is the title, 31 wide.
    EXPECT_EQ(first.index, 0u);
    ASSERT_NE(first.picture, nullptr);
    EXPECT_EQ(first.picture->Width(), 31);

    ArtAsk step = Ask("pacman");
    // A step hands back the places of the first answer and picks one by index: 1 is the flyer,
    // told by its width of 33.
    step.places = first.places;
    step.index = 1;
    ArtShown second = finder.Show(step);
    EXPECT_EQ(second.index, 1u);
    ASSERT_NE(second.picture, nullptr);
    EXPECT_EQ(second.picture->Width(), 33);
}

TEST_F(ArtworkTest, AZipReplacedIsReadAnew) {
    Write("titles.zip", makeZip({{"galaga.png", Picture("g.png", 30)}}));
    // Both calls go through this one finder. With a new one for the second call, a stale listing
    // of the zip could not show up.
    ArtworkFinder finder;
    EXPECT_EQ(Said(finder.Find(Ask("pacman"))), std::vector<std::string>{});
    Write("titles.zip",
          makeZip({{"galaga.png", Picture("g.png", 30)}, {"pacman.png", Picture("p.png", 34)}}));
    EXPECT_EQ(Said(finder.Find(Ask("pacman"))),
              std::vector<std::string>{"Title titles.zip:pacman.png"});
}

}  // namespace
}  // namespace jv::test
