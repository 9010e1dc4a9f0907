// SPDX-License-Identifier: MIT
// The test window on the Qt display: each view as a real widget at its
// frame, showing the state its window reported.
#include <ListWidgets.h>
#include <QtConversions.h>
#include <RowListModel.h>

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "QtTestSupport.h"

namespace jv::test {
namespace {

using QtWidgetsTest = QtWindowTest;

TEST(QtConversionsTest, AnyFrameBecomesARectangleWithinQtsBoundsWithoutOverflow) {
    constexpr int kFar = 16777215;
    struct Case {
        const char* what;
        BRect frame;
        QRect expected;
    } cases[] = {
        {"the window", BRect(100, 80, 800, 600), QRect(100, 80, 701, 521)},
        {"half pixels round", BRect(0.4f, 0.6f, 9.5f, 9.4f), QRect(0, 1, 11, 9)},
        {"past int at the left", BRect(2147483000.0f, 0, 2147483700.0f, 520),
         QRect(kFar, 0, 1, 521)},
        {"past int, negative", BRect(-2147483000.0f, -3e38f, -2147482300.0f, 520),
         QRect(-kFar, -kFar, 1, kFar)},
        {"1e30 on the right", BRect(0, 0, 1e30f, 520), QRect(0, 0, kFar, 521)},
        {"empty", BRect(0, 0, -1, -1), QRect(0, 0, 0, 0)},
        {"inverted far", BRect(1e30f, 1e30f, -1e30f, -1e30f), QRect(kFar, kFar, 0, 0)},
        {"not a number", BRect(NAN, 10, 20, NAN), QRect(0, 10, 21, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(qt::toQRect(c.frame), c.expected);
    }
    EXPECT_EQ(qt::toBRect(QRect(0, 0, 1024, 768)), BRect(0, 0, 1023, 767));
}

// Where `widget` stands in `ancestor`'s coordinates.
QRect geometryIn(const QWidget* widget, const QWidget* ancestor) {
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

TEST_F(QtWidgetsTest, EveryViewStandsAtItsFrameInItsParent) {
    Show();
    ASSERT_NE(TopLevel(), nullptr);
    // The window's content area: (100, 80, 500, 380) on screen.
    EXPECT_EQ(TopLevel()->geometry(), QRect(100, 80, 401, 301));

    QWidget* tabs = WidgetOf(window->tabs);
    QTabBar* bar = tabs->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    // The pages stand at their frames in the pane under the tabs.
    QWidget* pane = WidgetOf(window->pageOne)->parentWidget();
    EXPECT_EQ(geometryIn(pane, tabs).top(), bar->height());

    struct Case {
        const char* name;
        BView* view;
        QWidget* parent;
        QRect expected;
    };
    const Case cases[] = {
        {"background", window->background, TopLevel(), QRect(0, 0, 401, 301)},
        // Fitted by the kit around the list: a 1-pixel border and two 14-pixel bars.
        {"scroll", window->scroll, WidgetOf(window->background), QRect(9, 9, 127, 207)},
        {"box", window->box, WidgetOf(window->background), QRect(150, 10, 151, 76)},
        {"radio a", window->radioA, WidgetOf(window->box), QRect(5, 20, 136, 11)},
        {"radio b", window->radioB, WidgetOf(window->box), QRect(5, 45, 136, 11)},
        {"tabs", window->tabs, WidgetOf(window->background), QRect(150, 100, 241, 191)},
        {"page one", window->pageOne, pane, QRect(0, 0, 241, 191)},
        {"page two", window->pageTwo, pane, QRect(0, 0, 241, 191)},
        {"check", window->check, WidgetOf(window->pageTwo), QRect(0, 0, 201, 17)},
        {"field", window->field, WidgetOf(window->pageTwo), QRect(10, 26, 66, 17)},
        {"status", window->status, TopLevel(), QRect(10, 220, 131, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* widget = WidgetOf(c.view);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), c.parent);
        EXPECT_EQ(widget->geometry(), c.expected);
    }

    // The list's viewport is the list's frame, (1, 1, 111, 191) in the scroll
    // view; its scroll bars take the room beside it.
    auto* list = WidgetOf<QListView>(window->list);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(), WidgetOf(window->scroll));
    EXPECT_EQ(geometryIn(list->viewport(), WidgetOf(window->scroll)), QRect(1, 1, 111, 191));
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_TRUE(list->horizontalScrollBar()->isVisible());
}

TEST_F(QtWidgetsTest, EachWidgetShowsItsViewsState) {
    Show();
    EXPECT_EQ(WidgetOf<QLabel>(window->status)->text(), "Hi There");
    EXPECT_EQ(WidgetOf<QGroupBox>(window->box)->title(), "Launch Using");
    EXPECT_EQ(WidgetOf<QRadioButton>(window->radioA)->text(), "Alpha");
    EXPECT_EQ(WidgetOf<QRadioButton>(window->radioB)->text(), "Beta");
    EXPECT_FALSE(WidgetOf<QRadioButton>(window->radioA)->isChecked());
    EXPECT_EQ(WidgetOf<QCheckBox>(window->check)->text(), "Sound");
    EXPECT_FALSE(WidgetOf<QCheckBox>(window->check)->isChecked());

    QWidget* field = WidgetOf(window->field);
    auto* label = field->findChild<QLabel*>();
    auto* edit = field->findChild<QLineEdit*>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(label->text(), "X: ");
    EXPECT_EQ(edit->text(), "800");
    // The label takes its natural width, the edit the rest.
    EXPECT_EQ(label->geometry(), QRect(0, 0, label->sizeHint().width(), field->height()));
    EXPECT_EQ(edit->geometry(),
              QRect(label->width(), 0, field->width() - label->width(), field->height()));

    QTabBar* bar = WidgetOf(window->tabs)->findChild<QTabBar*>();
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(0), "One");
    EXPECT_EQ(bar->tabText(1), "Two");
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_TRUE(WidgetOf(window->pageOne)->isVisible());
    EXPECT_FALSE(WidgetOf(window->pageTwo)->isVisible());

    auto* list = WidgetOf<QListView>(window->list);
    QAbstractItemModel* rows = list->model();
    ASSERT_EQ(rows->rowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        QModelIndex index = rows->index(row, 0);
        EXPECT_EQ(index.data().toString(), QString("Row %1").arg(row));
        // The test window disables the odd rows; they stay selectable.
        EXPECT_EQ(index.data(qt::RowListModel::kEnabledRole).toBool(), row % 2 == 0);
        EXPECT_TRUE(index.flags() & Qt::ItemIsSelectable);
    }
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(list->selectionModel()->hasSelection());
    EXPECT_EQ(TopLevel()->windowTitle(), "Test Window");
}

TEST_F(QtWidgetsTest, AChangeMadeOnTheWindowsThreadShowsWithoutComingBackAsInput) {
    Show();
    auto* list = WidgetOf<QListView>(window->list);
    int resets = 0;
    QObject::connect(list->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });

    OnWindowThread([this] {
        window->status->SetText("Changed");
        window->box->SetLabel("Other");
        window->check->SetValue(B_CONTROL_ON);
        window->radioB->SetValue(B_CONTROL_ON);
        window->field->SetText("640");
        window->field->SetEnabled(false);
        window->tabs->Select(1);
        window->list->Select(4);
    });
    EXPECT_EQ(WidgetOf<QLabel>(window->status)->text(), "Changed");
    EXPECT_EQ(WidgetOf<QGroupBox>(window->box)->title(), "Other");
    EXPECT_TRUE(WidgetOf<QCheckBox>(window->check)->isChecked());
    EXPECT_TRUE(WidgetOf<QRadioButton>(window->radioB)->isChecked());
    EXPECT_FALSE(WidgetOf<QRadioButton>(window->radioA)->isChecked());
    auto* edit = WidgetOf(window->field)->findChild<QLineEdit*>();
    EXPECT_EQ(edit->text(), "640");
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(WidgetOf(window->tabs)->findChild<QTabBar*>()->currentIndex(), 1);
    EXPECT_FALSE(WidgetOf(window->pageOne)->isVisible());
    EXPECT_TRUE(WidgetOf(window->pageTwo)->isVisible());
    EXPECT_EQ(list->currentIndex().row(), 4);
    EXPECT_TRUE(list->selectionModel()->isSelected(list->model()->index(4, 0)));
    // A new selection alone keeps the rows the list already shows.
    EXPECT_EQ(resets, 0);

    // Nothing of this came back as the user's doing.
    EXPECT_TRUE(window->Inputs().empty());
    EXPECT_EQ(window->Received(), std::vector<uint32>{kRowSelected});

    OnWindowThread([this] { window->list->AddItem(new BStringItem("Row 5")); });
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(list->model()->rowCount(), 6);
    EXPECT_EQ(list->model()->index(5, 0).data().toString(), "Row 5");
    EXPECT_EQ(list->currentIndex().row(), 4);
}

TEST_F(QtWidgetsTest, AnItalicRowIsDrawnInItalicsWithItsToolTip) {
    Show();
    auto* list = WidgetOf<QListView>(window->list);
    OnWindowThread([this] {
        window->list->ItemAt(2)->SetItalic(true);
        window->list->ItemAt(2)->SetToolTip("romset row2 is bad");
    });
    for (int row : {0, 1, 2}) {
        SCOPED_TRACE(row);
        QModelIndex index = list->model()->index(row, 0);
        QVariant font = index.data(Qt::FontRole);
        QVariant tip = index.data(Qt::ToolTipRole);
        if (row == 2) {
            ASSERT_TRUE(font.isValid());
            EXPECT_TRUE(font.value<QFont>().italic());
            EXPECT_EQ(tip.toString(), "romset row2 is bad");
        } else {
            // The list's own font, and no tip at all.
            EXPECT_FALSE(font.isValid());
            EXPECT_FALSE(tip.isValid());
        }
    }
}

TEST_F(QtWidgetsTest, AViewAddedToAShownWindowGetsItsWidget) {
    Show();
    BStringView* added = nullptr;
    OnWindowThread([&] {
        added = new BStringView(BRect(10, 5, 60, 20), "added", "New");
        window->box->AddChild(added);
    });
    auto* label = WidgetOf<QLabel>(added);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), WidgetOf(window->box));
    EXPECT_EQ(label->geometry(), QRect(10, 5, 51, 16));
    EXPECT_EQ(label->text(), "New");
    EXPECT_TRUE(label->isVisible());
}

