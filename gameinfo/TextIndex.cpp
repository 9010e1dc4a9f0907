// SPDX-License-Identifier: MIT
#include "gameinfo/TextIndex.h"

#include <cstring>

namespace jv {
namespace {

constexpr size_t kChunk = 1 << 16;
// Tags and marker lines are short; past this only their end is looked for.
constexpr size_t kLongestTag = 4096;
constexpr size_t kLongestName = 64;

// The source's bytes one at a time, with the offset of the next one.
class Reader {
public:
    explicit Reader(const ByteSource& source) : m_source(source), m_buffer(kChunk) {}

    int Get() {
        if (m_at == m_size && !Fill()) return -1;
        ++m_offset;
        return static_cast<unsigned char>(m_buffer[m_at++]);
    }
    // Passes over everything up to and including the next `c`; false at the end.
    bool SkipPast(char c) {
        for (;;) {
            if (m_at == m_size && !Fill()) return false;
            const void* found = std::memchr(m_buffer.data() + m_at, c, m_size - m_at);
            if (found == nullptr) {
                m_offset += m_size - m_at;
                m_at = m_size;
                continue;
            }
            size_t next =
                static_cast<size_t>(static_cast<const char*>(found) - m_buffer.data()) + 1;
            m_offset += next - m_at;
            m_at = next;
            return true;
        }
    }
    uint64_t Offset() const { return m_offset; }

private:
    bool Fill() {
        if (m_ended) return false;
        size_t got = m_source(m_buffer.data(), m_buffer.size());
        // A source that says more than it was given room for gives nothing more.
        if (got == 0 || got > m_buffer.size()) {
            m_ended = true;
            return false;
        }
        m_size = got;
        m_at = 0;
        return true;
    }

    const ByteSource& m_source;
    std::vector<char> m_buffer;
    size_t m_at = 0, m_size = 0;
    uint64_t m_offset = 0;
    bool m_ended = false;
};

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

bool isGameName(std::string_view name) {
    if (name.empty() || name.size() > kLongestName) return false;
    for (char c : name)
        if (!isNameCharacter(c)) return false;
    return true;
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The element's name of a tag's text ("system name=..." gives "system").
std::string_view tagName(std::string_view tag) {
    size_t end = tag.find_first_of(" \t\r\n/");
    if (end == 0 && !tag.empty() && tag[0] == '/') end = tag.find_first_of(" \t\r\n", 1);
    return tag.substr(0, end == std::string_view::npos ? tag.size() : end);
}

// The value of attribute `key` in a tag's text, as written between its quotes.
std::string_view attribute(std::string_view tag, std::string_view key) {
    size_t at = 0;
    while ((at = tag.find(key, at)) != std::string_view::npos) {
        bool startsWord = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' ||
                                     tag[at - 1] == '\n' || tag[at - 1] == '\r');
        size_t i = at + key.size();
        at = i;
        if (!startsWord) continue;
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t')) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t')) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        size_t close = tag.find(tag[i], i + 1);
        if (close == std::string_view::npos) return {};
        return tag.substr(i + 1, close - i - 1);
    }
    return {};
}

struct Tag {
    std::string text;  // without "<" and ">", at most kLongestTag bytes of it
    uint64_t start = 0;
    bool ended = false;  // the source ended inside it
};

// The tag whose "<" was just read. Comments and CDATA sections run to their own ends.
Tag readTag(Reader& reader) {
    Tag tag;
    tag.start = reader.Offset() - 1;
    std::string tail;  // the last two bytes, for a long comment's end
    for (;;) {
        int c = reader.Get();
        if (c < 0) {
            tag.ended = true;
            return tag;
        }
        if (c == '>') {
            // A ">" inside a comment or a CDATA section does not end it.
            std::string_view seen = tag.text.size() < kLongestTag ? tag.text : tail;
            bool openComment =
                startsWith(tag.text, "!--") && !(tag.text.size() >= 5 && endsWith(seen, "--"));
            bool openData = startsWith(tag.text, "![CDATA[") && !endsWith(seen, "]]");
            if (!openComment && !openData) return tag;
        }
        if (tag.text.size() < kLongestTag) tag.text += static_cast<char>(c);
        tail += static_cast<char>(c);
        if (tail.size() > 2) tail.erase(0, tail.size() - 2);
    }
}

