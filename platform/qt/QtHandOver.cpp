// SPDX-License-Identifier: MIT
#include "QtHandOver.h"

#include <QCoreApplication>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#define JV_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define JV_THREAD_SANITIZER 1
#endif
#endif

#ifdef JV_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace jv::qt {

namespace handover {

#ifdef JV_THREAD_SANITIZER
namespace {
// One address stands for the Qt thread's queue, so that nothing of a call
// need be read to find it.
char queue;
}  // namespace

void release() {
    __tsan_release(&queue);
}

void acquire() {
    __tsan_acquire(&queue);
}
#else
void release() {}
void acquire() {}
#endif

}  // namespace handover

namespace {

QEvent::Type callEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Built whole by the poster, so that Qt writes nothing of ours after the release.
class CallEvent final : public QEvent {
public:
    explicit CallEvent(std::function<void()> call)
        : QEvent(callEventType()), m_call(std::move(call)) {}
    // Deleted by Qt on the Qt thread, run or not.
    ~CallEvent() override { handover::acquire(); }
    CallEvent(const CallEvent&) = delete;
    CallEvent& operator=(const CallEvent&) = delete;

    void Run() { m_call(); }

private:
    std::function<void()> m_call;
};

}  // namespace

bool CallReceiver::event(QEvent* event) {
    handover::acquire();
    if (event->type() != callEventType()) return QObject::event(event);
    static_cast<CallEvent*>(event)->Run();
    return true;
}

void postToQtThread(CallReceiver* receiver, std::function<void()> call) {
    auto* event = new CallEvent(std::move(call));
    handover::release();
    QCoreApplication::postEvent(receiver, event);
}

}  // namespace jv::qt
