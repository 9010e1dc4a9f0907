// SPDX-License-Identifier: MIT
#include "RowListModel.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <algorithm>

#include "QtConversions.h"

namespace jv::qt {

RowListModel::RowListModel(QColor disabledText, QObject* parent)
    : QAbstractListModel(parent), m_disabledText(disabledText) {
    m_italicFont.setItalic(true);
}

RowListModel::~RowListModel() = default;

int rowMarkSide() {
    return QFontMetrics(QGuiApplication::font()).height();
}

namespace {

// A star as wide as a line of text is high, in the text's own colour.
QPixmap starPixmap(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QGuiApplication::palette().color(QPalette::Text));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUtf8("\u2605"));
    return pixmap;
}

// Two sliders, each a line with its knob, in an orange: a shape and a
// colour that no star has, so that a tagged row reads apart, and that shows
// on the selection's highlight as well as on the list's white.
QPixmap slidersPixmap(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour(214, 110, 0);
    const double margin = side / 6.0;
    const double knob = side / 4.0;
    const double rows[] = {side / 3.0, side * 2 / 3.0};
    const double knobs[] = {side * 0.35, side * 0.65};
    for (int i = 0; i < 2; ++i) {
        painter.setPen(QPen(colour, std::max(1.0, side / 10.0)));
        painter.drawLine(QPointF(margin, rows[i]), QPointF(side - margin, rows[i]));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(knobs[i], rows[i]), knob / 2, knob / 2);
    }
    return pixmap;
}

// The row's marks side by side, the star first; a row with one mark has a
// square icon, so that it takes no more room than the star alone always did.
QIcon marksIcon(bool star, bool sliders) {
    int side = rowMarkSide();
    QPixmap pixmap(side * ((star ? 1 : 0) + (sliders ? 1 : 0)), side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    int left = 0;
    if (star) {
        painter.drawPixmap(left, 0, starPixmap(side));
        left += side;
    }
    if (sliders) painter.drawPixmap(left, 0, slidersPixmap(side));
    painter.end();
    QIcon icon(pixmap);
    // Qt tints a selected row's icon towards the highlight, which would turn
    // the tag's orange into the highlight's own blue-grey: it stays as drawn.
    if (sliders) icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

}  // namespace

void RowListModel::SetRows(std::shared_ptr<const RowSource> rows, int offered) {
    beginResetModel();
    m_rows = std::move(rows);
    m_offered = std::clamp(offered, 0, AllRows());
    endResetModel();
}

void RowListModel::OfferAll() {
    if (OffersAll()) return;
    beginInsertRows(QModelIndex(), m_offered, AllRows() - 1);
    m_offered = AllRows();
    endInsertRows();
}

int RowListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return m_offered;
}

bool RowListModel::Offers(const QModelIndex& index) const {
    return index.isValid() && index.row() >= 0 && index.row() < rowCount();
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (!Offers(index)) return {};
    const RowView row = m_rows->Row(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return toQString(row.text);
        case Qt::ForegroundRole:
            if (!row.enabled) return QBrush(m_disabledText);
            return {};
        case Qt::FontRole:
            if (row.italic) return m_italicFont;
            return {};
        case Qt::ToolTipRole:
            if (!row.toolTip.empty()) return toQString(row.toolTip);
            return {};
        case kEnabledRole:
            return row.enabled;
        case Qt::DecorationRole: {
            if (!row.marked && !row.tagged) return {};
            QVariant& icon = m_marks[(row.marked ? 1 : 0) + (row.tagged ? 2 : 0)];
            if (!icon.isValid()) icon = marksIcon(row.marked, row.tagged);
            return icon;
        }
        default:
            return {};
    }
}

Qt::ItemFlags RowListModel::flags(const QModelIndex& index) const {
    if (!Offers(index)) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace jv::qt
