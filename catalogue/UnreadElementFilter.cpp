// SPDX-License-Identifier: MIT
// UnreadElementFilter follows the listing's markup closely enough to know, at
// each line's start, whether the parser stands in element content that the
// reader ignores, and tells lines that may be dropped from ones that only
// look so.
#include "catalogue/UnreadElementFilter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <catalogue/XmlListing.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace jv {
namespace {

// A run of lines held back for a later piece is never longer; the longest
// element of today's listings, a <dipswitch> with all its values, is far shorter.
constexpr size_t kLongestRun = 1 << 16;
constexpr size_t kLeastRetry = 4096;
// Deeper than any listing: past it the filter stops following and keeps all.
constexpr size_t kDeepest = 1024;
// The deepest nesting of a dropped element and the most attributes of one
// tag; today's listings stay well within both.
constexpr size_t kDeepestRun = 32;
constexpr size_t kMostAttributes = 24;

enum CharClass : unsigned char {
    kNameStart = 1,
    kNameChar = 2,
    kBlank = 4,
    // In a value: printable ASCII or a tab, but for quotes, "<" and "&".
    kPlainValue = 8,
};

struct CharClasses {
    unsigned char of[256] = {};
    constexpr CharClasses() {
        for (int c = 0; c < 256; ++c) {
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            bool start = letter || c == '_' || c == ':';
            bool name = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
            bool plain =
                (c >= 0x20 && c <= 0x7e && c != '"' && c != '\'' && c != '<' && c != '&') ||
                c == '\t';
            of[c] = static_cast<unsigned char>((start ? kNameStart : 0) | (name ? kNameChar : 0) |
                                               (c == ' ' || c == '\t' ? kBlank : 0) |
                                               (plain ? kPlainValue : 0));
        }
    }
    bool Is(char c, CharClass what) const {
        return (of[static_cast<unsigned char>(c)] & what) != 0;
    }
};
constexpr CharClasses kClasses;

bool isNameStart(char c) {
    return kClasses.Is(c, kNameStart);
}
bool isNameChar(char c) {
    return kClasses.Is(c, kNameChar);
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The elements whose text a game takes, and those the reader looks at.
bool isField(std::string_view name) {
    return name == "description" || name == "year" || name == "manufacturer";
}
bool isKeptElement(std::string_view name) {
    return isField(name) || name == "mame" || name == "machine";
}

// How the lines at the start of a text make up one element.
struct Run {
    enum Kind {
        Whole,    // they do: `end` is past the line feed of its last line
        Cut,      // the text ends before it does
        Refused,  // a line the parser might take otherwise than as part of one
    } kind;
    // For Cut and Refused, the start of the line that is cut or refused:
    // the lines before it are well-formed tags, one a line.
    size_t end;
    std::string_view element;  // the name of the outermost one
};

// The value of the first tag's attribute `name` in `run`, with its quotes, as
// it stands; empty when the tag has none. The tag is one scanRun took.
std::string_view quotedAttribute(std::string_view run, std::string_view name) {
    size_t at = run.find('<') + 1;
    auto skip = [&](auto isPart) {
        while (at < run.size() && isPart(run[at])) ++at;
    };
    auto blank = [](char c) { return kClasses.Is(c, kBlank); };
    skip(isNameChar);
    for (;;) {
        skip(blank);
        if (at >= run.size() || !isNameStart(run[at])) return {};
        size_t start = at;
        skip(isNameChar);
        std::string_view attribute = run.substr(start, at - start);
        skip(blank);
        ++at;  // the "="
        skip(blank);
        size_t close = run.find(run[at], at + 1);
        std::string_view value = run.substr(at, close + 1 - at);
        if (attribute == name) return value;
        at = close + 1;
    }
}

// Past the bytes of a value that need no closer look.
const char* skipPlain(const char* at, const char* stop) {
#if defined(__SSE2__)
    // Sixteen at a time while none of them is a control or non-ASCII byte,
    // DEL, a quote, "<" or "&"; a tab leaves it to the byte-wise look.
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i del = _mm_set1_epi8(0x7f);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i apostrophe = _mm_set1_epi8('\'');
    const __m128i less = _mm_set1_epi8('<');
    const __m128i ampersand = _mm_set1_epi8('&');
    while (stop - at >= 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i marked = _mm_or_si128(
            _mm_or_si128(_mm_cmplt_epi8(bytes, space), _mm_cmpeq_epi8(bytes, del)),
            _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, apostrophe)),
                _mm_or_si128(_mm_cmpeq_epi8(bytes, less), _mm_cmpeq_epi8(bytes, ampersand))));
        int mask = _mm_movemask_epi8(marked);
        if (mask != 0) {
            at += __builtin_ctz(static_cast<unsigned>(mask));
            break;
        }
        at += 16;
    }