void addPlaces(IndexedTexts& indexed, const std::vector<std::string>& names, uint64_t start,
               uint64_t end) {
    if (end < start || end - start > kLongestGameText) {
        indexed.damaged = true;
        return;
    }
    for (const std::string& name : names) {
        if (indexed.places.size() >= kMostTextPlaces) {
            indexed.damaged = true;
            return;
        }
        indexed.places.push_back({name, start, static_cast<uint32_t>(end - start)});
    }
}

}  // namespace

IndexedTexts indexHistoryXml(const ByteSource& source) {
    IndexedTexts indexed;
    Reader reader(source);
    std::vector<std::string> names;
    bool inEntry = false, inText = false, haveText = false;
    uint64_t textStart = 0, textEnd = 0;
    while (reader.SkipPast('<')) {
        Tag tag = readTag(reader);
        if (tag.ended) break;
        std::string_view name = tagName(tag.text);
        if (name == "entry") {
            if (inEntry) indexed.damaged = true;  // the one before never closed
            inEntry = !endsWith(tag.text, "/");
            inText = haveText = false;
            names.clear();
        } else if (name == "/entry") {
            if (inEntry && haveText && !names.empty())
                addPlaces(indexed, names, textStart, textEnd);
            inEntry = false;
        } else if (!inEntry) {
            continue;
        } else if (name == "system") {
            std::string_view system = attribute(tag.text, "name");
            if (isGameName(system)) names.emplace_back(system);
        } else if (name == "text") {
            textStart = textEnd = reader.Offset();
            inText = !endsWith(tag.text, "/");
            haveText = !inText;
        } else if (name == "/text" && inText) {
            textEnd = tag.start;
            inText = false;
            haveText = true;
        }
        if (indexed.places.size() >= kMostTextPlaces) break;
    }
    if (inEntry) indexed.damaged = true;
    return indexed;
}

namespace {

// One line of a mameinfo.dat: its first bytes, blanks and CR taken off its end.
struct Line {
    std::string text;
    uint64_t start = 0;
    bool any = false;  // false at the end
};

Line readLine(Reader& reader) {
    Line line;
    line.start = reader.Offset();
    for (;;) {
        int c = reader.Get();
        if (c < 0) break;
        line.any = true;
        if (c == '\n') break;
        if (line.text.size() < kLongestTag) {
            line.text += static_cast<char>(c);
        } else {
            // A marker is short: the rest of this line is text.
            if (!reader.SkipPast('\n')) break;
            break;
        }
    }
    while (!line.text.empty() &&
           (line.text.back() == '\r' || line.text.back() == ' ' || line.text.back() == '\t'))
        line.text.pop_back();
    return line;
}

std::vector<std::string> infoNames(std::string_view list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = std::min(list.find(',', start), list.size());
        std::string_view name = list.substr(start, end - start);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
            name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
        if (isGameName(name)) names.emplace_back(name);
        start = end + 1;
    }
    return names;
}

}  // namespace

