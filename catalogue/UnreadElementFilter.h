// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace jv {

// Drops the lines of a listing that are whole elements no game record looks
// at (<rom .../>, <sample .../>, <dipswitch ...> with its values up to
// </dipswitch>, <port>, <slot>, ...) before the parser sees them. They are
// most of today's listing; without them the parser keeps up with the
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
// The elements of a machine that its facts come from (GameFacts.h) are kept
// all the same, cut down to what the reader takes of them: its <driver>,
// <disk>, <device_ref>, <display>, <feature> and <softwarelist> elements with
// the attributes read, its <input> with its controls, whether each <device>
// holds an <instance>, and its first <rom> alone, which tells that it needs
// files, and that a device has ROMs of its own.
class UnreadElementFilter {
public:
    UnreadElementFilter();
    ~UnreadElementFilter();
    UnreadElementFilter(const UnreadElementFilter&) = delete;
    UnreadElementFilter& operator=(const UnreadElementFilter&) = delete;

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
    bool m_romLineKept = true;  // until a machine starts
};

}  // namespace jv