#endif
    while (at < stop && kClasses.Is(*at, kPlainValue)) ++at;
    return at;
}

struct Span {
    const char* data;
    size_t size;
    std::string_view View() const { return {data, size}; }
};

// Whether the lines at the start of `text` are one element that the parser
// takes without a fault and the reader without a look, one tag a line: each
// line is blanks, a start tag ("<name", attributes name="value" with distinct
// names, ">" or "/>") or the end tag of the innermost open one ("</name>"),
// blanks and a CR at most. Values hold plain printable ASCII and the
// predefined references (&amp; &lt; &gt; &quot; &apos;). The outermost
// element is none the reader keeps.
Run scanRun(std::string_view text) {
    const char* const begin = text.data();
    const char* const stop = begin + text.size();
    const char* at = begin;
    // Left uninitialised: it is made once for every run, and runs are most of the lines.
    Span open[kDeepestRun];
    size_t depth = 0;
    std::string_view outermost;
    auto blanks = [&] {
        while (at < stop && kClasses.Is(*at, kBlank)) ++at;
    };
    // A name, or an empty one where there is none; the text may end within it.
    auto name = [&]() -> std::string_view {
        const char* start = at;
        if (at < stop && isNameStart(*at))
            while (++at < stop && isNameChar(*at)) {
            }
        return {start, static_cast<size_t>(at - start)};
    };
    for (;;) {
        const char* line = at;
        const Run cut{Run::Cut, static_cast<size_t>(line - begin), outermost};
        const Run refused{Run::Refused, static_cast<size_t>(line - begin), outermost};
        blanks();
        if (at == stop) return cut;
        if (*at++ != '<') return refused;
        if (at == stop) return cut;
        if (*at == '/') {
            ++at;
            std::string_view element = name();
            if (at == stop) return cut;
            if (depth == 0 || element != open[depth - 1].View()) return refused;
            --depth;
            blanks();
            if (at == stop) return cut;
            if (*at++ != '>') return refused;
        } else {
            std::string_view element = name();
            if (at == stop) return cut;
            if (element.empty()) return refused;
            if (depth == 0) {
                if (isKeptElement(element)) return refused;
                outermost = element;
            }
            Span attributes[kMostAttributes];
            size_t count = 0;
            for (;;) {
                const char* afterName = at;
                blanks();
                if (at == stop) return cut;
                if (*at == '/') {
                    if (++at == stop) return cut;
                    if (*at++ != '>') return refused;
                    break;
                }
                if (*at == '>') {
                    ++at;
                    if (depth == kDeepestRun) return refused;
                    open[depth++] = Span{element.data(), element.size()};
                    break;
                }
                // An attribute needs a blank before it.
                if (at == afterName) return refused;
                std::string_view attribute = name();
                if (at == stop) return cut;
                if (attribute.empty() || count == kMostAttributes) return refused;
                for (size_t k = 0; k < count; ++k)
                    if (attributes[k].View() == attribute) return refused;
                attributes[count++] = Span{attribute.data(), attribute.size()};
                blanks();
                if (at == stop) return cut;
                if (*at++ != '=') return refused;
                blanks();
                if (at == stop) return cut;
                char quote = *at++;
                if (quote != '"' && quote != '\'') return refused;
                for (;;) {
                    at = skipPlain(at, stop);
                    if (at == stop) return cut;
                    char c = *at++;
                    if (c == quote) break;
                    if (c == '"' || c == '\'') continue;
                    if (c != '&') return refused;
                    static constexpr std::string_view kPredefined[] = {"amp;", "lt;", "gt;",
                                                                       "quot;", "apos;"};
                    std::string_view rest(at, static_cast<size_t>(stop - at));
                    bool known = false;
                    for (std::string_view reference : kPredefined) {
                        if (rest.size() < reference.size() &&
                            reference.substr(0, rest.size()) == rest)
                            return cut;
                        if (rest.substr(0, reference.size()) == reference) {
                            at += reference.size();
                            known = true;
                            break;
                        }
                    }
                    if (!known) return refused;
                }
            }
        }
        blanks();
        if (at == stop) return cut;
        if (*at == '\r' && ++at == stop) return cut;
        if (*at++ != '\n') return refused;
        if (depth == 0) return Run{Run::Whole, static_cast<size_t>(at - begin), outermost};
    }
}

}  // namespace

