// SPDX-License-Identifier: MIT
#include "TestWindow.h"

#include <algorithm>
#include <string>

namespace jv::test {

TestWindow::TestWindow(BRect frame, int32 rows)
    : BWindow(frame, "Test Window", B_TITLED_WINDOW, B_NOT_RESIZABLE) {
    background = new BView(Bounds(), "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    background->SetViewColor(155, 155, 255, 0);
    AddChild(background);

    list =
        new BListView(BRect(10, 10, 120, 200), "list", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL_SIDES);
    for (int32 i = 0; i < rows; ++i) {
        auto* item = new BStringItem(("Row " + std::to_string(i)).c_str());
        if (i % 2 == 1) item->SetEnabled(false);
        list->AddItem(item);
    }
    list->SetSelectionMessage(new BMessage(kRowSelected));
    list->SetInvocationMessage(new BMessage(kRowInvoked));
    scroll = new BScrollView("scroll", list, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true, true,
                             B_PLAIN_BORDER);
    background->AddChild(scroll);

    box = new ClickedBox(BRect(150, 10, 300, 85), "box");
    box->SetLabel("Launch Using");
    radioA = new BRadioButton(BRect(5, 20, 140, 30), "a", "Alpha", new BMessage(kRadioA));
    radioB = new BRadioButton(BRect(5, 45, 140, 55), "b", "Beta", new BMessage(kRadioB));
    box->AddChild(radioA);
    box->AddChild(radioB);
    background->AddChild(box);

    tabs = new BTabView(BRect(150, 100, 390, 290), "tabs");
    pageOne = new BView(tabs->Bounds(), "page_one", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    pageOne->SetViewColor(155, 255, 155, 0);
    pageTwo = new BView(tabs->Bounds(), "page_two", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    pageTwo->SetViewColor(155, 245, 155, 0);
    check = new BCheckBox(BRect(0, 0, 200, 16), "check", "Sound", new BMessage(kCheckClicked));
    field =
        new BTextControl(BRect(10, 26, 75, 42), "field", "X: ", "800", new BMessage(kTextChanged));
    pageTwo->AddChild(check);
    pageTwo->AddChild(field);
    tabs->AddTab(pageOne);
    tabs->TabAt(0)->SetLabel("One");
    tabs->AddTab(pageTwo);
    tabs->TabAt(1)->SetLabel("Two");
    background->AddChild(tabs);

    status = new BStringView(BRect(10, 220, 140, 236), "status", "Hi There");
    AddChild(status);
    AddShortcut(B_RIGHT_ARROW, B_COMMAND_KEY, new BMessage(kNextPicture));
}

void ClickedBox::MouseDown(BPoint where) {
    BMessage clicked(kBoxClicked);
    clicked.AddFloat("x", where.x);
    clicked.AddFloat("y", where.y);
    Window()->PostMessage(&clicked);
}

TestWindow::~TestWindow() {
    m_gone.set_value();
}

void TestWindow::MessageReceived(BMessage* message) {
    switch (message->what) {
        case kRowSelected:
        case kRowInvoked:
        case kCheckClicked:
        case kRadioA:
        case kRadioB:
        case kTextChanged:
        case kNextPicture: {
            std::lock_guard guard(m_mutex);
            m_received.push_back(message->what);
            break;
        }
        case kBoxClicked: {
            float x = -1, y = -1;
            message->FindFloat("x", &x);
            message->FindFloat("y", &y);
            std::lock_guard guard(m_mutex);
            m_received.push_back(message->what);
            m_boxClicks.push_back(BPoint(x, y));
            break;
        }
        default:
            BWindow::MessageReceived(message);
    }
}

bool TestWindow::QuitRequested() {
    ++*quitRequests;
    return true;
}

std::vector<uint32> TestWindow::Received() {
    std::lock_guard guard(m_mutex);
    return m_received;
}

std::vector<BPoint> TestWindow::BoxClicks() {
    std::lock_guard guard(m_mutex);
    return m_boxClicks;
}

int32 TestWindow::CountReceived(uint32 what) {
    std::lock_guard guard(m_mutex);
    return static_cast<int32>(std::count(m_received.begin(), m_received.end(), what));
}

}  // namespace jv::test