IndexedTexts indexMameInfo(const ByteSource& source) {
    IndexedTexts indexed;
    Reader reader(source);
    enum class State { Outside, AfterInfo, InText, Skipping } state = State::Outside;
    std::vector<std::string> names;
    uint64_t textStart = 0;
    for (Line line = readLine(reader); line.any; line = readLine(reader)) {
        std::string_view text = line.text;
        if (startsWith(text, "$info=")) {
            // A block that never closed is cut off by the next.
            if (state == State::InText || state == State::AfterInfo) indexed.damaged = true;
            names = infoNames(text.substr(6));
            state = State::AfterInfo;
        } else if (state == State::AfterInfo) {
            if (text == "$mame") {
                state = State::InText;
                textStart = reader.Offset();
            } else {
                state = text == "$end" ? State::Outside : State::Skipping;
            }
        } else if (text == "$end") {
            if (state == State::InText && !names.empty())
                addPlaces(indexed, names, textStart, line.start);
            state = State::Outside;
        }
        if (indexed.places.size() >= kMostTextPlaces) break;
    }
    if (state == State::InText || state == State::AfterInfo) indexed.damaged = true;
    return indexed;
}

namespace {

void appendUtf8(std::string& out, uint32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A character reference's number, or none past the range of characters.
bool referenceNumber(std::string_view digits, int base, uint32_t& code) {
    if (digits.empty() || digits.size() > 8) return false;
    code = 0;
    for (char c : digits) {
        int digit = c >= '0' && c <= '9'                 ? c - '0'
                    : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
        if (digit < 0) return false;
        code = code * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    }
    return true;
}

// One entity or reference at the start of `text` ("&amp;..."): its bytes and
// how much of the text it took; a lone "&" stands for itself.
size_t decodeEntity(std::string_view text, std::string& out) {
    size_t end = text.find(';');
    if (end == std::string_view::npos || end > 12) {
        out += '&';
        return 1;
    }
    std::string_view name = text.substr(1, end - 1);
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, character] : kNamed) {
        if (name == entity) {
            out += character;
            return end + 1;
        }
    }
    uint32_t code = 0;
    if (startsWith(name, "#x") || startsWith(name, "#X")) {
        if (referenceNumber(name.substr(2), 16, code)) {
            appendUtf8(out, code);
            return end + 1;
        }
    } else if (startsWith(name, "#") && referenceNumber(name.substr(1), 10, code)) {
        appendUtf8(out, code);
        return end + 1;
    }
    out += '&';
    return 1;
}

// Line ends as line feeds, other control bytes out, blank lines off both ends.
std::string plainLines(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            plain += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n' || c == '\t' || static_cast<unsigned char>(c) >= 0x20) {
            plain += c;
        }
    }
    size_t first = plain.find_first_not_of(" \t\n");
    if (first == std::string::npos) return "";
    // Leading blanks of the first line with text are its own indentation.
    size_t lineStart = plain.rfind('\n', first);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    size_t last = plain.find_last_not_of(" \t\n");
    return plain.substr(lineStart, last + 1 - lineStart);
}

}  // namespace

std::string validUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
        unsigned char lead = byte(i);
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
        bool good = length > 0 && i + length <= text.size();
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; good && k < length; ++k) {
            good = (byte(i + k) & 0xC0) == 0x80;
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        // Neither an overlong form, nor a surrogate, nor past the last character.
        static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (good &&
            (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            good = false;
        if (good) {
            valid.append(text.substr(i, length));
            i += length;
        } else {
            valid += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return valid;
}

std::string historyText(std::string_view raw) {
    std::string decoded;
    decoded.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        char c = raw[i];
        if (c == '&') {
            i += decodeEntity(raw.substr(i), decoded);
        } else if (c == '<' && startsWith(raw.substr(i), "<![CDATA[")) {
            size_t end = raw.find("]]>", i + 9);
            size_t stop = end == std::string_view::npos ? raw.size() : end;
            decoded.append(raw.substr(i + 9, stop - i - 9));
            i = end == std::string_view::npos ? raw.size() : end + 3;
        } else if (c == '<') {
            // Markup inside a text is none of the history's words.
            size_t end = raw.find('>', i);
            i = end == std::string_view::npos ? raw.size() : end + 1;
        } else {
            decoded += c;
            ++i;
        }
    }
    return plainLines(validUtf8(decoded));
}

std::string mameInfoText(std::string_view raw) {
    return plainLines(validUtf8(raw));
}

}  // namespace jv
