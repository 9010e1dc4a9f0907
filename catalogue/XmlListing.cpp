// SPDX-License-Identifier: MIT
#include "catalogue/XmlListing.h"

#include <catalogue/LineSource.h>
#include <expat.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace jv {
namespace {

bool attributeIs(const XML_Char** attributes, const char* name, const char* value) {
    for (const XML_Char** at = attributes; at[0] != nullptr; at += 2)
        if (std::strcmp(at[0], name) == 0) return std::strcmp(at[1], value) == 0;
    return false;
}

const char* attribute(const XML_Char** attributes, const char* name) {
    for (const XML_Char** at = attributes; at[0] != nullptr; at += 2)
        if (std::strcmp(at[0], name) == 0) return at[1];
    return nullptr;
}

// A value stays on its own line of ROMList: line ends become blanks.
void flatten(std::string& value) {
    for (char& c : value)
        if (c == '\n' || c == '\r') c = ' ';
}

}  // namespace

struct MameXmlReader::State {
    XML_Parser parser = nullptr;
    GameHandler onGame;
    FactsHandler onFacts;
    int depth = 0;
    bool sawRoot = false;
    bool isMame = false;
    bool failed = false;
    int gamesRead = 0;
    int namelessMachines = 0;
    // The machine being read, when it is one that makes a game.
    bool inGame = false;
    int gameDepth = 0;
    ROMType game;
    GameFacts facts;
    std::string* capture = nullptr;  // the field whose text is being read

    static void start(void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* state = static_cast<State*>(data);
        ++state->depth;
        if (state->depth == 1) {
            state->sawRoot = true;
            state->isMame = std::strcmp(name, "mame") == 0;
            return;
        }
        if (!state->isMame) return;
        if (state->depth == 2 && std::strcmp(name, "machine") == 0) {
            state->inGame = !attributeIs(attributes, "isdevice", "yes") &&
                            !attributeIs(attributes, "isbios", "yes") &&
                            !attributeIs(attributes, "runnable", "no");
            const char* gameName = attribute(attributes, "name");
            if (state->inGame && (gameName == nullptr || *gameName == '\0')) {
                state->inGame = false;
                ++state->namelessMachines;
            }
            if (state->inGame) {
                state->game = ROMType{};
                state->game.name = gameName;
                flatten(state->game.name);
                state->gameDepth = state->depth;
                if (state->onFacts) {
                    state->facts = GameFacts{};
                    state->facts.name = state->game.name;
                    const char* parent = attribute(attributes, "cloneof");
                    if (parent != nullptr) state->facts.cloneOf = parent;
                    state->facts.mechanical = attributeIs(attributes, "ismechanical", "yes");
                    state->facts.bios = attributeIs(attributes, "isbios", "yes");
                }
            }
            return;
        }
        if (state->inGame && state->depth == state->gameDepth + 1) {
            if (std::strcmp(name, "description") == 0)
                state->capture = &state->game.desc;
            else if (std::strcmp(name, "year") == 0)
                state->capture = &state->game.year;
            else if (std::strcmp(name, "manufacturer") == 0)
                state->capture = &state->game.manu;
            else if (std::strcmp(name, "driver") == 0)
                state->takeDriver(attributes);
            else if (std::strcmp(name, "rom") == 0 || std::strcmp(name, "disk") == 0)
                state->facts.needsFiles = true;
            if (state->capture != nullptr) state->capture->clear();
        }
    }

    static void end(void* data, const XML_Char*) {
        auto* state = static_cast<State*>(data);
        if (state->capture != nullptr && state->depth == state->gameDepth + 1) {
            flatten(*state->capture);
            state->capture = nullptr;
        }
        if (state->inGame && state->depth == state->gameDepth) {
            state->inGame = false;
            ++state->gamesRead;
            if (state->onFacts) state->onFacts(std::move(state->facts));
            state->onGame(std::move(state->game));
        }
        --state->depth;
    }

    void takeDriver(const XML_Char** attributes) {
        const char* status = attribute(attributes, "status");
        if (status != nullptr) facts.status = status;
    }

    static void text(void* data, const XML_Char* text, int length) {
        auto* state = static_cast<State*>(data);
        // A value keeps no more than a line of ROMList may.
        std::string* capture = state->capture;
        if (capture == nullptr || capture->size() >= kLongestLine) return;
        capture->append(text,
                        std::min(static_cast<size_t>(length), kLongestLine - capture->size()));
    }
};

MameXmlReader::MameXmlReader(GameHandler onGame) : m_state(std::make_unique<State>()) {
    m_state->onGame = std::move(onGame);
    m_state->parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(m_state->parser, m_state.get());
    XML_SetElementHandler(m_state->parser, &State::start, &State::end);
    XML_SetCharacterDataHandler(m_state->parser, &State::text);
}

MameXmlReader::~MameXmlReader() {
    if (m_state->parser != nullptr) XML_ParserFree(m_state->parser);
}

void MameXmlReader::SetFactsHandler(FactsHandler onFacts) {
    m_state->onFacts = std::move(onFacts);
}

bool MameXmlReader::Feed(const char* data, size_t size, bool last) {
    // expat takes an int's worth at a time.
    constexpr size_t kLargestPiece = size_t{1} << 30;
    do {
        if (m_state->failed) return false;
        size_t piece = size < kLargestPiece ? size : kLargestPiece;
        bool final = last && piece == size;
        if (XML_Parse(m_state->parser, data, static_cast<int>(piece), final ? 1 : 0) ==
            XML_STATUS_ERROR)
            m_state->failed = true;
        data += piece;
        size -= piece;
    } while (size > 0);
    return !m_state->failed;
}

bool MameXmlReader::IsMameDocument() const {
    return m_state->isMame;
}
bool MameXmlReader::HasRoot() const {
    return m_state->sawRoot;
}
bool MameXmlReader::Failed() const {
    return m_state->failed;
}
std::string MameXmlReader::Error() const {
    if (!m_state->failed) return "";
    const XML_LChar* text = XML_ErrorString(XML_GetErrorCode(m_state->parser));
    return text != nullptr ? text : "malformed";
}
int MameXmlReader::GamesRead() const {
    return m_state->gamesRead;
}
int MameXmlReader::NamelessMachines() const {
    return m_state->namelessMachines;
}

}  // namespace jv
