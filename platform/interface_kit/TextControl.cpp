#include "TextControl.h"

BTextControl::BTextControl(BRect frame, const char* name, const char* label, const char* text,
                           BMessage* message, uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags),
      m_text(text != nullptr ? text : "") {}

void BTextControl::SetText(const char* text) {
    m_text = text != nullptr ? text : "";
    ReportChange();
}

void BTextControl::CommitText(const std::string& text) {
    if (!IsEnabled() || text == m_text) return;
    SetText(text.c_str());
    Invoke();
}

void BTextControl::FillState(jv::ViewState& state) const {
    BControl::FillState(state);
    state.text = m_text;
}
