// SPDX-License-Identifier: MIT
// BListItem and BStringItem are the rows of a BListView.
#pragma once

#include <SupportDefs.h>

#include <string>
#include <string_view>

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
    // The tool tip shows when the pointer rests on the row; an empty one shows none.
    void SetToolTip(const std::string& text);
    const std::string& ToolTipText() const { return m_toolTip; }
    uint32 OutlineLevel() const { return m_outlineLevel; }
    bool IsExpanded() const { return m_expanded; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }

    // A marked row is shown with a star before its text.
    void SetMarked(bool marked);
    bool IsMarked() const { return m_marked; }
    // The text a display shows for the row, valid while the item is unchanged.
    virtual std::string_view DisplayText() const { return {}; }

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
    std::string m_toolTip;
};

class BStringItem : public BListItem {
public:
    explicit BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true)
        : BListItem(outlineLevel, expanded), m_text(text != nullptr ? text : "") {}

    void SetText(const char* text);
    const char* Text() const { return m_text.c_str(); }
    std::string_view DisplayText() const override { return m_text; }

private:
    std::string m_text;
};
