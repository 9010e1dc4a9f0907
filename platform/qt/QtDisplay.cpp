// SPDX-License-Identifier: MIT
#include "QtDisplay.h"

#include <Application.h>
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <future>
#include <system_error>
#include <thread>

#include "AlertDialog.h"
#include "DisplayCheck.h"
#include "Gamepad.h"
#include "QtConversions.h"
#include "QtHandOver.h"
#include "WindowWidgets.h"

// The icon's resource is linked in from a static library only when named.
static void initIconResource() {
    Q_INIT_RESOURCE(JoyvaultIcon);
}

namespace jv {
namespace {

QtMessageHandler previousHandler = nullptr;

void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    bool platform = context.category != nullptr && std::strncmp(context.category, "qt.qpa", 6) == 0;
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "joyvault: no display to open: Qt could not start its platform\n");
        std::_Exit(1);
    }
    // What Qt says about its platform before it gives up is said once, above.
    if (platform && type != QtDebugMsg && type != QtInfoMsg) return;
    if (previousHandler != nullptr)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Calls `painted` once, queued behind the first paint of the widget it watches.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* watched, std::function<void()> painted)
        : QObject(watched), m_painted(std::move(painted)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_painted) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::move(m_painted));
            m_painted = nullptr;
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_painted;
};

}  // namespace

std::unique_ptr<QtDisplay> QtDisplay::create(int& argc, char** argv, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error != nullptr) *error = why;
        return std::unique_ptr<QtDisplay>();
    };
    if (QCoreApplication* running = QCoreApplication::instance()) {
        if (qobject_cast<QApplication*>(running) == nullptr)
            return fail("a Qt application without widgets is already running");
        return std::unique_ptr<QtDisplay>(new QtDisplay(nullptr));
    }
    std::vector<std::string> arguments(argv, argv + argc);
    qt::DisplayChoice choice = qt::chooseDisplay(arguments, qt::processEnvironment());
    if (choice.platform.empty()) return fail(choice.problem);
    // Qt then starts the very platform that was found to work, not another of a list.
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.platform));
    // The check above only knocks at a local X server's door; should Qt still
    // fail to start there (refused by the server, say), it ends the process
    // with one line of ours instead of an abort.
    previousHandler = qInstallMessageHandler(&startupMessage);
    // Qt's fonts come from fontconfig, whose start (reading the system's font
    // configuration) takes some eight milliseconds: it runs while Qt starts.
    std::thread fontconfigStart;
    try {
        fontconfigStart = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // Qt starts fontconfig itself when it first needs a font.
    }
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    return std::unique_ptr<QtDisplay>(
        new QtDisplay(std::move(application), std::move(fontconfigStart)));
}

QtDisplay::QtDisplay(std::unique_ptr<QApplication> application, std::thread fontconfigStart)
    : m_ownedApplication(std::move(application)),
      m_fontconfigStart(std::move(fontconfigStart)),
      m_context(std::make_unique<qt::CallReceiver>()) {
    // Windows come and go with their BWindows, never by Qt's own rule.
    qApp->setQuitOnLastWindowClosed(false);
    // What follows is the launcher's own, not for a Qt application it joins.
    if (!m_ownedApplication) return;
    // Its icon on every window, drawn only when one shows, at the sizes the
    // desktop asks for; on Wayland, the desktop entry the windows belong to.
    initIconResource();
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/joyvault/joyvault.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("joyvault"));
    // Qt reads the system's fonts the first time a widget measures a text,
    // some ten milliseconds; a thread of its own does it meanwhile, while the
    // launcher reads its catalogue. Qt's font database is safe in any thread.
    // It waits for fontconfig's start first, so that the two never both start it.
    try {
        m_fontWarmUp = std::thread([this] {
            if (m_fontconfigStart.joinable()) m_fontconfigStart.join();
            QFontDatabase::families();
            QFontMetrics(QGuiApplication::font()).height();
        });
    } catch (const std::system_error&) {
        // The first text measured then loads the fonts, as it would anyway.
    }
}

