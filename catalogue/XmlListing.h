// SPDX-License-Identifier: MIT
// Today's MAME lists its systems only as an XML document ("mame -listxml",
// about 270 MB). MameXmlReader reads it as it streams in, with expat, and
// hands over one game per runnable machine that is neither a device nor a
// BIOS set; nothing but the record being read is held.
#pragma once

#include <ChildRun.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "GameFacts.h"
#include "ROMType.h"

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

    // Each game's facts, handed over just before the game itself.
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

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Drops the lines of a listing that are whole elements no game record looks
// at (<rom .../>, <device_ref .../>, <dipswitch ...> with its values up to
// </dipswitch>, <port>, <slot>, ...) before the parser sees them. They are
// nine tenths of today's listing; without them the parser keeps up with the
// emulator.
//
// The parser must give the same games and facts, and fail at the same fault,
// with the filter as without it, whatever the bytes. So the filter follows the
// document's markup as the parser does (the document type, comments, CDATA,
// processing instructions, tags and their quoted values, elements' nesting)
// and drops lines only when they stand in the root's content, outside any
// <description>, <year> or <manufacturer>, and are one well-formed element,
// one tag a line, in plain printable ASCII with no references but the
// predefined ones, and the outermost of them none of those three, <mame> or
// <machine>: dropping them changes nothing the reader keeps. A document whose
// type declares entities, or whose markup the filter cannot follow, goes
// through whole from there on.
//
// A machine's <driver> and its first <rom> or <disk> are kept all the same,
// cut down to what the game's facts take from them (GameFacts.h): the
// driver's status, and that the machine needs files.
class EmptyElementFilter {
public:
    EmptyElementFilter();
    ~EmptyElementFilter();
    EmptyElementFilter(const EmptyElementFilter&) = delete;
    EmptyElementFilter& operator=(const EmptyElementFilter&) = delete;

    // The kept part of the next piece; lines that may be dropped and run on
    // into the next piece are held back until their end is known. `last`
    // gives everything held.
    const std::string& Filter(const char* data, size_t size, bool last);

private:
    struct Markup;
    // Filters `text` until `enough` of it is used; how much was. Lines cut by
    // its end are held unless it is `final`.
    size_t Pass(std::string_view text, bool final, size_t enough);
    bool KeptForFacts(std::string_view element);
    std::string_view FactsLine(std::string_view run, std::string_view element);

    std::string m_kept;
    std::string m_factsLine;
    std::string m_held;    // the start of lines that may be dropped
    std::string m_joined;  // held lines and the start of the next piece
    size_t m_retryAt = 0;  // the held size at which to look at them again
    bool m_atLineStart = true;
    std::unique_ptr<Markup> m_markup;
    size_t m_machinesSeen = 0;
    bool m_fileLineKept = true;  // until a machine starts
};

// How a reading of "mame -listxml" went.
struct XmlListingEnd {
    bool isMame = false;  // the output was a MAME document, whole or not
    int gamesRead = 0;
    int namelessMachines = 0;  // left out (MameXmlReader::NamelessMachines)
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
