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

// A count of MAME's, or 0 when it is none.
int countOf(const char* value) {
    if (value == nullptr) return 0;
    int count = 0;
    for (const char* at = value; *at >= '0' && *at <= '9'; ++at) {
        if (count > 100000) return 0;
        count = count * 10 + (*at - '0');
    }
    return count;
}

bool is(const XML_Char* name, const char* what) {
    return std::strcmp(name, what) == 0;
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
    // The game's child being read whose own children give facts.
    enum class Within { Nothing, Input, Device } within = Within::Nothing;
    bool sawDisplay = false;
    // A BIOS or device machine being read: a support set once it shows a ROM.
    bool inSupport = false;
    SupportSet support;
    bool supportHasRom = false;
    SupportSets supportSets;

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
            state->takeMachine(attributes);
            return;
        }
        if (state->inSupport && state->depth == 3 && is(name, "rom")) state->supportHasRom = true;
        if (!state->inGame) return;
        if (state->depth == state->gameDepth + 1) {
            if (is(name, "description"))
                state->capture = &state->game.desc;
            else if (is(name, "year"))
                state->capture = &state->game.year;
            else if (is(name, "manufacturer"))
                state->capture = &state->game.manu;
            else if (state->onFacts)
                state->takeFacts(name, attributes);
            if (state->capture != nullptr) state->capture->clear();
        } else if (state->within == Within::Input && is(name, "control")) {
            state->takeControl(attributes);
        } else if (state->within == Within::Device && is(name, "instance")) {
            state->facts.media = true;
        }
    }

    static void end(void* data, const XML_Char*) {
        auto* state = static_cast<State*>(data);
        if (state->depth == state->gameDepth + 1) {
            state->within = Within::Nothing;
            if (state->capture != nullptr) {
                flatten(*state->capture);
                state->capture = nullptr;
            }
        }
        if (state->inGame && state->depth == state->gameDepth) {
            state->inGame = false;
            ++state->gamesRead;
            if (state->onFacts) state->onFacts(std::move(state->facts));
            state->onGame(std::move(state->game));
        }
        if (state->inSupport && state->depth == 2) {
            state->inSupport = false;
            if (state->support.bios || state->supportHasRom)
                state->supportSets.push_back(std::move(state->support));
        }
        --state->depth;
    }

    void takeMachine(const XML_Char** attributes) {
        bool device = attributeIs(attributes, "isdevice", "yes");
        bool bios = attributeIs(attributes, "isbios", "yes");
        const char* gameName = attribute(attributes, "name");
        bool named = gameName != nullptr && *gameName != '\0';
        if ((device || bios) && named && onFacts) {
            inSupport = true;
            support = SupportSet{gameName, bios};
            supportHasRom = false;
        }
        inGame = !device && !bios && !attributeIs(attributes, "runnable", "no");
        if (inGame && !named) {
            inGame = false;
            ++namelessMachines;
        }
        if (!inGame) return;
        game = ROMType{};
        game.name = gameName;
        flatten(game.name);
        gameDepth = depth;
        within = Within::Nothing;
        if (!onFacts) return;
        facts = GameFacts{};
        facts.name = game.name;
        auto take = [&](const char* name, std::string& field) {
            const char* value = attribute(attributes, name);
            if (value != nullptr) field = value;
        };
        take("cloneof", facts.cloneOf);
        take("romof", facts.romOf);
        take("sampleof", facts.sampleOf);
        take("sourcefile", facts.sourceFile);
        facts.mechanical = attributeIs(attributes, "ismechanical", "yes");
        sawDisplay = false;
    }

    void takeFacts(const XML_Char* name, const XML_Char** attributes) {
        if (is(name, "driver")) {
            takeDriver(attributes);
        } else if (is(name, "rom")) {
            facts.needsFiles = true;
        } else if (is(name, "disk")) {
            facts.needsFiles = true;
            // MAME runs without a disk that is optional or was never dumped.
            if (!attributeIs(attributes, "optional", "yes") &&
                !attributeIs(attributes, "status", "nodump")) {
                const char* disk = attribute(attributes, "name");
                addOnce(facts.disks, disk != nullptr ? disk : "");
            }
        } else if (is(name, "device_ref")) {
            const char* device = attribute(attributes, "name");
            if (device != nullptr && *device != '\0') addOnce(facts.devices, device);
        } else if (is(name, "input")) {
            within = Within::Input;
            facts.players = countOf(attribute(attributes, "players"));
            facts.buttons = countOf(attribute(attributes, "buttons"));
        } else if (is(name, "display")) {
            ++facts.screens;
            if (!sawDisplay) {
                const char* rotate = attribute(attributes, "rotate");
                facts.vertical = rotate != nullptr && (std::strcmp(rotate, "90") == 0 ||
                                                       std::strcmp(rotate, "270") == 0);
            }
            sawDisplay = true;
        } else if (is(name, "device")) {
            within = Within::Device;
        } else if (is(name, "softwarelist")) {
            facts.media = true;
        } else if (is(name, "feature")) {
            const char* type = attribute(attributes, "type");
            const char* status = attribute(attributes, "status");
            if (status == nullptr) status = attribute(attributes, "overall");
            if (type != nullptr && status != nullptr) addFeature(type, status);
        }
    }

    void takeControl(const XML_Char** attributes) {
        const char* type = attribute(attributes, "type");
        if (type == nullptr) return;
        GameControl control{type, countOf(attribute(attributes, "ways"))};
        if (std::find(facts.controls.begin(), facts.controls.end(), control) ==
            facts.controls.end())
            facts.controls.push_back(std::move(control));
        // Today's listings give the buttons of each player's controls, older
        // ones the input's.
        facts.buttons = std::max(facts.buttons, countOf(attribute(attributes, "buttons")));
    }

    void takeDriver(const XML_Char** attributes) {
        auto take = [&](const char* name, std::string& field) {
            const char* value = attribute(attributes, name);
            if (value != nullptr) field = value;
        };
        take("status", facts.status);
        take("emulation", facts.emulation);
        take("savestate", facts.saveState);
        // Older listings say how the driver does a few parts here.
        for (const char* part : {"color", "sound", "graphics"}) {
            const char* status = attribute(attributes, part);
            if (status != nullptr && std::strcmp(status, "good") != 0) addFeature(part, status);
        }
    }

    void addFeature(const char* type, const char* status) {
        GameFeature feature{type, status};
        if (std::find(facts.features.begin(), facts.features.end(), feature) ==
            facts.features.end())
            facts.features.push_back(std::move(feature));
    }

    static void addOnce(std::vector<std::string>& names, const char* name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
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
SupportSets MameXmlReader::TakeSupportSets() {
    return std::move(m_state->supportSets);
}

}  // namespace jv
