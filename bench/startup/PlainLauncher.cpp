// SPDX-License-Identifier: MIT
// jv-plain-launcher [--naive ROMLIST ROMS]: the start-up benchmark's second
// yardstick, the launcher's window written in plain Qt by hand.
//
// With no arguments it is the window's own floor: the same widgets at the
// same frames and colours as the launcher's (the list in a framed scroll
// view with both bars, "Launch Using" with its two radio buttons, the find
// field and its four boxes, the three tabs: the screen shot and game
// information boxes, the details and the history text on the first, the
// option boxes and fields on the second, the category lists, the two boxes
// and the cabinet's editor on the third; the status line), and no games. With --naive it does the
// job as a plain Qt program would at first go: reads ROMList line by line, lists ROMS/, and puts
// every game into a QStandardItemModel under a QListView, its row greyed when its archive is
// missing; the status line then counts the games.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextStream>
#include <QWidget>
#include <iterator>

namespace {

// The launcher's window content and colours.
const QRect kWindow(100, 80, 701, 521);
const QColor kGameView(155, 155, 255);
const QColor kInfoPage(155, 255, 155);
const QColor kMamePage(155, 245, 155);
const QColor kFiltersPage(155, 235, 155);
constexpr int kBar = 14;

void paint(QWidget* widget, const QColor& colour) {
    widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    widget->setPalette(colours);
}

template <class Widget, class... Arguments>
Widget* placed(QWidget* parent, const QRect& frame, Arguments&&... arguments) {
    auto* widget = new Widget(std::forward<Arguments>(arguments)..., parent);
    widget->setGeometry(frame);
    return widget;
}

// From left, top, right and bottom, as the launcher gives its frames.
QRect frame(int left, int top, int right, int bottom) {
    return {QPoint(left, top), QPoint(right, bottom)};
}

QWidget* infoPage() {
    auto* page = new QWidget;
    paint(page, kInfoPage);
    placed<QGroupBox>(page, frame(3, 3, 227, 259), "Screen Shot");
    auto* info = placed<QGroupBox>(page, frame(3, 264, 277, 345), "Game Information");
    int top = 10;
    for (const char* line : {"ROM Name: ", "Game Name: ", "Game Year: ", "Manufacturer: "}) {
        placed<QLabel>(info, frame(5, top, 269, top + 16), line);
        top += 21;
    }
    // The details beside the screen shot, the history text below them.
    auto* details = placed<QPlainTextEdit>(page, frame(232, 3, 469, 150));
    details->setReadOnly(true);
    details->setFrameShape(QFrame::NoFrame);
    auto* history = placed<QPlainTextEdit>(page, frame(281, 154, 470, 378));
    history->setReadOnly(true);
    history->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Both read on the page's own colour, as the launcher's do.
    for (QPlainTextEdit* text : {details, history}) {
        QPalette colours = text->palette();
        colours.setColor(QPalette::Base, kInfoPage);
        text->setPalette(colours);
    }
    return page;
}

QWidget* mamePage() {
    auto* page = new QWidget;
    paint(page, kMamePage);
    int top = 0;
    auto next = [&top] {
        QRect row = frame(0, top, 466, top + 16);
        top += 26;
        return row;
    };
    placed<QCheckBox>(page, next(), "Tweaked Video ");
    placed<QCheckBox>(page, next(), "Force Resolution");
    for (const char* label : {"X: ", "Y: "}) {
        QRect row = next();
        placed<QLabel>(page, QRect(10, row.top(), 20, row.height()), label);
        auto* field = placed<QLineEdit>(page, frame(30, row.top(), 75, row.bottom()));
        field->setText(label[0] == 'X' ? "800" : "600");
        field->setEnabled(false);
    }
    placed<QCheckBox>(page, next(), "Use Scanlines");
    placed<QCheckBox>(page, next(), "Stretch Screen");
    placed<QCheckBox>(page, next(), "Sound");
    placed<QCheckBox>(page, next(), "Run in a window");
    top += 10;
    placed<QCheckBox>(page, next(), "Use these options for this game only");
    top += 10;
    placed<QCheckBox>(page, next(), "Use a gamepad");
    return page;
}

QWidget* filtersPage() {
    auto* page = new QWidget;
    paint(page, kFiltersPage);
    placed<QLabel>(page, frame(5, 3, 130, 19), "Category file");
    placed<QLabel>(page, frame(145, 3, 466, 19), "Category");
    for (QRect box : {frame(5, 24, 136, 160), frame(145, 24, 466, 160)}) {
        auto* list = placed<QListView>(page, box);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    placed<QCheckBox>(page, frame(5, 170, 466, 184), "Hide computers and consoles");
    placed<QCheckBox>(page, frame(5, 190, 466, 204), "Fits my cabinet");
    auto* cabinet = placed<QGroupBox>(page, frame(5, 212, 466, 362), "My cabinet");
    placed<QLabel>(cabinet, frame(5, 20, 55, 36), "Players:");
    placed<QLineEdit>(cabinet, frame(55, 18, 105, 36))->setText("2");
    placed<QLabel>(cabinet, frame(115, 20, 170, 36), "Buttons:");
    placed<QLineEdit>(cabinet, frame(170, 18, 215, 36))->setText("6");
    int left = 225;
    for (const char* screen : {"Horizontal", "Vertical", "Either"}) {
        placed<QRadioButton>(cabinet, frame(left, 20, left + 80, 36), screen);
        left += 75;
    }
    const char* controls[] = {"8-way stick",   "4-way stick", "2-way stick", "Twin sticks",
                              "Analog stick",  "Trackball",   "Dial",        "Paddle",
                              "Lightgun",      "Pedal",       "Keyboard",    "Mahjong panel",
                              "Gambling panel"};
    for (size_t i = 0; i < std::size(controls); ++i) {
        int column = static_cast<int>(i % 3) * 150, row = static_cast<int>(i / 3) * 18;
        placed<QCheckBox>(cabinet, frame(5 + column, 46 + row, 150 + column, 60 + row),
                          controls[i]);
    }
    return page;
}

// The naive job: ROMList's records and ROMS/'s archives into a model of
// rows, greyed when missing. The number of games, or -1 when ROMList cannot
// be read.
int fillNaively(QStandardItemModel& model, const QString& romList, const QString& roms,
                const QColor& greyed) {
    QFile file(romList);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    QTextStream in(&file);
    int count = in.readLine().toInt();
    QSet<QString> present;
    for (const QString& archive : QDir(roms).entryList(QStringList{"*.zip"}, QDir::Files))
        present.insert(archive.chopped(4));
    for (int i = 0; i < count && !in.atEnd(); ++i) {
        QString name = in.readLine();
        QString title = in.readLine();
        for (int skipped = 0; skipped < 4; ++skipped) in.readLine();
        auto* row = new QStandardItem(title);
        row->setEditable(false);
        if (!present.contains(name)) row->setForeground(greyed);
        model.appendRow(row);
    }
    return model.rowCount();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    bool naive = arguments.size() == 3 && arguments[0] == "--naive";
    if (!arguments.isEmpty() && !naive) {
        qWarning("usage: jv-plain-launcher [--naive ROMLIST ROMS]");
        return 2;
    }

    QWidget window;
    window.setWindowTitle("Plain Launcher");
    paint(&window, kGameView);
    window.setFixedSize(kWindow.size());
    window.setGeometry(kWindow);

    // The list, framed, with both scroll bars inside the frame.
    auto* scroll = placed<QFrame>(&window, frame(9, 9, 201 + kBar, 481 + kBar));
    scroll->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* list = placed<QListView>(scroll, QRect(1, 1, 191 + kBar, 471 + kBar));
    list->setFrameShape(QFrame::NoFrame);
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* model = new QStandardItemModel(&window);

    auto* launch = placed<QGroupBox>(&window, frame(220, 10, 370, 85), "Launch Using");
    placed<QRadioButton>(launch, frame(5, 20, 140, 30), "MAME")->setChecked(true);
    placed<QRadioButton>(launch, frame(5, 45, 140, 55), "xMAME");

    auto* band = placed<QWidget>(&window, frame(380, 10, 692, 85));
    placed<QLineEdit>(band, frame(0, 0, 312, 20))->setPlaceholderText("Find");
    placed<QCheckBox>(band, frame(0, 24, 150, 40), "Available only");
    placed<QCheckBox>(band, frame(160, 24, 312, 40), "Favourites only");
    placed<QCheckBox>(band, frame(0, 42, 312, 58), "Hide clones");
    placed<QCheckBox>(band, frame(0, 59, 312, 75), "Hide mechanical, BIOS and not working");

    auto* tabs = placed<QTabWidget>(&window, frame(220, 100, 692, 512));
    tabs->addTab(infoPage(), "Game Info");
    tabs->addTab(mamePage(), "Mame Config");
    tabs->addTab(filtersPage(), "Filters");

    int games = 0;
    if (naive) {
        games = fillNaively(*model, arguments[1], arguments[2],
                            list->palette().color(QPalette::Disabled, QPalette::Text));
        if (games < 0) {
            qWarning("jv-plain-launcher: cannot read %s", qPrintable(arguments[1]));
            return 1;
        }
    }
    list->setModel(model);
    placed<QLabel>(&window, frame(10, 499, 214, 515),
                   QString("%1 Total ROMS Supported").arg(games));
    window.show();
    return application.exec();
}
