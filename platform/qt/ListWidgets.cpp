// SPDX-License-Identifier: MIT
#include "ListWidgets.h"

#include <InputMessages.h>
#include <InterfaceDefs.h>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "LetterJump.h"
#include "RowListModel.h"

namespace jv::qt {
namespace {

// A long list offers Qt only its first rows until it has painted them, and
// the rest just after: Qt lays out every row of its model before the first
// paint, some milliseconds for 45,000. A few windowfuls are enough to paint.
constexpr int kRowsOfferedFirst = 500;

// As thick as the room a BScrollView keeps for it, whatever the style's own.
class ThinScrollBar : public QScrollBar {
public:
    explicit ThinScrollBar(Qt::Orientation orientation) : QScrollBar(orientation) {}

    QSize sizeHint() const override {
        QSize hint = QScrollBar::sizeHint();
        if (orientation() == Qt::Vertical)
            hint.setWidth(static_cast<int>(B_V_SCROLL_BAR_WIDTH));
        else
            hint.setHeight(static_cast<int>(B_H_SCROLL_BAR_HEIGHT));
        return hint;
    }
};

// Paints each row as Qt's own delegate does, counting the rows it paints.
class CountingDelegate : public QStyledItemDelegate {
public:
    CountingDelegate(int& drawn, QObject* parent) : QStyledItemDelegate(parent), m_drawn(drawn) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        ++m_drawn;
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    int& m_drawn;
};

int frameShapeFor(int32 border) {
    switch (border) {
        case B_PLAIN_BORDER:
            return QFrame::Box | QFrame::Plain;
        case B_FANCY_BORDER:
            return QFrame::Panel | QFrame::Sunken;
        default:
            return QFrame::NoFrame;
    }
}

}  // namespace

ScrollFrame::ScrollFrame(QWidget* parent) : QFrame(parent) {}

void ScrollFrame::Apply(const ViewState& state, const ViewState*) {
    m_target = state.target;
    m_horizontal = state.horizontalBar;
    m_vertical = state.verticalBar;
    setFrameStyle(frameShapeFor(state.border));
    // The border reaches in as far as the kit fitted it around the target.
    setLineWidth(state.border == B_FANCY_BORDER ? 2 : 1);
    setMidLineWidth(0);
    m_background.Set(state);
    update();
}

QSize ScrollFrame::BarsBeside(ViewId view) const {
    if (view != m_target) return QSize(0, 0);
    return QSize(m_vertical ? static_cast<int>(B_V_SCROLL_BAR_WIDTH) : 0,
                 m_horizontal ? static_cast<int>(B_H_SCROLL_BAR_HEIGHT) : 0);
}

void ScrollFrame::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        m_background.Paint(painter, rect());
    }
    QFrame::paintEvent(event);
}

ListWidget::ListWidget(ViewId id, QWidget* parent, InputSink& input)
    : QListView(parent), m_id(id), m_input(input) {
    m_model = new RowListModel(palette().color(QPalette::Disabled, QPalette::Text), this);
    setModel(m_model);
    setItemDelegate(new CountingDelegate(m_rowsDrawn, this));
    // Room for a row's two marks at their own size, never squeezed into one.
    setIconSize(QSize(2 * rowMarkSide(), rowMarkSide()));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One row height for all rows keeps layout and scrolling cheap with 40,000 of them.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBar(new ThinScrollBar(Qt::Vertical));
    setHorizontalScrollBar(new ThinScrollBar(Qt::Horizontal));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selection, not the current row: Qt makes a row current without
    // selecting it when the list takes the focus, which is no user's choice.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) { UserSelected(selected); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { UserInvoked(index); });
}

const ScrollFrame* ListWidget::EnclosingScrollView() const {
    return dynamic_cast<const ScrollFrame*>(parentWidget());
}

QRect ListWidget::GeometryFor(const ViewState& state) const {
    QRect geometry = ViewWidget::GeometryFor(state);
    if (const ScrollFrame* scroll = EnclosingScrollView())
        geometry.setSize(geometry.size() + scroll->BarsBeside(m_id));
    return geometry;
}

