// SPDX-License-Identifier: MIT
#include "window/DetailsText.h"

#include <algorithm>
#include <string_view>

namespace jv {
namespace {

// Turns a game's record and its facts, when there are any, into the lines of one text. detailsText
// starts with the title and hands each further line to add, which puts the newlines between them;
// the controls and status lines come from controlsInWords and statusInWords, which join their
// parts with commas. A fact that is zero or empty gives no line. Nothing is kept between calls, so
// the text depends on the arguments alone.
std::string counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Joysticks are handled ahead of the table because their number of ways is part of the words:
// "doublejoy" with 8 ways gives "double 8-way joystick", and 0 ways leaves the number out. A type
// the table lacks is shown under its own name.
std::string controlInWords(const GameControl& control) {
    static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
        {"stick", "analog stick"},
        {"trackball", "trackball"},
        {"dial", "dial"},
        {"paddle", "paddle"},
        {"lightgun", "light gun"},
        {"pedal", "pedal"},
        {"keyboard", "keyboard"},
        {"keypad", "keypad"},
        {"mahjong", "mahjong panel"},
        {"hanafuda", "hanafuda panel"},
        {"gambling", "gambling panel"},
        {"positional", "positional control"},
        {"mouse", "mouse"},
        {"triplejoy", "triple joystick"},
        {"only_buttons", "buttons only"}};
    std::string ways = control.ways > 0 ? std::to_string(control.ways) + "-way " : "";
    if (control.type == "joy") return ways + "joystick";
    if (control.type == "doublejoy") return "double " + ways + "joystick";
    for (const auto& [type, words] : kWords)
        if (control.type == type) return std::string(words);
    return control.type;
}

// MAME's names of a machine's parts, as a sentence says them.
std::string partInWords(const std::string& type) {
    return type == "color" ? "colours" : type;
}

// Only the ASCII letters a to z change, 32 being their distance from the capitals; an empty text
// or any other first character comes back as it was.
std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
    return text;
}

void add(std::string& text, const std::string& line) {
    if (line.empty()) return;
    if (!text.empty()) text += '\n';
    text += line;
}

}  // namespace

std::string controlsInWords(const GameFacts& facts) {
    std::string words;
    std::vector<std::string> said;
    for (const GameControl& control : facts.controls) {
        // The words are compared, not the types, so an 8-way and a 4-way joystick are both named,
        // while two 8-way ones are said once, at the place of the first.
        std::string inWords = controlInWords(control);
        // Two players' joysticks are one kind of control.
        if (std::find(said.begin(), said.end(), inWords) != said.end()) continue;
        said.push_back(inWords);
        if (!words.empty()) words += ", ";
        words += inWords;
    }
    if (facts.buttons > 0) {
        if (!words.empty()) words += ", ";
        words += counted(facts.buttons, "button", "buttons");
    }
    return words;
}

std::string statusInWords(const GameFacts& facts) {
    // This one verdict replaces everything else: no imperfect part or save state is listed for a
    // game that does not work.
    if (!facts.Works()) return "Not working";
    std::string words;
    auto part = [&words](const std::string& said) {
        if (!words.empty()) words += ", ";
        words += said;
    };
    for (const GameFeature& feature : facts.features) {
        // Features of any other status are passed over. A "color" feature that is "imperfect"
        // becomes "Imperfect colours".
        if (feature.status == "imperfect" || feature.status == "unemulated")
            part(capitalised(feature.status) + " " + partInWords(feature.type));
    }
    // The general phrase stands in only when no single feature was named above, so the line
    // doesn't say the same thing twice.
    if (words.empty() && (facts.status == "imperfect" || facts.emulation == "imperfect"))
        part("Imperfect emulation");
    // The capital depends on whether this opens the line: "No save states" alone, but "Imperfect
    // sound, no save states" after another part.
    if (facts.saveState == "unsupported") part(words.empty() ? "No save states" : "no save states");
    return words.empty() ? "Working" : words;
}

std::string detailsText(const ROMType& record, const GameDetailsFacts& known) {
    std::string text = record.desc.empty() ? record.name : record.desc;
    if (const GameFacts* facts = known.facts) {
        // A clone names its parent and gets no count; a game that is no clone gets a count only if
        // it has clones.
        if (facts->IsClone())
            add(text, "Clone of " + facts->cloneOf);
        else if (known.clones > 0)
            add(text, counted(known.clones, "clone", "clones"));
        if (facts->players > 0) add(text, "Players: " + std::to_string(facts->players));
        std::string controls = controlsInWords(*facts);
        if (!controls.empty()) add(text, "Controls: " + controls);
        if (facts->screens > 0)
            add(text,
                std::string("Screen: ") + (facts->vertical ? "vertical" : "horizontal") +
                    (facts->screens > 1 ? ", " + std::to_string(facts->screens) + " screens" : ""));
        // statusInWords never returns an empty text, so this line is there whenever the facts are.
        add(text, "Status: " + statusInWords(*facts));
    }
    if (!known.category.empty()) add(text, "Category: " + known.category);
    if (!record.year.empty()) add(text, "Year: " + record.year);
    if (!record.manu.empty()) add(text, "Maker: " + record.manu);
    return text;
}

}  // namespace jv
