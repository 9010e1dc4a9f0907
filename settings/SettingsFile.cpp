// SPDX-License-Identifier: MIT
#include "settings/SettingsFile.h"

#include <AtomicFile.h>
#include <HostPath.h>
#include <RegularFile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace jv {
namespace {

// Turns the launcher's settings into plain text, values in a fixed order, and back. formatSettings
// writes the four frame edges, two numbers, the options and two texts, one to a line;
// parseSettings takes them by position, so the two must change together. A read goes through
// readSettingsText, which bounds the text, to parseSettings and its TokenReader, where a number
// that cannot be read falls back to its default. The frame rectangle is not stored but rebuilt
// from the edges.
constexpr float kDefaultFrame[4] = {100, 80, 800, 600};

// Walks the text once, by words or by lines, from one position that both share. After a word it
// stands just behind it, after a line on its line feed or the end of the text, which is why
// NextLine first steps over a line feed.
class TokenReader {
public:
    explicit TokenReader(const std::string& text) : m_text(text) {}

    // The next run of non-blank characters; false at the end of the text.
    bool Next(std::string* token) {
        while (m_at < m_text.size() && isBlank(m_text[m_at])) ++m_at;
        if (m_at >= m_text.size()) return false;
        size_t start = m_at;
        while (m_at < m_text.size() && !isBlank(m_text[m_at])) ++m_at;
        *token = m_text.substr(start, m_at - start);
        return true;
    }

    // The rest of the current line is skipped; then the next whole line, if
    // the text holds one.
    bool NextLine(std::string* line) {
        size_t end = m_text.find('\n', m_at);
        if (end == std::string::npos) return false;
        m_at = end + 1;
        return RestOfLine(line);
    }

    bool RestOfLine(std::string* line) {
        if (m_at >= m_text.size()) return false;
        size_t end = m_text.find('\n', m_at);
        if (end == std::string::npos) end = m_text.size();
        // A file saved with CR LF line ends: the CR is no part of the text.
        size_t length = end - m_at;
        if (length > 0 && m_text[end - 1] == '\r') --length;
        *line = m_text.substr(m_at, length);
        m_at = end;
        return true;
    }

