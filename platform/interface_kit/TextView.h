// SPDX-License-Identifier: MIT
// BTextView: text of many lines, wrapped at the view's width, that the user
// scrolls (in a BScrollView, with its bar) and selects but does not edit.
// The launcher's text views show what the program sets; none takes input.
#pragma once

#include <string>

#include "View.h"

class BTextView : public BView {
public:
    // `textRect` is where the text lies in the view's own coordinates: its
    // left and top are the text's margins, and the text never leaves the
    // view's bounds whatever its right and bottom say.
    BTextView(BRect frame, const char* name, BRect textRect,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);

    // Replaces the whole text and shows it from its start.
    void SetText(const char* text);
    void SetText(const std::string& text);
    const char* Text() const { return m_text.c_str(); }
    int32 TextLength() const { return static_cast<int32>(m_text.size()); }

    BRect TextRect() const { return m_textRect; }
    void SetWordWrap(bool wrap);
    bool DoesWordWrap() const { return m_wordWrap; }

    // Shows the text from the line that holds byte `offset` (clamped to the text).
    void ScrollToOffset(int32 offset);

protected:
    jv::ViewKind Kind() const override { return jv::ViewKind::TextView; }
    void FillState(jv::ViewState& state) const override;

private:
    std::string m_text;
    BRect m_textRect;
    bool m_wordWrap = true;
    uint32 m_textSerial = 0;
    int32 m_scrollOffset = 0;
    uint32 m_scrollSerial = 0;
};