// The markup as the parser follows it, one byte at a time. `follow` is false
// once the filter no longer knows (or no longer needs to know) where the
// parser stands: from then on every byte is kept.
struct UnreadElementFilter::Markup {
    enum class State {
        Text,           // character data, or the space of the prolog and the epilog
        Open,           // after "<"
        StartName,      // in a start tag's name
        InTag,          // in a start tag, after its name
        InValue,        // in a quoted value of a start tag
        EmptyEnd,       // after "/" in a start tag
        EndTag,         // in an end tag
        Bang,           // after "<!"
        BangDash,       // after "<!-"
        Comment,        // in a comment
        CDataOpen,      // matching "<![CDATA["
        CData,          // in a CDATA section
        Instruction,    // in a processing instruction
        DoctypeOpen,    // matching "<!DOCTYPE"
        Doctype,        // in the document type, outside its internal subset
        DoctypeValue,   // in a quoted literal of the document type
        Subset,         // in the internal subset, between declarations
        SubsetOpen,     // after "<" in the subset
        SubsetBang,     // after "<!" in the subset
        SubsetDash,     // after "<!-" in the subset
        SubsetComment,  // in a comment of the subset
        Declaration,    // in a markup declaration of the subset
        DeclarationValue,
        SubsetInstruction,
        SubsetEnd,  // after the subset's "]"
    };

    State state = State::Text;
    bool follow = true;
    bool rootSeen = false;
    std::vector<bool> open;  // the open elements, each whether it is a field
    size_t fields = 0;       // fields among them
    std::string name;        // the name being read, up to 16 bytes
    bool longName = false;
    char quote = 0;
    size_t matched = 0;  // bytes of a keyword, or of a closing sequence, seen
    bool entities = false;
    size_t machines = 0;  // <machine> start tags seen in the root

    // Whether a line that starts now may be dropped.
    bool AtDroppableLine() const {
        return follow && state == State::Text && !open.empty() && fields == 0;
    }

    void Lose() { follow = false; }

    void NameByte(char c) {
        if (name.size() < 16)
            name.push_back(c);
        else
            longName = true;
    }

    void StartTagEnded(bool empty) {
        std::string_view tag = longName ? std::string_view() : std::string_view(name);
        if (open.empty()) {
            // The root: its empty form is the whole document.
            if (rootSeen || empty) return Lose();
            rootSeen = true;
        }
        // A game is a machine in the root; the reader looks at no other.
        if (tag == "machine" && open.size() == 1) ++machines;
        if (!empty) {
            if (open.size() >= kDeepest) return Lose();
            bool field = isField(tag);
            open.push_back(field);
            fields += field ? 1 : 0;
        }
        state = State::Text;
    }

    void EndTagEnded() {
        if (open.empty()) return Lose();
        fields -= open.back() ? 1 : 0;
        open.pop_back();
        // Past the root's end nothing is dropped.
        if (open.empty()) return Lose();
        state = State::Text;
    }