QtDisplay::~QtDisplay() {
    m_gamepad.reset();
    // Before the application they read from goes; the warm-up, when it ran,
    // has waited for fontconfig's start.
    if (m_fontWarmUp.joinable()) m_fontWarmUp.join();
    if (m_fontconfigStart.joinable()) m_fontconfigStart.join();
    if (&display() == this) setDisplay(nullptr);
    std::vector<qt::AlertDialog*> alerts = m_openAlerts;
    for (qt::AlertDialog* alert : alerts) {
        alert->done(alert->DefaultAnswer());
        delete alert;
    }
    std::vector<QMenu*> menus = m_openMenus;
    for (QMenu* menu : menus) {
        menu->close();
        delete menu;
    }
    {
        // An alert still waiting to open answers its caller with its default.
        std::lock_guard guard(m_mutex);
        m_changes.clear();
    }
    m_windows.clear();
    m_context.reset();
}

bool QtDisplay::OnQtThread() const {
    return QThread::currentThread() == m_context->thread();
}

void QtDisplay::Apply(std::function<void()> change) {
    bool post = false;
    {
        std::lock_guard guard(m_mutex);
        m_changes.push_back(std::move(change));
        if (!m_drainPosted) m_drainPosted = post = true;
    }
    if (OnQtThread()) {
        Drain();
        return;
    }
    if (post) qt::postToQtThread(m_context.get(), [this] { Drain(); });
}

void QtDisplay::Drain() {
    // One at a time, so that a change handed over meanwhile keeps its place.
    for (;;) {
        std::function<void()> change;
        {
            std::lock_guard guard(m_mutex);
            if (m_changes.empty()) {
                m_drainPosted = false;
                return;
            }
            change = std::move(m_changes.front());
            m_changes.pop_front();
        }
        change();
    }
}

void QtDisplay::ApplyPending() {
    Drain();
}

bool QtDisplay::HasPending() const {
    std::lock_guard guard(m_mutex);
    return !m_changes.empty();
}

qt::ShownWindow* QtDisplay::Find(WindowId window) const {
    auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second.get();
}

void QtDisplay::WindowShown(const WindowState& window, std::vector<ViewState> tree,
                            BMessenger input) {
    Apply([this, window, tree = std::move(tree), input = std::move(input)] {
        auto shown = std::make_unique<qt::ShownWindow>(window, input);
        shown->AddViews(tree);
        shown->Show();
        if (!m_painted) WatchFirstPaint(shown->TopLevel());
        m_windows[window.id] = std::move(shown);
    });
}

void QtDisplay::WatchFirstPaint(QWidget* window) {
    new FirstPaintWatch(window, [this] {
        if (m_painted) return;
        m_painted = true;
        StartGamepad();
    });
}

void QtDisplay::UseGamepad(bool wanted) {
    Apply([this, wanted] {
        m_gamepadWanted = wanted;
        if (!wanted) {
            m_gamepad.reset();
            return;
        }
        StartGamepad();
    });
}

void QtDisplay::StartGamepad() {
    // The window's first picture comes before SDL's start, which waits for it.
    if (!m_gamepadWanted || !m_painted || m_gamepad || m_gamepadMissing) return;
    m_gamepad = qt::Gamepad::Start(m_gameRunning);
    m_gamepadMissing = m_gamepad == nullptr;
}

void QtDisplay::GameStarting() {
    // The flag holds the controllers back from the next poll on; the poll
    // queued here closes them at once.
    m_gameRunning = true;
    Apply([this] {
        if (m_gamepad) m_gamepad->Poll();
    });
}

void QtDisplay::GameEnded() {
    m_gameRunning = false;
    Apply([this] {
        if (m_gamepad) m_gamepad->Poll();
    });
}

void QtDisplay::WindowChanged(const WindowState& window) {
    Apply([this, window] {
        if (qt::ShownWindow* shown = Find(window.id)) shown->ApplyWindow(window);
    });
}

