// SPDX-License-Identifier: MIT
// The rows of a list view for Qt: read in place from the shared rows the
// window reported, so a list of 40,000 games costs no copy and no widget per row.
#pragma once

#include <ViewState.h>

#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <climits>
#include <memory>

namespace jv::qt {

// The side of one row mark: a line of text's height. A row's icon holds up
// to two marks side by side.
int rowMarkSide();

class RowListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // Whether the row is enabled, for whoever needs more than its colour.
    static constexpr int kEnabledRole = Qt::UserRole + 1;

    explicit RowListModel(QColor disabledText, QObject* parent = nullptr);
    ~RowListModel() override;

    // The rows, of which only the first `offered` are offered to the view
    // until OfferAll: the view lays out every row it is offered before it
    // first paints, and tens of thousands take milliseconds.
    void SetRows(std::shared_ptr<const RowSource> rows, int offered = INT_MAX);
    const std::shared_ptr<const RowSource>& Rows() const { return m_rows; }
    int AllRows() const { return m_rows != nullptr ? m_rows->Count() : 0; }
    bool OffersAll() const { return m_offered == AllRows(); }
    // Offers the rest of the rows, as rows inserted at the end.
    void OfferAll();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Disabled rows are only greyed: they stay selectable and can be invoked.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool Offers(const QModelIndex& index) const;

    std::shared_ptr<const RowSource> m_rows;
    int m_offered = 0;  // the rows the view has: the first of m_rows
    QColor m_disabledText;
    QFont m_italicFont;  // the list's own font, but italic
    // The icons of the star, the tag and both, drawn the first time a row shows them.
    mutable QVariant m_marks[4];
};

}  // namespace jv::qt
