// SPDX-License-Identifier: MIT
// BView: a rectangle of a window, with children drawn inside it.
//
// A view holds its own state (frame, name, texts, values...). Once its window
// is on screen, every change is copied to the display from the window's
// thread; before that, the whole tree goes to the display at the first Show.
// A view deletes its children; the window deletes the views attached to it.
#pragma once

#include <GraphicsDefs.h>
#include <Handler.h>
#include <Rect.h>
#include <ViewState.h>

#include <string>
#include <vector>

#include "Bitmap.h"
#include "InterfaceDefs.h"

class BWindow;

class BView : public BHandler {
public:
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    ~BView() override;

    virtual void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    int32 CountChildren() const { return static_cast<int32>(m_children.size()); }
    BView* ChildAt(int32 index) const;
    BView* Parent() const { return m_parent; }
    BWindow* Window() const { return m_window; }
    // This view or the first of its descendants with that name.
    BView* FindView(const char* name) const;

    BRect Bounds() const { return BRect(0, 0, m_frame.Width(), m_frame.Height()); }
    BRect Frame() const { return m_frame; }
    // Moves the view within its parent; its size stays.
    void MoveTo(float left, float top);
    uint32 ResizingMode() const { return m_resizingMode; }
    uint32 Flags() const { return m_flags; }

    void SetViewColor(rgb_color color);
    void SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255) {
        SetViewColor(make_color(red, green, blue, alpha));
    }
    rgb_color ViewColor() const { return m_viewColor; }

    // The bitmap's `source` part drawn into `destination` (the view's
    // coordinates) under everything the view draws. The pixels are shared, so
    // the bitmap may be deleted once it is no longer the view bitmap.
    void SetViewBitmap(const BBitmap* bitmap, BRect source, BRect destination,
                       uint32 followFlags = B_FOLLOW_TOP | B_FOLLOW_LEFT,
                       uint32 options = B_TILE_BITMAP);
    // The whole bitmap at its own size in the top-left corner; null shows none.
    void SetViewBitmap(const BBitmap* bitmap, uint32 followFlags = B_FOLLOW_TOP | B_FOLLOW_LEFT,
                       uint32 options = B_TILE_BITMAP);
    void ClearViewBitmap();
    bool HasViewBitmap() const { return m_bitmap.pixels != nullptr; }
    const jv::ViewBitmapState& ViewBitmap() const { return m_bitmap; }

    // Asks the display to draw the view again.
    void Invalidate();

    // Gives the view the keyboard focus (its window's only focus), or takes
    // it away. The display moves the focus there even when the user has
    // since moved it elsewhere.
    virtual void MakeFocus(bool focus = true);
    bool IsFocus() const;
    // A key the display hands over because its own widget leaves it alone
    // (see jv::input::kKeyDown); nothing by default.
    virtual void KeyDown(const char* bytes, int32 numBytes);
    // A mouse button went down at `where`, in the view's coordinates; nothing
    // by default.
    virtual void MouseDown(BPoint where);

    // Shown when the pointer rests on the view; empty shows none.
    void SetToolTip(const char* text);
    const char* ToolTipText() const { return m_toolTip.c_str(); }

    // The copy the display is given.
    jv::ViewState State() const;

protected:
    virtual jv::ViewKind Kind() const { return jv::ViewKind::Plain; }
    virtual void FillState(jv::ViewState&) const {}
    // Tells the display about a change, once the window is on screen.
    void ReportChange();
    void SetFrame(BRect frame);
    virtual void AttachedToWindow() {}

private:
    friend class BWindow;
    void SetWindow(BWindow* window);
    void CollectState(std::vector<jv::ViewState>* tree) const;

    BRect m_frame;
    uint32 m_resizingMode;
    uint32 m_flags;
    bool m_hasViewColor = false;
    rgb_color m_viewColor = make_color(255, 255, 255);
    jv::ViewBitmapState m_bitmap;
    std::string m_toolTip;
    BView* m_parent = nullptr;
    BWindow* m_window = nullptr;
    std::vector<BView*> m_children;
};