void QtDisplay::ViewChanged(WindowId window, const ViewState& view) {
    Apply([this, window, view] {
        if (qt::ShownWindow* shown = Find(window)) shown->ApplyView(view);
    });
}

void QtDisplay::ViewAdded(WindowId window, std::vector<ViewState> subtree) {
    Apply([this, window, subtree = std::move(subtree)] {
        if (qt::ShownWindow* shown = Find(window)) shown->AddViews(subtree);
    });
}

void QtDisplay::WindowClosed(WindowId window) {
    Apply([this, window] { Forget(window); });
}

void QtDisplay::Forget(WindowId window) {
    m_windows.erase(window);
    if (m_windows.empty() && m_waitingForWindows != nullptr) m_waitingForWindows->quit();
}

namespace {

std::vector<BRect> availableScreenFrames() {
    std::vector<BRect> frames;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) frames.push_back(qt::toBRect(primary->availableGeometry()));
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) frames.push_back(qt::toBRect(screen->availableGeometry()));
    return frames;
}

}  // namespace

std::vector<BRect> QtDisplay::ScreenFrames() {
    if (OnQtThread()) return availableScreenFrames();
    auto answered = std::make_shared<std::promise<std::vector<BRect>>>();
    std::future<std::vector<BRect>> answer = answered->get_future();
    Apply([answered] { answered->set_value(availableScreenFrames()); });
    try {
        return answer.get();
    } catch (const std::future_error&) {
        return {};  // the display went first
    }
}

int32 QtDisplay::RunAlert(const AlertState& alert) {
    int32 fallback = std::max<int32>(static_cast<int32>(alert.buttons.size()) - 1, 0);
    if (OnQtThread()) {
        ApplyPending();
        qt::AlertDialog dialog(alert);
        return dialog.exec();
    }
    auto answered = std::make_shared<std::promise<int32>>();
    std::future<int32> answer = answered->get_future();
    Apply([this, alert, answered] {
        OpenAlert(alert, [answered](int32 button) { answered->set_value(button); });
    });
    try {
        return answer.get();
    } catch (const std::future_error&) {
        // The display went before the alert could open.
        return fallback;
    }
}

void QtDisplay::OpenAlert(const AlertState& alert, std::function<void(int32)> answer) {
    auto* dialog = new qt::AlertDialog(alert);
    m_openAlerts.push_back(dialog);
    QObject::connect(dialog, &QDialog::finished, m_context.get(),
                     [this, dialog, answer = std::move(answer)](int result) {
                         m_openAlerts.erase(
                             std::remove(m_openAlerts.begin(), m_openAlerts.end(), dialog),
                             m_openAlerts.end());
                         dialog->deleteLater();
                         answer(result);
                     });
    dialog->open();
}

namespace {

QMenu* makeMenu(const MenuState& state) {
    auto* menu = new QMenu;
    menu->setObjectName("jvPopUpMenu");
    for (size_t i = 0; i < state.items.size(); ++i) {
        QAction* action = menu->addAction(QString::fromStdString(state.items[i].label));
        action->setEnabled(state.items[i].enabled);
        action->setData(static_cast<int>(i));
    }
    return menu;
}

QPoint screenPoint(BPoint where) {
    return QPoint(static_cast<int>(where.x), static_cast<int>(where.y));
}

}  // namespace

QPoint QtDisplay::MenuPoint(const MenuState& menu) const {
    auto* list = qobject_cast<QListView*>(ViewWidget(menu.window, menu.list));
    if (list == nullptr || list->model() == nullptr || menu.row < 0) return screenPoint(menu.where);
    QModelIndex index = list->model()->index(menu.row, 0);
    QRect row = list->visualRect(index);
    // A row scrolled out of sight has no place of its own.
    if (!index.isValid() || !row.intersects(list->viewport()->rect()))
        return screenPoint(menu.where);
    return list->viewport()->mapToGlobal(row.bottomLeft());
}

