// SPDX-License-Identifier: MIT
// BWindow: a window on screen, and the looper that handles its messages.
//
// Its thread starts at the first Show; messages posted while it is being built
// wait in its queue and are handled in order afterwards. B_QUIT_REQUESTED calls
// QuitRequested(); on true the loop ends, the display drops the window, and
// the window deletes itself (and its views) on its own thread.
#pragma once

#include <Looper.h>
#include <Message.h>
#include <Rect.h>
#include <ViewState.h>

#include <memory>
#include <string>
#include <vector>

#include "InterfaceDefs.h"

class BView;

class BWindow : public BLooper {
public:
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    ~BWindow() override;

    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    int32 CountChildren() const { return static_cast<int32>(m_children.size()); }
    BView* ChildAt(int32 index) const;
    BView* FindView(const char* name) const;

    BRect Bounds() const { return BRect(0, 0, m_frame.Width(), m_frame.Height()); }
    BRect Frame() const { return m_frame; }
    void MoveTo(BPoint leftTop);
    void MoveTo(float left, float top) { MoveTo(BPoint(left, top)); }

    const char* Title() const { return m_title.c_str(); }
    void SetTitle(const char* title);
    window_type Type() const { return m_type; }
    uint32 Flags() const { return m_flags; }
    uint32 Workspaces() const { return m_workspaces; }

    // A copy of `message` (owned) is posted to the window whenever the user
    // presses `key` with exactly `modifiers` (none: 0) and no view takes it.
    // A later shortcut for the same key and modifiers replaces it.
    void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);

    // The first call puts the window on screen and starts its thread.
    virtual void Show();
    bool IsHidden() const { return !m_onDisplay; }

    // The view with the keyboard focus, or null.
    BView* CurrentFocus() const { return m_focus; }
    // For BView::MakeFocus.
    void SetFocus(BView* view, bool focus);

    bool HasShortcut(uint32 key, uint32 modifiers) const;

    // Codes the window does not know are not understood (see BHandler).
    void MessageReceived(BMessage* message) override;
    // User input from the display is applied here, before MessageReceived sees anything.
    void DispatchMessage(BMessage* message, BHandler* target) override;

    jv::WindowState State() const;
    std::vector<jv::ViewState> TreeState() const;

    // For the views: whether changes go to the display yet.
    bool IsOnDisplay() const { return m_onDisplay; }
    void ReportAdded(BView* view);

protected:
    void LoopEnded() override;

private:
    void ApplyInput(BMessage* message);
    BView* ViewWithId(const void* id) const;

    BRect m_frame;
    std::string m_title;
    window_type m_type;
    uint32 m_flags;
    uint32 m_workspaces;
    std::vector<BView*> m_children;
    BView* m_focus = nullptr;
    uint32 m_focusSerial = 0;
    struct Shortcut {
        jv::ShortcutState keys;
        std::unique_ptr<BMessage> message;
    };
    std::vector<Shortcut> m_shortcuts;
    bool m_onDisplay = false;
    bool m_started = false;
};
