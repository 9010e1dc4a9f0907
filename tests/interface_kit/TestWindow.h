// SPDX-License-Identifier: MIT
// A window of our own holding one view of every kind, for the kits' tests.
// It records every message its MessageReceived is given.
#pragma once

#include <Alert.h>
#include <Box.h>
#include <CheckBox.h>
#include <ListView.h>
#include <RadioButton.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TabView.h>
#include <TextControl.h>
#include <Window.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace jv::test {

constexpr uint32 kRowSelected = 'rSEL';
constexpr uint32 kRowInvoked = 'rINV';
constexpr uint32 kCheckClicked = 'cCHK';
constexpr uint32 kRadioA = 'rdoA';
constexpr uint32 kRadioB = 'rdoB';
constexpr uint32 kTextChanged = 'tCHG';
constexpr uint32 kBoxClicked = 'bCLK';   // "x", "y": where the box's MouseDown was
constexpr uint32 kNextPicture = 'nPIC';  // the shortcut Ctrl+Right

// A box that tells its window where each press in it was.
class ClickedBox : public BBox {
public:
    ClickedBox(BRect frame, const char* name) : BBox(frame, name) {}
    void MouseDown(BPoint where) override;
};

class TestWindow : public BWindow {
public:
    // Known codes are recorded; any other goes on to BWindow.
    explicit TestWindow(BRect frame = BRect(100, 80, 500, 380), int32 rows = 5);
    ~TestWindow() override;

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

    std::vector<uint32> Received();
    int32 CountReceived(uint32 what);
    // Where each press in the box was, in its coordinates.
    std::vector<BPoint> BoxClicks();

    // Fulfilled when the window is deleted.
    std::future<void> Gone() { return m_gone.get_future(); }
    // Outlives the window, so a test can read it after the close.
    std::shared_ptr<std::atomic<int>> quitRequests = std::make_shared<std::atomic<int>>(0);

    BView* background;
    BListView* list;
    BScrollView* scroll;
    BStringView* status;
    BBox* box;
    BRadioButton* radioA;
    BRadioButton* radioB;
    BCheckBox* check;
    BTextControl* field;
    BTabView* tabs;
    BView* pageOne;
    BView* pageTwo;

private:
    std::mutex m_mutex;
    std::vector<uint32> m_received;
    std::vector<BPoint> m_boxClicks;
    std::promise<void> m_gone;
};

}  // namespace jv::test