int32 QtDisplay::RunMenu(const MenuState& menu) {
    if (OnQtThread()) {
        ApplyPending();
        std::unique_ptr<QMenu> shown(makeMenu(menu));
        QAction* chosen = shown->exec(MenuPoint(menu));
        return chosen != nullptr ? chosen->data().toInt() : -1;
    }
    auto answered = std::make_shared<std::promise<int32>>();
    std::future<int32> answer = answered->get_future();
    Apply([this, menu, answered] {
        OpenMenu(menu, [answered](int32 item) { answered->set_value(item); });
    });
    try {
        return answer.get();
    } catch (const std::future_error&) {
        return -1;
    }
}

void QtDisplay::OpenMenu(const MenuState& state, const std::function<void(int32)>& answer) {
    QMenu* menu = makeMenu(state);
    m_openMenus.push_back(menu);
    auto chosen = std::make_shared<int32>(-1);
    QObject::connect(menu, &QMenu::triggered, m_context.get(),
                     [chosen](QAction* action) { *chosen = action->data().toInt(); });
    // The menu hides before it says which item was triggered: the answer
    // waits for that, queued behind it.
    QObject::connect(menu, &QMenu::aboutToHide, m_context.get(), [this, menu, chosen, answer] {
        QMetaObject::invokeMethod(
            m_context.get(),
            [this, menu, chosen, answer] {
                m_openMenus.erase(std::remove(m_openMenus.begin(), m_openMenus.end(), menu),
                                  m_openMenus.end());
                menu->deleteLater();
                answer(*chosen);
            },
            Qt::QueuedConnection);
    });
    menu->popup(MenuPoint(state));
}

void QtDisplay::RunWhileShowing(const std::function<void()>& work) {
    if (!OnQtThread()) {
        work();
        return;
    }
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    qt::CallReceiver* context = m_context.get();
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        qt::postToQtThread(context, [] {});
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

void QtDisplay::RunApplication(BApplication& application) {
    // Shared with the wake callback, which any thread may call until the
    // application's queue closes.
    struct Pump {
        BApplication* application = nullptr;
        QEventLoop* loop = nullptr;
        std::atomic<bool> posted{false};
        bool running = true;  // Qt thread only
    };
    QEventLoop loop;
    auto pump = std::make_shared<Pump>();
    pump->application = &application;
    pump->loop = &loop;
    auto dispatch = [pump] {
        pump->posted = false;
        if (!pump->running) return;
        if (!pump->application->DispatchPending()) {
            pump->running = false;
            pump->loop->quit();
        }
    };
    qt::CallReceiver* context = m_context.get();
    auto wake = [pump, context, dispatch] {
        if (!pump->posted.exchange(true)) qt::postToQtThread(context, dispatch);
    };
    application.SetWakeCallback(wake);
    wake();  // for what was posted before Run
    loop.exec();
    pump->running = false;
    application.SetWakeCallback(nullptr);

    // The windows that quit with the application report their end from their
    // own threads; they stay on screen, and repaint, until they have.
    ApplyPending();
    if (m_windows.empty()) return;
    QEventLoop windowsGone;
    m_waitingForWindows = &windowsGone;
    windowsGone.exec();
    m_waitingForWindows = nullptr;
}

QWidget* QtDisplay::WindowWidget(WindowId window) const {
    qt::ShownWindow* shown = Find(window);
    return shown != nullptr ? shown->TopLevel() : nullptr;
}

QWidget* QtDisplay::ViewWidget(WindowId window, ViewId view) const {
    qt::ShownWindow* shown = Find(window);
    return shown != nullptr ? shown->WidgetFor(view) : nullptr;
}

std::optional<ViewState> QtDisplay::Shown(WindowId window, ViewId view) const {
    qt::ShownWindow* shown = Find(window);
    const ViewState* state = shown != nullptr ? shown->Shown(view) : nullptr;
    if (state == nullptr) return std::nullopt;
    return *state;
}

}  // namespace jv