void ListWidget::Apply(const ViewState& state, const ViewState* previous) {
    if (previous == nullptr) {
        QSize bars = EnclosingScrollView() != nullptr ? EnclosingScrollView()->BarsBeside(m_id)
                                                      : QSize(0, 0);
        setHorizontalScrollBarPolicy(bars.height() > 0 ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(bars.width() > 0 ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
    }
    // The same rows pointer means the same rows: only the selection or the scrolling moved.
    bool newRows = state.rows != m_model->Rows();
    if (newRows) m_model->SetRows(state.rows, kRowsOfferedFirst);
    if (newRows || previous == nullptr || previous->selection != state.selection)
        ShowSelection(state.selection);
    bool scrolled = previous == nullptr ? state.scrollSerial != 0
                                        : previous->scrollSerial != state.scrollSerial;
    if (scrolled) ScrollToRow(state.selection);
    setEnabled(state.enabled);
    m_background.Set(state);
    viewport()->update();
}

void ListWidget::ShowSelection(int32 row) {
    if (row >= 0 && row < m_model->AllRows()) {
        OfferRow(row);
        selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clear();
    }
}

void ListWidget::ScrollToRow(int32 row) {
    if (row < 0 || row >= m_model->AllRows()) return;
    OfferRow(row);
    scrollTo(m_model->index(row), QAbstractItemView::EnsureVisible);
}

void ListWidget::OfferRow(int32 row) {
    if (row >= m_model->rowCount()) m_model->OfferAll();
}

void ListWidget::keyboardSearch(const QString& search) {
    m_model->OfferAll();
    QListView::keyboardSearch(search);
}

QModelIndex ListWidget::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    m_model->OfferAll();
    return QListView::moveCursor(action, modifiers);
}

// How far the rows not yet offered reach on the vertical scroll bar.
int ListWidget::WaitingReach() const {
    int waiting = m_model->AllRows() - m_model->rowCount();
    if (waiting <= 0 || m_model->rowCount() == 0) return 0;
    if (verticalScrollMode() != QAbstractItemView::ScrollPerPixel) return waiting;
    return waiting * (visualRect(m_model->index(0)).height() + spacing());
}

void ListWidget::updateGeometries() {
    QListView::updateGeometries();
    QScrollBar* bar = verticalScrollBar();
    bar->setMaximum(bar->maximum() + WaitingReach());
}

// A scroll bar dragged past the rows offered, before the rest came, brings them at once.
void ListWidget::scrollContentsBy(int dx, int dy) {
    QScrollBar* bar = verticalScrollBar();
    int reach = WaitingReach();
    if (reach > 0 && bar->value() > bar->maximum() - reach) m_model->OfferAll();
    QListView::scrollContentsBy(dx, dy);
}

void ListWidget::UserSelected(const QItemSelection& selected) {
    if (m_input.IsApplying()) return;
    if (selected.isEmpty()) {
        KeepSelection();
        return;
    }
    BMessage message = InputSink::About(input::kSelectRow, m_id);
    message.AddInt32("index", selected.indexes().first().row());
    m_input.Post(message);
}

void ListWidget::UserInvoked(const QModelIndex& index) {
    if (m_input.IsApplying() || !index.isValid()) return;
    BMessage message = InputSink::About(input::kInvokeRow, m_id);
    message.AddInt32("index", index.row());
    m_input.Post(message);
}

// A single selection list keeps its row: a control-click would otherwise clear it.
void ListWidget::KeepSelection() {
    if (selectionModel()->hasSelection()) return;
    QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    InputSink::Applying applying(m_input);
    selectionModel()->select(current, QItemSelectionModel::Select);
}

// Qt makes the first row current when the list takes the focus; a list
// without a selection shows no row marked.
void ListWidget::focusInEvent(QFocusEvent* event) {
    bool hadCurrent = currentIndex().isValid();
    QListView::focusInEvent(event);
    if (hadCurrent || selectionModel()->hasSelection()) return;
    InputSink::Applying applying(m_input);
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void ListWidget::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        UserInvoked(currentIndex());
        event->accept();
        return;
    }
    bool control = event->modifiers() == Qt::ControlModifier;
    if (control && (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp)) {
        JumpByLetter(event->key() == Qt::Key_PageDown ? LetterJump::Next : LetterJump::Previous);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

// Ctrl+Page Down and Ctrl+Page Up, the gamepad's shoulder buttons.
void ListWidget::JumpByLetter(LetterJump jump) {
    if (m_model->Rows() == nullptr) return;
    int32 row = selectionModel()->hasSelection() ? currentIndex().row() : -1;
    int32 target = letterJumpRow(*m_model->Rows(), row, jump);
    if (target < 0 || target == row) return;
    OfferRow(target);
    QModelIndex index = m_model->index(target);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index, QAbstractItemView::EnsureVisible);
}

void ListWidget::contextMenuEvent(QContextMenuEvent* event) {
    QModelIndex index =
        event->reason() == QContextMenuEvent::Keyboard ? currentIndex() : indexAt(event->pos());
    if (!index.isValid()) return;
    QPoint where = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard)
        where = viewport()->mapToGlobal(visualRect(index).bottomLeft());
    BMessage message = InputSink::About(input::kRowMenu, m_id);
    message.AddInt32("index", index.row());
    message.AddFloat("x", static_cast<float>(where.x()));
    message.AddFloat("y", static_cast<float>(where.y()));
    m_input.Post(message);
    event->accept();
}

void ListWidget::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(viewport());
        m_background.Paint(painter, viewport()->rect());
    }
    // After new rows Qt lays them out on a timer of its own; a frame painted
    // before it fired would show the list empty.
    executeDelayedItemsLayout();
    m_rowsDrawn = 0;
    QListView::paintEvent(event);
    ++m_painted.frames;
    // A frame of part of the list may rightly draw none.
    if (m_rowsDrawn == 0 && event->rect().contains(viewport()->rect())) ++m_painted.withoutRows;
    if (m_model->OffersAll() || m_offerPosted) return;
    // Once this paint is on the screen.
    m_offerPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_offerPosted = false;
            m_model->OfferAll();
        },
        Qt::QueuedConnection);
}

}  // namespace jv::qt
