// SPDX-License-Identifier: MIT
#include "ViewWidget.h"

#include "ContainerWidgets.h"
#include "ControlWidgets.h"
#include "ListWidgets.h"
#include "QtConversions.h"
#include "TextWidgets.h"

namespace jv::qt {

void InputSink::Post(const BMessage& message) const {
    if (!m_applying) m_messenger.SendMessage(message);
}

BMessage InputSink::About(uint32 what, ViewId view) {
    BMessage message(what);
    message.AddPointer("view", view);
    return message;
}

QRect ViewWidget::GeometryFor(const ViewState& state) const {
    return toQRect(state.frame);
}

ViewWidget* makeViewWidget(const ViewState& state, QWidget* parent, InputSink& input) {
    switch (state.kind) {
        case ViewKind::StringView:
            return new StringWidget(parent);
        case ViewKind::Box:
            return new BoxWidget(state.id, parent, input);
        case ViewKind::ListView:
            return new ListWidget(state.id, parent, input);
        case ViewKind::ScrollView:
            return new ScrollFrame(parent);
        case ViewKind::TabView:
            return new TabWidget(state.id, parent, input);
        case ViewKind::Button:
            return new PushWidget(state.id, parent, input);
        case ViewKind::CheckBox:
            return new CheckWidget(state.id, parent, input);
        case ViewKind::RadioButton:
            return new RadioWidget(state.id, parent, input);
        case ViewKind::TextControl:
            return new TextControlWidget(state.id, parent, input);
        case ViewKind::TextView:
            return new TextViewWidget(state.id, parent);
        case ViewKind::Plain:
            break;
    }
    return new PlainWidget(state.id, parent, input);
}

}  // namespace jv::qt