    // The next byte of the document, as the parser reads it.
    void Take(char c) {
        switch (state) {
            case State::Text:
                if (c == '<') state = State::Open;
                break;
            case State::Open:
                if (c == '/') {
                    state = State::EndTag;
                } else if (c == '!') {
                    state = State::Bang;
                } else if (c == '?') {
                    state = State::Instruction;
                    matched = 0;
                } else if (isNameStart(c)) {
                    name.clear();
                    longName = false;
                    NameByte(c);
                    state = State::StartName;
                } else {
                    Lose();
                }
                break;
            case State::StartName:
                if (isNameChar(c))
                    NameByte(c);
                else if (isSpace(c))
                    state = State::InTag;
                else if (c == '/')
                    state = State::EmptyEnd;
                else if (c == '>')
                    StartTagEnded(false);
                else
                    Lose();
                break;
            case State::InTag:
                if (c == '"' || c == '\'') {
                    quote = c;
                    state = State::InValue;
                } else if (c == '/') {
                    state = State::EmptyEnd;
                } else if (c == '>') {
                    StartTagEnded(false);
                } else if (c == '<') {
                    Lose();
                }
                break;
            case State::InValue:
                if (c == quote) state = State::InTag;
                break;
            case State::EmptyEnd:
                if (c == '>')
                    StartTagEnded(true);
                else
                    Lose();
                break;
            case State::EndTag:
                if (c == '>')
                    EndTagEnded();
                else if (c == '<')
                    Lose();
                break;
            case State::Bang:
                if (c == '-') {
                    state = State::BangDash;
                } else if (c == '[' && rootSeen) {
                    state = State::CDataOpen;
                    matched = 0;
                } else if (c == 'D' && !rootSeen) {
                    state = State::DoctypeOpen;
                    matched = 1;
                } else {
                    Lose();
                }
                break;
            case State::BangDash:
                if (c == '-') {
                    state = State::Comment;
                    matched = 0;
                } else {
                    Lose();
                }
                break;
            case State::Comment:
                if (c == '>' && matched >= 2)
                    state = State::Text;
                else
                    matched = c == '-' ? matched + 1 : 0;
                break;
            case State::CDataOpen: {
                static constexpr std::string_view kOpen = "CDATA[";
                if (c != kOpen[matched]) return Lose();
                if (++matched == kOpen.size()) {
                    state = State::CData;
                    matched = 0;
                }
                break;
            }
            case State::CData:
                if (c == '>' && matched >= 2)
                    state = State::Text;
                else
                    matched = c == ']' ? matched + 1 : 0;
                break;
            case State::Instruction:
                if (c == '>' && matched == 1)
                    state = State::Text;
                else
                    matched = c == '?' ? 1 : 0;
                break;
            case State::DoctypeOpen: {
                static constexpr std::string_view kOpen = "DOCTYPE";
                if (c != kOpen[matched]) return Lose();
                if (++matched == kOpen.size()) state = State::Doctype;
                break;
            }
            case State::Doctype:
                if (c == '"' || c == '\'') {
                    quote = c;
                    state = State::DoctypeValue;
                } else if (c == '[') {
                    state = State::Subset;
                } else if (c == '>') {
                    state = State::Text;
                }
                break;
            case State::DoctypeValue:
                if (c == quote) state = State::Doctype;
                break;
            case State::Subset:
                if (c == '<')
                    state = State::SubsetOpen;
                else if (c == ']')
                    state = State::SubsetEnd;
                else if (c == '"' || c == '\'')
                    Lose();
                break;
            case State::SubsetOpen:
                if (c == '!') {
                    state = State::SubsetBang;
                } else if (c == '?') {
                    state = State::SubsetInstruction;
                    matched = 0;
                } else {
                    Lose();
                }
                break;
            case State::SubsetBang:
                if (c == '-') {
                    state = State::SubsetDash;
                } else if (c >= 'A' && c <= 'Z') {
                    name.assign(1, c);
                    longName = false;
                    state = State::Declaration;
                } else {
                    Lose();
                }
                break;
            case State::SubsetDash:
                if (c == '-') {
                    state = State::SubsetComment;
                    matched = 0;
                } else {
                    Lose();
                }
                break;
            case State::SubsetComment:
                if (c == '>' && matched >= 2)
                    state = State::Subset;
                else
                    matched = c == '-' ? matched + 1 : 0;
                break;
            case State::Declaration:
                if (name.size() < 8 && c >= 'A' && c <= 'Z') {
                    name.push_back(c);
                    // An entity may stand for markup: the filter could no longer follow it.
                    if (name == "ENTITY") return Lose();
                    break;
                }
                name.assign(8, ' ');  // the keyword is over
                if (c == '"' || c == '\'') {
                    quote = c;
                    state = State::DeclarationValue;
                } else if (c == '>') {
                    state = State::Subset;
                } else if (c == '<') {
                    Lose();
                }
                break;
            case State::DeclarationValue:
                if (c == quote) state = State::Declaration;
                break;
            case State::SubsetInstruction:
                if (c == '>' && matched == 1)
                    state = State::Subset;
                else
                    matched = c == '?' ? 1 : 0;
                break;
            case State::SubsetEnd:
                if (c == '>')
                    state = State::Text;
                else if (!isSpace(c))
                    Lose();
                break;
        }
    }

