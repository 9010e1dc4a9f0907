// SPDX-License-Identifier: MIT
// BListItem and BStringItem: the rows of a BListView.
#pragma once

#include <SharedText.h>
#include <SupportDefs.h>

#include <string>

class BListView;

class BListItem {
public:
    explicit BListItem(uint32 outlineLevel = 0, bool expanded = true)
        : m_outlineLevel(outlineLevel), m_expanded(expanded) {}
    virtual ~BListItem();

    BListItem(const BListItem&) = delete;
    BListItem& operator=(const BListItem&) = delete;

    // A disabled row is shown greyed; it can still be selected and invoked.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    // An italic row stands apart from both the enabled and the disabled ones.
    void SetItalic(bool italic);
    bool IsItalic() const { return m_italic; }
    // Shown when the pointer rests on the row; empty shows none.
    void SetToolTip(const std::string& text);
    const jv::SharedText& ToolTipText() const { return m_toolTip; }
    uint32 OutlineLevel() const { return m_outlineLevel; }
    bool IsExpanded() const { return m_expanded; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }

    // A marked row is shown with a star before its text.
    void SetMarked(bool marked);
    bool IsMarked() const { return m_marked; }
    // The text a display shows for the row.
    virtual jv::SharedText DisplayText() const { return {}; }

protected:
    void Changed();

private:
    friend class BListView;
    BListView* m_owner = nullptr;
    uint32 m_outlineLevel;
    bool m_expanded;
    bool m_enabled = true;
    bool m_italic = false;
    bool m_marked = false;
    jv::SharedText m_toolTip;
};

class BStringItem : public BListItem {
public:
    explicit BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true)
        : BListItem(outlineLevel, expanded), m_text(text != nullptr ? text : "") {}

    void SetText(const char* text);
    const char* Text() const { return m_text.c_str(); }
    jv::SharedText DisplayText() const override { return m_text; }

private:
    jv::SharedText m_text;
};
