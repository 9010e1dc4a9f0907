// SPDX-License-Identifier: MIT
// The test window rendered offscreen, kept as a PNG in the build folder, and
// its pixels checked where they show something.
#include <Bitmap.h>

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QListView>
#include <QStyleOptionGroupBox>

#include "QtTestSupport.h"

namespace jv::test {
namespace {

using QtScreenshotTest = QtWindowTest;

int lightness(QColor color) {
    return color.red() + color.green() + color.blue();
}

// The darkest pixel of `area`: text, where a row shows some.
QColor darkestIn(const QImage& image, const QRect& area) {
    QColor darkest(255, 255, 255);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (lightness(image.pixelColor(x, y)) < lightness(darkest))
                darkest = image.pixelColor(x, y);
    return darkest;
}

TEST_F(QtScreenshotTest, TheWindowShowsItsColoursRowsAndBitmap) {
    Show();
    // A solid picture, with the alpha a decoded PNG would not need to have.
    auto bitmap = std::make_shared<BBitmap>(BRect(0, 0, 31, 23));
    for (int32 i = 0; i < bitmap->BitsLength(); i += 4) {
        bitmap->Bits()[i] = 200;
        bitmap->Bits()[i + 1] = 40;
        bitmap->Bits()[i + 2] = 40;
        bitmap->Bits()[i + 3] = 0;
    }
    OnWindowThread([this, bitmap] {
        window->box->SetViewBitmap(bitmap.get(), bitmap->Bounds(), window->box->Bounds());
    });

    QImage picture = TopLevel()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(401, 301));
    QString folder = JV_SCREENSHOT_DIR;
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + "/qt_test_window.png"));

    // The background view's colour where no other view lies.
    EXPECT_EQ(picture.pixelColor(145, 250), QColor(155, 155, 255));
    EXPECT_EQ(picture.pixelColor(395, 295), QColor(155, 155, 255));
    // The first page's colour, below the tabs, inside the tab view at (150, 100).
    EXPECT_EQ(picture.pixelColor(150 + 120, 100 + 150), QColor(155, 255, 155));

    // The box at (150, 10), 151 x 76: the picture fills it between the radio
    // buttons (rows 20-30 and 45-55) and inside its frame.
    const QColor red(200, 40, 40);
    for (QPoint inBox : {QPoint(70, 38), QPoint(10, 65), QPoint(145, 40), QPoint(120, 15)}) {
        SCOPED_TRACE(inBox.x() * 1000 + inBox.y());
        EXPECT_EQ(picture.pixelColor(QPoint(150, 10) + inBox), red);
    }
    // ... and under the label, which is drawn over it.
    auto* box = WidgetOf<QGroupBox>(window->box);
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    ASSERT_FALSE(label.isEmpty());
    label.translate(150, 10);
    QColor text = darkestIn(picture, label);
    EXPECT_LT(lightness(text), lightness(red) - 60) << "no label over the picture";
    int redUnderLabel = 0;
    for (int x = label.left(); x <= label.right(); ++x)
        if (picture.pixelColor(x, label.top()) == red) ++redUnderLabel;
    EXPECT_GT(redUnderLabel, 0) << "the picture stops short of the label";

    // Row 0 is enabled, row 1 disabled: the same kind of text, greyed.
    auto* list = WidgetOf<QListView>(window->list);
    auto rowArea = [&](int row) {
        QRect area = list->visualRect(list->model()->index(row, 0));
        return QRect(list->viewport()->mapTo(TopLevel(), area.topLeft()), area.size());
    };
    QColor base = picture.pixelColor(rowArea(0).topRight() - QPoint(2, -1));
    QColor enabled = darkestIn(picture, rowArea(0));
    QColor disabled = darkestIn(picture, rowArea(1));
    EXPECT_LT(lightness(disabled), lightness(base) - 60) << "the disabled row shows no text";
    EXPECT_LT(lightness(enabled), lightness(disabled) - 120)
        << "enabled " << enabled.name().toStdString() << ", disabled "
        << disabled.name().toStdString();
}

TEST_F(QtScreenshotTest, ALabelOverADarkPictureKeepsALightRim) {
    Show();
    auto bitmap = std::make_shared<BBitmap>(BRect(0, 0, 7, 7));
    for (int32 i = 0; i < bitmap->BitsLength(); i += 4) bitmap->Bits()[i + 3] = 255;
    OnWindowThread([this, bitmap] {
        window->box->SetViewBitmap(bitmap.get(), bitmap->Bounds(), window->box->Bounds());
    });
    QImage picture = TopLevel()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto* box = WidgetOf<QGroupBox>(window->box);
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    ASSERT_FALSE(label.isEmpty());
    label.translate(150, 10);
    int light = 0, black = 0;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x) {
            int shade = lightness(picture.pixelColor(x, y));
            light += shade > 600;
            black += shade == 0;
        }
    EXPECT_GT(light, 20) << "the label's rim does not show over the dark picture";
    EXPECT_GT(black, 20) << "the picture does not show between the letters";
}

}  // namespace
}  // namespace jv::test