    // Follows `text` and keeps it in `kept`.
    void Keep(std::string_view text, std::string& kept) {
        kept.append(text);
        if (!follow) return;
        for (size_t at = 0; at < text.size() && follow; ++at) {
            // Character data and quoted values are passed over quickly to the
            // one byte that ends them.
            if (state == State::Text || state == State::InValue) {
                const void* mark = std::memchr(text.data() + at, state == State::Text ? '<' : quote,
                                               text.size() - at);
                if (mark == nullptr) return;
                at = static_cast<size_t>(static_cast<const char*>(mark) - text.data());
            }
            Take(text[at]);
        }
    }
};

bool UnreadElementFilter::KeptForFacts(std::string_view element) {
    if (m_markup->machines != m_machinesSeen) {
        m_machinesSeen = m_markup->machines;
        m_romLineKept = false;
    }
    // The reader takes facts from a machine's own children only.
    if (m_markup->open.size() != 2) return false;
    if (element == "rom") {
        // One ROM line tells that the machine needs files, and that a device
        // has ROMs of its own; the rest say which.
        if (m_romLineKept) return false;
        m_romLineKept = true;
        return true;
    }
    return element == "driver" || element == "disk" || element == "device_ref" ||
           element == "input" || element == "display" || element == "device" ||
           element == "softwarelist" || element == "feature";
}

namespace {

// Whether `text` starts with a start tag named `name`. In a run a "<" is
// always markup: values hold none.
bool startsTag(std::string_view text, std::string_view name) {
    if (text.size() <= name.size() + 1 || text[0] != '<' || text.substr(1, name.size()) != name)
        return false;
    char after = text[name.size() + 1];
    return after == ' ' || after == '\t' || after == '/' || after == '>' || after == '\r' ||
           after == '\n';
}

// Whether `run` holds a start tag named `name` past its first.
bool holdsTag(std::string_view run, std::string_view name) {
    for (size_t at = run.find('<', 1); at != std::string_view::npos; at = run.find('<', at + 1))
        if (startsTag(run.substr(at), name)) return true;
    return false;
}

}  // namespace

