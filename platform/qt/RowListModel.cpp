// SPDX-License-Identifier: MIT
#include "RowListModel.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <algorithm>

#include "QtConversions.h"

namespace jv::qt {

RowListModel::RowListModel(QColor disabledText, QObject* parent)
    : QAbstractListModel(parent), m_disabledText(disabledText) {
    m_italicFont.setItalic(true);
}

RowListModel::~RowListModel() = default;

namespace {

// A star as wide as a line of text is high, in the text's own colour.
QIcon starIcon() {
    int side = QFontMetrics(QGuiApplication::font()).height();
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QGuiApplication::palette().color(QPalette::Text));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUtf8("\u2605"));
    return QIcon(pixmap);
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
        case Qt::DecorationRole:
            if (!row.marked) return {};
            if (!m_star.isValid()) m_star = starIcon();
            return m_star;
        default:
            return {};
    }
}

Qt::ItemFlags RowListModel::flags(const QModelIndex& index) const {
    if (!Offers(index)) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace jv::qt
