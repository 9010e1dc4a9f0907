// SPDX-License-Identifier: MIT
#include "TextView.h"

#include <algorithm>

BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags), m_textRect(textRect) {}

void BTextView::SetText(const char* text) {
    SetText(std::string(text != nullptr ? text : ""));
}

void BTextView::SetText(const std::string& text) {
    m_text = text;
    ++m_textSerial;
    // A new text is read from its start, as a new page is.
    m_scrollOffset = 0;
    ++m_scrollSerial;
    ReportChange();
}

void BTextView::SetWordWrap(bool wrap) {
    if (wrap == m_wordWrap) return;
    m_wordWrap = wrap;
    ReportChange();
}

void BTextView::ScrollToOffset(int32 offset) {
    m_scrollOffset = std::clamp(offset, 0, TextLength());
    ++m_scrollSerial;
    ReportChange();
}

void BTextView::FillState(jv::ViewState& state) const {
    state.text = m_text;
    state.textSerial = m_textSerial;
    state.wordWrap = m_wordWrap;
    state.scrollOffset = m_scrollOffset;
    state.scrollSerial = m_scrollSerial;
    state.textRect = m_textRect;
}
