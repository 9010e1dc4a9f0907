// SPDX-License-Identifier: MIT
// Today's MAME lists its systems only as an XML document ("mame -listxml",
// hundreds of megabytes). MameXmlReader reads it as it streams in, with expat, and
// hands over one game per runnable machine that is neither a device nor a
// BIOS set; nothing but the record being read, and the names of the BIOS sets
// and devices with ROMs that games need, is held.
#pragma once

#include <catalogue/GameFacts.h>
#include <catalogue/ROMType.h>
#include <emulator/ChildRun.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace jv {

class MameXmlReader {
public:
    using GameHandler = std::function<void(ROMType&& game)>;
    using FactsHandler = std::function<void(GameFacts&& facts)>;

    explicit MameXmlReader(GameHandler onGame);
    ~MameXmlReader();
    MameXmlReader(const MameXmlReader&) = delete;
    MameXmlReader& operator=(const MameXmlReader&) = delete;

    // The next piece of the document, of any size; `last` for the final one.
    // False once the document turned out malformed: the games before the
    // fault were handed over. A title, year or manufacturer keeps its first
    // kLongestLine bytes (LineSource.h).
    bool Feed(const char* data, size_t size, bool last);

    // Each game's facts, handed over just before the game itself. Its
    // devices are all those it names, with ROMs or not, until
    // settleSetLayouts (GameFacts.h) sees the support sets.
    void SetFactsHandler(FactsHandler onFacts);

    // Whether the document's root is MAME's <mame> element.
    bool IsMameDocument() const;
    // Whether the root element has been seen at all (enough to tell what the document is).
    bool HasRoot() const;
    bool Failed() const;
    // What was wrong with a malformed document, in expat's words; empty otherwise.
    std::string Error() const;
    int GamesRead() const;
    // Machines that would make a game but have no name, or an empty one:
    // they are left out, since nothing could launch or find them.
    int NamelessMachines() const;
    // The BIOS sets and the devices with ROMs read, once there is a facts
    // handler; whole once the document is.
    SupportSets TakeSupportSets();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// How a reading of "mame -listxml" went.
struct XmlListingEnd {
    bool isMame = false;  // the output was a MAME document, whole or not
    int gamesRead = 0;
    int namelessMachines = 0;  // left out (MameXmlReader::NamelessMachines)
    SupportSets supportSets;   // when facts were asked for
    // Why the games read are not the emulator's whole list: the listing did
    // not run or end well, the document is malformed or cut short, or is not
    // MAME's. Empty when they are.
    std::string failure;
};

// "mame -listxml" from the emulator in `folder`, each game handed to `onGame`
// as it is read, after its facts to `onFacts` when given; `onProgress` is
// told the number of games read now and then. Nothing is handed over when
// the output is not a MAME document.
XmlListingEnd readXmlGames(const std::string& folder, const MameXmlReader::GameHandler& onGame,
                           const std::function<void(int gamesRead)>& onProgress,
                           ListingCancel* cancel = nullptr,
                           const MameXmlReader::FactsHandler& onFacts = nullptr);

// Whether "mame -listxml" answers with a MAME document; reads only its start.
// A probe: it has the probes' time limit; `end`, when given, says how it ended.
bool answersWithMameXml(const std::string& folder, ListingCancel* cancel = nullptr,
                        ListingEnd* end = nullptr);

}  // namespace jv
