// SPDX-License-Identifier: MIT
// A display is told about a window and its views through copies, taken on
// the window's thread, so that it never reads a view from another thread.
#pragma once

#include <GraphicsDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jv {

// These are identities only: a display compares them and hands them back
// with input; it never dereferences them.
using ViewId = const void*;
using WindowId = const void*;

enum class ViewKind {
    Plain,  // a BView or a class of the program's own derived from it
    StringView,
    Box,
    ListView,
    ScrollView,
    TabView,
    Button,
    CheckBox,
    RadioButton,
    TextControl,
    TextView,
};

// A display reads each row as a RowView, whose texts stay valid as long as
// the source they came from.
struct RowView {
    std::string_view text;
    std::string_view toolTip;  // none when empty
    bool enabled = true;
    bool italic = false;
    bool marked = false;  // shown with a star before its text
    bool tagged = false;  // shown with a mark of its own, apart from the star
    bool operator==(const RowView&) const = default;
};

// The rows of a list. A source never changes once made, and is read from
// whichever thread holds it: a list with new rows hands over a new source.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int32 Count() const = 0;
    // `index` is from 0 to Count() - 1.
    virtual RowView Row(int32 index) const = 0;
};

// A list of items hands its rows over as ListRows, each with its own copy of
// the texts, which the display reads on its thread whatever the items do
// afterwards. Long lists hand over a RowSource of their own, which copies
// nothing.
struct ListRow {
    std::string text;
    std::string toolTip;  // none when empty
    bool enabled = true;
    bool italic = false;
    bool marked = false;  // shown with a star before its text
    bool operator==(const ListRow&) const = default;
};
using ListRows = std::vector<ListRow>;

// This source holds its rows whole, as a list of items makes them.
class ListRowSource final : public RowSource {
public:
    explicit ListRowSource(ListRows rows) : m_rows(std::move(rows)) {}
    int32 Count() const override { return static_cast<int32>(m_rows.size()); }
    RowView Row(int32 index) const override {
        const ListRow& row = m_rows[static_cast<size_t>(index)];
        return {row.text, row.toolTip, row.enabled, row.italic, row.marked};
    }

private:
    ListRows m_rows;
};

struct ViewBitmapState {
    // Null when the view shows no bitmap.
    std::shared_ptr<const std::vector<uint8>> pixels;
    int32 width = 0;
    int32 height = 0;
    BRect source;       // the part of the bitmap that is drawn
    BRect destination;  // where, in the view's bounds
    uint32 followFlags = 0;
    uint32 options = 0;
};

struct ViewState {
    ViewId id = nullptr;
    ViewId parent = nullptr;  // null for a view attached to the window itself
    ViewKind kind = ViewKind::Plain;
    std::string name;
    BRect frame;  // in the parent's coordinates
    uint32 resizingMode = 0;
    uint32 flags = 0;
    bool hasViewColor = false;
    rgb_color viewColor;
    ViewBitmapState bitmap;

    std::string label;  // string view text, box label, control label
    std::string text;   // a text control's text
    // Grows by one each time the program sets the text, so that a display
    // replaces what the user is typing only then, never with an echo of it.
    uint32 textSerial = 0;
    std::string toolTip;
    int32 value = 0;
    bool enabled = true;
    int32 border = 0;  // border_style of a box or scroll view

    // ListView. The rows are shared between copies while the list is unchanged,
    // so a display can tell a new selection from new rows by comparing pointers.
    std::shared_ptr<const RowSource> rows;
    int32 selection = -1;
    uint32 scrollSerial = 0;  // grows by one on each ScrollToSelection

    // TabView: the labels of its tabs; its pages are its children, in tab order.
    std::vector<std::string> tabLabels;
    int32 selectedTab = 0;

    // TextView: its text is `text`, read only; shown wrapped at its width
    // when `wordWrap`, from the line that holds byte `scrollOffset` each time
    // `scrollSerial` grows.
    bool wordWrap = true;
    int32 scrollOffset = 0;
    BRect textRect;  // in the view's coordinates; its left and top inset the text

    // ScrollView
    ViewId target = nullptr;
    bool horizontalBar = false;
    bool verticalBar = false;
};

// A key with its modifiers (B_COMMAND_KEY, ...) that posts a message to the window.
struct ShortcutState {
    uint32 key = 0;  // the character, as the user types it unshifted
    uint32 modifiers = 0;
    bool operator==(const ShortcutState&) const = default;
};

struct WindowState {
    WindowId id = nullptr;
    std::string title;
    BRect frame;  // the content area, in screen coordinates
    int32 type = 0;
    uint32 flags = 0;
    uint32 workspaces = 0;
    // The view that should have the keyboard focus; a display moves the
    // focus there whenever the serial grows.
    ViewId focus = nullptr;
    uint32 focusSerial = 0;
    std::vector<ShortcutState> shortcuts;
};

// A pop-up menu: its items in their order, opened at `where` on screen.
struct MenuState {
    struct Item {
        std::string label;
        bool enabled = true;
    };
    std::vector<Item> items;
    BPoint where;
    // When set, the menu opens beside row `row` of that list of that window,
    // where the display shows it; at `where` when the display cannot tell.
    WindowId window = nullptr;
    ViewId list = nullptr;
    int32 row = -1;
};

struct AlertState {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;  // one to three, in their order
    int32 escapeButton = -1;           // the button that Escape presses, if any
    int32 buttonWidth = 0;
    int32 spacing = 0;
    int32 type = 0;
};

}  // namespace jv