// The window carries the launcher's own icon, drawn from its picture at the
// sizes a desktop asks for: the red knob of the stick, the vault door around it.
TEST_F(QtWidgetsTest, TheWindowShowsTheLaunchersIconAtEverySize) {
    Show();
    QIcon icon = TopLevel()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    struct Spot {
        const char* name;
        double x, y;  // in the 128-unit picture
        QColor color;
    };
    const Spot spots[] = {
        {"knob", 64, 42, QColor(0xe8, 0x38, 0x3d)},
        {"door", 42, 60, QColor(0x9b, 0xff, 0x9b)},
        {"frame", 12, 64, QColor(0x9b, 0x9b, 0xff)},
    };
    for (int side : {16, 32, 48, 128}) {
        QImage picture = icon.pixmap(side, side).toImage();
        ASSERT_EQ(picture.size(), QSize(side, side)) << side;
        for (const Spot& spot : spots) {
            SCOPED_TRACE(std::string(spot.name) + " at " + std::to_string(side));
            QColor seen = picture.pixelColor(int(spot.x * side / 128), int(spot.y * side / 128));
            EXPECT_LE(std::abs(seen.red() - spot.color.red()), 24);
            EXPECT_LE(std::abs(seen.green() - spot.color.green()), 24);
            EXPECT_LE(std::abs(seen.blue() - spot.color.blue()), 24);
        }
    }
}

