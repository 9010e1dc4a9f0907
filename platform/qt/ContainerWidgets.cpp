// SPDX-License-Identifier: MIT
#include "ContainerWidgets.h"

#include <AppDefs.h>
#include <InputMessages.h>
#include <InterfaceDefs.h>

#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <algorithm>

#include "QtConversions.h"

namespace jv::qt {
namespace {

constexpr int kLabelIndent = 8;

// A left press at the event's place, in the view's coordinates.
void postMouseDown(const InputSink& input, ViewId id, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    BMessage message = InputSink::About(B_MOUSE_DOWN, id);
    message.AddFloat("x", static_cast<float>(event->position().x()));
    message.AddFloat("y", static_cast<float>(event->position().y()));
    input.Post(message);
    event->accept();
}

}  // namespace

void PlainWidget::Apply(const ViewState& state, const ViewState*) {
    m_background.Set(state);
    update();
}

void PlainWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_background.Paint(painter, rect());
}

void PlainWidget::mousePressEvent(QMouseEvent* event) {
    postMouseDown(m_input, m_id, event);
}

void BoxWidget::mousePressEvent(QMouseEvent* event) {
    postMouseDown(m_input, m_id, event);
}

StringWidget::StringWidget(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void StringWidget::Apply(const ViewState& state, const ViewState*) {
    setText(toQString(state.label));
    m_background.Set(state);
    update();
}

void StringWidget::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        m_background.Paint(painter, rect());
    }
    QLabel::paintEvent(event);
}

void BoxWidget::Apply(const ViewState& state, const ViewState*) {
    setTitle(withoutMnemonics(state.label));
    m_border = state.border;
    m_background.Set(state);
    update();
}

void BoxWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_background.Paint(painter, rect());
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    QRect frame =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    QRect label =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    // The label stands a little in from the left corner, as on the Be API.
    int indent = std::clamp(width() - 1 - label.right(), 0, kLabelIndent);
    label.translate(indent, 0);
    // The style draws the label only: its own frame would tint the picture
    // under it. The frame is a Be one, broken where the label stands.
    if (m_border != B_NO_BORDER) {
        painter.save();
        QRegion clip(rect());
        if (!title().isEmpty()) clip -= QRegion(label.adjusted(-2, 0, 2, 0));
        painter.setClipRegion(clip);
        if (m_border == B_FANCY_BORDER) {
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawRect(frame.adjusted(0, 0, -2, -2));
            painter.setPen(palette().color(QPalette::Light));
            painter.drawRect(frame.adjusted(1, 1, -1, -1));
        } else {
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawRect(frame.adjusted(0, 0, -1, -1));
        }
        painter.restore();
    }
    option.subControls = QStyle::SC_GroupBoxLabel;
    // A label over a picture gets a rim of the window's colour, so that a
    // dark picture never hides it; the picture still shows between letters.
    if (m_background.HasPicture() && !title().isEmpty()) {
        QStyleOptionGroupBox rim = option;
        const QColor window = palette().color(QPalette::Window);
        rim.textColor = window;
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            rim.palette.setColor(role, window);
        for (QPoint step : {QPoint(-1, -1), QPoint(0, -1), QPoint(1, -1), QPoint(-1, 0),
                            QPoint(1, 0), QPoint(-1, 1), QPoint(0, 1), QPoint(1, 1)}) {
            painter.save();
            painter.translate(indent + step.x(), step.y());
            style()->drawComplexControl(QStyle::CC_GroupBox, &rim, &painter, this);
            painter.restore();
        }
    }
    painter.translate(indent, 0);
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
}

TabWidget::TabWidget(ViewId id, QWidget* parent, InputSink& input)
    : QWidget(parent),
      m_id(id),
      m_input(input),
      m_bar(new QTabBar(this)),
      m_pane(new QWidget(this)) {
    m_bar->setExpanding(false);
    m_bar->setDrawBase(false);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) { UserChose(index); });
    // Ctrl+Tab (the gamepad's Back button) steps to the next page, round to the first.
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    next->setContext(Qt::WindowShortcut);
    connect(next, &QShortcut::activated, this, [this] {
        if (m_bar->count() > 1) UserChose((m_selected + 1) % m_bar->count());
    });
}

void TabWidget::Apply(const ViewState& state, const ViewState*) {
    int count = static_cast<int>(state.tabLabels.size());
    while (m_bar->count() > count) m_bar->removeTab(m_bar->count() - 1);
    for (int i = 0; i < count; ++i) {
        QString label = withoutMnemonics(state.tabLabels[static_cast<size_t>(i)]);
        if (i < m_bar->count())
            m_bar->setTabText(i, label);
        else
            m_bar->addTab(label);
    }
    m_selected = state.selectedTab;
    if (m_selected >= 0 && m_selected < count) m_bar->setCurrentIndex(m_selected);
    ShowSelectedPage();
    m_background.Set(state);
    LayOut();
    update();
}

void TabWidget::ChildAdded(ViewWidget* child) {
    m_pages.push_back(child->Widget());
    ShowSelectedPage();
}

void TabWidget::ShowSelectedPage() {
    for (size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(static_cast<int>(i) == m_selected);
}

void TabWidget::UserChose(int index) {
    if (m_input.IsApplying() || index < 0) return;
    BMessage message = InputSink::About(input::kChooseTab, m_id);
    message.AddInt32("index", index);
    m_input.Post(message);
    // The tabs go on showing the window's choice until it reports a new one.
    InputSink::Applying applying(m_input);
    if (m_selected >= 0 && m_selected < m_bar->count()) m_bar->setCurrentIndex(m_selected);
}

void TabWidget::LayOut() {
    QSize bar = m_bar->sizeHint();
    int barHeight = m_bar->count() > 0 ? bar.height() : 0;
    m_bar->setGeometry(0, 0, std::min(bar.width(), width()), barHeight);
    m_pane->setGeometry(0, barHeight, width(), std::max(height() - barHeight, 0));
}

void TabWidget::resizeEvent(QResizeEvent*) {
    LayOut();
}

void TabWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_background.Paint(painter, rect());
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = m_pane->geometry();
    frame.tabBarSize = m_bar->size();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

}  // namespace jv::qt
