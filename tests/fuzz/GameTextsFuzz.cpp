// SPDX-License-Identifier: MIT
// Fuzz target: any bytes, read as a history.xml, as a mameinfo.dat and as a
// ui.ini. The first byte sets the pieces the readers are given (1 to 128
// bytes, or 512 to 65,536). Whatever comes in, nothing may crash, every place
// lies within the bytes given, every name is a set name, every text shown is
// valid UTF-8 with line feeds alone, and a reading in pieces gives the same
// places as a reading at once.
#include <emulator/EmulatorSetup.h>
#include <gameinfo/TextIndex.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

jv::ByteSource sourceOf(std::string_view text, size_t piece, size_t* at) {
    return [text, piece, at](char* buffer, size_t size) {
        size_t n = std::min({piece, size, text.size() - *at});
        text.copy(buffer, n, *at);
        *at += n;
        return n;
    };
}

void check(const jv::IndexedTexts& indexed, std::string_view text, bool history) {
    for (const jv::TextPlace& place : indexed.places) {
        if (place.offset > text.size() || place.length > text.size() - place.offset) std::abort();
        if (place.name.empty() || place.name.find_first_of("/ \t\r\n\"<>&") != std::string::npos)
            std::abort();
        std::string_view raw = text.substr(place.offset, place.length);
        std::string shown = history ? jv::historyText(raw) : jv::mameInfoText(raw);
        if (jv::validUtf8(shown) != shown || shown.find('\r') != std::string::npos) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t piece = data[0] < 128 ? size_t{data[0]} + 1 : size_t{512} << (data[0] % 8);
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (bool history : {true, false}) {
        size_t whole = 0, pieces = 0;
        jv::ByteSource all = sourceOf(text, text.size() + 1, &whole);
        jv::ByteSource some = sourceOf(text, piece, &pieces);
        jv::IndexedTexts atOnce = history ? jv::indexHistoryXml(all) : jv::indexMameInfo(all);
        jv::IndexedTexts inPieces = history ? jv::indexHistoryXml(some) : jv::indexMameInfo(some);
        if (atOnce.places != inPieces.places || atOnce.damaged != inPieces.damaged) std::abort();
        check(atOnce, text, history);
    }
    jv::MameUiFolders folders = jv::parseUiIni(text, "/opt/arcade");
    for (const std::vector<std::string>* list :
         {&folders.historyPaths, &folders.categoryPaths, &folders.titleFolders,
          &folders.flyerFolders, &folders.marqueeFolders, &folders.cabinetFolders,
          &folders.controlPanelFolders, &folders.pcbFolders})
        for (const std::string& folder : *list)
            if (folder.empty()) std::abort();
    return 0;
}