// A selection scrolled into view before the window shows, or afterwards, is
// in sight, a row far beyond those the list lays out first too.
TEST_F(QtWidgetsTest, TheSelectionScrolledToIsInSight) {
    auto* shown = new InputRecordingWindow(BRect(100, 80, 500, 380), 2000);
    shown->list->Select(1900);
    shown->list->ScrollToSelection();
    Show(shown);
    auto* list = WidgetOf<QListView>(window->list);
    auto inSight = [list](int row) {
        return list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0)));
    };
    EXPECT_TRUE(inSight(1900));
    EXPECT_FALSE(inSight(0));
    OnWindowThread([this] {
        window->list->Select(3);
        window->list->ScrollToSelection();
    });
    EXPECT_TRUE(inSight(3));
    EXPECT_FALSE(inSight(1900));
}

// New rows take the old ones' place in one step: a frame painted as soon as
// they arrive, before Qt's own layout of them is due, draws the new rows
// rather than an empty list.
TEST_F(QtWidgetsTest, AFramePaintedAsNewRowsArriveDrawsThem) {
    Show();
    auto* list = dynamic_cast<qt::ListWidget*>(WidgetOf(window->list));
    ASSERT_NE(list, nullptr);
    std::optional<ViewState> shown = testDisplay().Shown(window, window->list);
    ASSERT_TRUE(shown.has_value());
    for (const char* text : {"Astro Bonanza", "Gem Cave Panic"}) {
        SCOPED_TRACE(text);
        ViewState next = *shown;
        ListRow row;
        row.text = text;
        next.rows = std::make_shared<ListRowSource>(ListRows{row, row});
        qt::ListWidget::PaintedFrames before = list->Painted();
        list->Apply(next, &*shown);
        list->viewport()->repaint();
        qt::ListWidget::PaintedFrames after = list->Painted();
        EXPECT_EQ(list->model()->rowCount(), 2);
        EXPECT_GT(after.frames, before.frames);
        EXPECT_EQ(after.withoutRows, before.withoutRows);
        shown = next;
    }
}