    // Whether a line, even an empty one, follows the current one.
    bool LineFollows() const {
        // A line feed that ends the text starts no further line, but two in a row there do: the
        // second one ends an empty line.
        size_t end = m_text.find('\n', m_at);
        return end != std::string::npos && end + 1 < m_text.size();
    }

private:
    static bool isBlank(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    // A reference, so the string given must outlive the reader.
    const std::string& m_text;
    size_t m_at = 0;
};

bool parseReal(const std::string& token, float* value) {
    errno = 0;
    char* end = nullptr;
    double parsed = std::strtod(token.c_str(), &end);
    // The whole token must be a number: "80px" stops at the p and is refused.
    if (end == token.c_str() || *end != '\0') return false;
    float narrowed = static_cast<float>(parsed);
    // strtod also takes "inf" and "nan", and 1e40 is too large for a float; none of them can be an
    // edge.
    if (!std::isfinite(narrowed)) return false;
    *value = narrowed;
    return true;
}

bool parseInteger(const std::string& token, int32* value) {
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(token.c_str(), &end, 10);
    if (end == token.c_str() || *end != '\0' || errno == ERANGE) return false;
    // 3000000000 fits a long long but not an int32, and is refused rather than cut.
    if (parsed < std::numeric_limits<int32>::min() || parsed > std::numeric_limits<int32>::max())
        return false;
    *value = static_cast<int32>(parsed);
    return true;
}

std::string formatReal(float value) {
    char text[64];
    // Six significant digits: 800 is written as "800", and 1234567 as "1.23457e+06", which
    // parseReal reads back as 1234570.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

void setSettingsDefaults(VaulterConfigClass& settings) {
    settings.frame_left = kDefaultFrame[0];
    settings.frame_top = kDefaultFrame[1];
    settings.frame_right = kDefaultFrame[2];
    settings.frame_bottom = kDefaultFrame[3];
    settings.selected_rom = 0;
    settings.emulator_choice = 0;
    for (int32& option : settings.check_options) option = 0;
    settings.x_res_text = "800";
    settings.y_res_text = "600";
    settings.frame =
        BRect(settings.frame_left, settings.frame_top, settings.frame_right, settings.frame_bottom);
}

std::string formatSettings(const VaulterConfigClass& settings) {
    std::string text;
    for (float edge :
         {settings.frame_left, settings.frame_top, settings.frame_right, settings.frame_bottom})
        text += formatReal(edge) + "\n";
    text += std::to_string(settings.selected_rom) + "\n";
    text += std::to_string(settings.emulator_choice) + "\n";
    for (int32 option : settings.check_options) text += std::to_string(option) + "\n";
    text += settings.x_res_text + "\n";
    text += settings.y_res_text + "\n";
    return text;
}

void parseSettings(const std::string& text, VaulterConfigClass& settings) {
    VaulterConfigClass defaults;
    setSettingsDefaults(defaults);
    TokenReader reader(text);
    std::string token;
    bool more = true;
    // Once the text runs out `more` stays false and the values still to come take their defaults.
    // A word that is no number is still used up, so the values after it keep their places.
    auto next = [&]() { return more && (more = reader.Next(&token)); };

    float* edges[4] = {&settings.frame_left, &settings.frame_top, &settings.frame_right,
                       &settings.frame_bottom};
    bool edgeRead[4] = {};
    for (int i = 0; i < 4; ++i) {
        edgeRead[i] = next() && parseReal(token, edges[i]);
        if (!edgeRead[i]) *edges[i] = kDefaultFrame[i];
    }
    // A position is both of its edges: half of one read from the file is not a place.
    if (!edgeRead[0] || !edgeRead[1]) {
        // With "x 50 700 500" the left edge fails, so the top goes back from 50 to 80, while 700
        // and 500 stay.
        settings.frame_left = kDefaultFrame[0];
        settings.frame_top = kDefaultFrame[1];
    }
    int32* integers[7] = {&settings.selected_rom,     &settings.emulator_choice,
                          &settings.check_options[0], &settings.check_options[1],
                          &settings.check_options[2], &settings.check_options[3],
                          &settings.check_options[4]};
    int32 integerDefaults[7] = {defaults.selected_rom, defaults.emulator_choice, 0, 0, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        if (!next() || !parseInteger(token, integers[i])) *integers[i] = integerDefaults[i];

    std::string line;
    settings.x_res_text = defaults.x_res_text;
    settings.y_res_text = defaults.y_res_text;
    // The texts are taken as whole lines here, so they may hold blanks or be empty. If the X line
    // is the last one, Y keeps its default.
    if (more && reader.LineFollows()) {
        reader.NextLine(&line);
        settings.x_res_text = line;
        if (reader.NextLine(&line)) settings.y_res_text = line;
    } else if (more && next()) {
        // All on one line: the texts are words like the numbers.
        settings.x_res_text = token;
        if (next()) settings.y_res_text = token;
    }
    settings.frame =
        BRect(settings.frame_left, settings.frame_top, settings.frame_right, settings.frame_bottom);
}

bool readSettingsText(const std::string& path, std::string* text) {
    std::FILE* in = openRegularFile(path);
    if (in == nullptr) return false;
    text->clear();
    char block[16 * 1024];
    size_t lineLength = 0, lines = 0, length;
    while (lines < kMostSettingsLines && (length = std::fread(block, 1, sizeof block, in)) > 0) {
        for (size_t at = 0; at < length && lines < kMostSettingsLines;) {
            const char* end = static_cast<const char*>(std::memchr(block + at, '\n', length - at));
            size_t piece = (end != nullptr ? end - block : length) - at;
            // lineLength carries over from block to block, so the bound holds for the whole line;
            // what exceeds it is dropped up to the line feed.
            size_t kept = std::min(piece, kLongestSettingsLine - lineLength);
            text->append(block + at, kept);
            lineLength += kept;
            at += piece;
            if (end != nullptr) {
                text->push_back('\n');
                lineLength = 0;
                ++lines;
                ++at;
            }
        }
    }
    bool failed = std::ferror(in) != 0;
    // fclose may change errno, and readSettingsFile goes by it to tell a missing file from an
    // unreadable one.
    int error = errno;
    std::fclose(in);
    errno = error;
    return !failed;
}

SettingsFileState readSettingsFile(VaulterConfigClass& settings, int* error) {
    std::string text;
    if (!readSettingsText(hostPath(kSettingsPath), &text)) {
        if (error != nullptr) *error = errno;
        return errno == ENOENT || errno == ENOTDIR ? SettingsFileState::Missing
                                                   : SettingsFileState::Unreadable;
    }
    parseSettings(text, settings);
    return SettingsFileState::Read;
}

bool writeSettingsFile(const VaulterConfigClass& settings) {
    AtomicFile file(hostPath(kSettingsPath), 0664);
    if (file.Stream() == nullptr) return false;
    std::string text = formatSettings(settings);
    // A short write returns before Commit, so a cut text is not put in the file's place.
    if (std::fwrite(text.data(), 1, text.size(), file.Stream()) != text.size()) return false;
    return file.Commit();
}

}  // namespace jv