std::string_view UnreadElementFilter::FactsLine(std::string_view run, std::string_view element) {
    m_factsLine.assign("<").append(element);
    // The attributes the reader takes of the element's first tag, as they stand.
    auto keep = [&](std::string_view tag, std::initializer_list<std::string_view> names) {
        for (std::string_view name : names) {
            std::string_view value = quotedAttribute(tag, name);
            if (!value.empty()) m_factsLine.append(" ").append(name).append("=").append(value);
        }
    };
    if (element == "driver") {
        keep(run, {"status", "emulation", "savestate", "color", "sound", "graphics"});
    } else if (element == "disk") {
        keep(run, {"name", "optional", "status"});
    } else if (element == "device_ref") {
        keep(run, {"name"});
    } else if (element == "display") {
        keep(run, {"rotate"});
    } else if (element == "feature") {
        keep(run, {"type", "status", "overall"});
    } else if (element == "input") {
        // With its controls, wherever they stand within it.
        keep(run, {"players", "buttons"});
        m_factsLine.append(">\n");
        for (size_t at = run.find('<', 1); at != std::string_view::npos;
             at = run.find('<', at + 1)) {
            std::string_view tag = run.substr(at);
            if (!startsTag(tag, "control")) continue;
            m_factsLine.append("<control");
            keep(tag, {"type", "ways", "buttons"});
            m_factsLine.append("/>\n");
        }
        m_factsLine.append("</input>\n");
        return m_factsLine;
    } else if (element == "device") {
        // Only whether it takes media: an instance within it.
        if (holdsTag(run, "instance")) {
            m_factsLine.append("><instance/></device>\n");
            return m_factsLine;
        }
    }
    m_factsLine.append("/>\n");
    return m_factsLine;
}

UnreadElementFilter::UnreadElementFilter() : m_markup(std::make_unique<Markup>()) {}
UnreadElementFilter::~UnreadElementFilter() = default;

size_t UnreadElementFilter::Pass(std::string_view text, bool final, size_t enough) {
    Markup& markup = *m_markup;
    std::string_view rest = text;
    while (!rest.empty()) {
        size_t used = text.size() - rest.size();
        if (used >= enough) return used;
        if (!markup.follow) {
            m_kept.append(rest);
            break;
        }
        // Only whole lines go: what stood before them and what follows stay
        // apart by a line feed, as they were ("]]" and ">" never meet).
        if (m_atLineStart && markup.AtDroppableLine()) {
            Run run = scanRun(rest);
            if (run.kind == Run::Whole) {
                if (KeptForFacts(run.element))
                    markup.Keep(FactsLine(rest.substr(0, run.end), run.element), m_kept);
                rest.remove_prefix(run.end);
                continue;
            }
            if (run.kind == Run::Cut && !final && rest.size() <= kLongestRun) {
                // Decided once its end is in, looked at again when as much
                // again has come (a long run is looked at a few times, not
                // once a piece, however small the pieces).
                m_held.assign(rest);
                m_retryAt = rest.size() + std::max(kLeastRetry, rest.size());
                break;
            }
            if (run.end > 0) {
                // Well-formed tags before a line that may not be dropped: kept,
                // and followed, and the filter looks again from that line.
                markup.Keep(rest.substr(0, run.end), m_kept);
                rest.remove_prefix(run.end);
                continue;
            }
        }
        // Up to and with the next line feed, then look again.
        const void* feed = std::memchr(rest.data(), '\n', rest.size());
        size_t take = feed == nullptr
                          ? rest.size()
                          : static_cast<size_t>(static_cast<const char*>(feed) - rest.data()) + 1;
        markup.Keep(rest.substr(0, take), m_kept);
        m_atLineStart = feed != nullptr;
        rest.remove_prefix(take);
    }
    return text.size();
}

const std::string& UnreadElementFilter::Filter(const char* data, size_t size, bool last) {
    m_kept.clear();
    std::string_view rest(data, size);
    // Held lines go on with the start of this piece, until the filter is past
    // them; from there it reads the piece where it is.
    while (!m_held.empty()) {
        size_t held = m_held.size();
        size_t take = last ? rest.size() : std::min(rest.size(), m_retryAt - held);
        m_held.append(rest.substr(0, take));
        bool final = last && take == rest.size();
        if (!final && m_held.size() < m_retryAt) return m_kept;
        m_joined.swap(m_held);
        m_held.clear();
        size_t used = Pass(m_joined, final, held);
        rest.remove_prefix(take - (m_joined.size() - used));
    }
    Pass(rest, last, std::string_view::npos);
    return m_kept;
}

}  // namespace jv