TEST_F(QtWidgetsTest, AClosedWindowTakesItsWidgetsAlong) {
    Show();
    QPointer<QWidget> topLevel = TopLevel();
    QPointer<QWidget> list = WidgetOf(window->list);
    ASSERT_TRUE(topLevel->isVisible());
    Close();
    EXPECT_TRUE(topLevel.isNull());
    EXPECT_TRUE(list.isNull());
}

}  // namespace
}  // namespace jv::test

namespace jv::test {
namespace {

// Rows with each combination of the star and the tag.
class MarkedRows final : public RowSource {
public:
    int32 Count() const override { return 4; }
    RowView Row(int32 index) const override {
        RowView row;
        row.text = "Row";
        row.marked = (index & 1) != 0;
        row.tagged = (index & 2) != 0;
        return row;
    }
};

TEST(RowMarksTest, TheTagIsDrawnApartFromTheStarAndBesideItWhenARowHasBoth) {
    qt::RowListModel model(Qt::gray);
    model.SetRows(std::make_shared<MarkedRows>());
    auto icon = [&](int row) { return model.index(row, 0).data(Qt::DecorationRole); };
    EXPECT_FALSE(icon(0).isValid());
    const int side = qt::rowMarkSide();
    auto image = [&](int row, int width) {
        QIcon shown = icon(row).value<QIcon>();
        EXPECT_EQ(shown.availableSizes(), QList<QSize>{QSize(width, side)});
        return shown.pixmap(QSize(width, side)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    QImage star = image(1, side);
    QImage tag = image(2, side);
    QImage both = image(3, 2 * side);
    EXPECT_NE(star, tag);
    // A blank mark would pass the comparisons below as well.
    QImage blank(tag.size(), tag.format());
    blank.fill(Qt::transparent);
    EXPECT_NE(tag, blank);
    EXPECT_EQ(both.copy(0, 0, side, side), star);
    EXPECT_EQ(both.copy(side, 0, side, side), tag);
}

}  // namespace
}  // namespace jv::test
