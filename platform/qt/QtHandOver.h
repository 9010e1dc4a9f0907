// SPDX-License-Identifier: MIT
// Calls handed to the Qt thread from other threads. Qt's event queue hands
// them over under a lock of its own (a futex) that ThreadSanitizer cannot see
// in the system's uninstrumented Qt, so the hand-over is told to it here:
// what the poster did before posting happens before the call runs, or is
// dropped unrun. In other builds that telling is nothing.
#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

namespace jv::qt {

namespace handover {
// Said by the poster once the call is built, before Qt is given it.
void release();
// Said on the Qt thread before anything of a posted call is read.
void acquire();
}  // namespace handover

// Lives on the Qt thread and runs the calls posted to it, in their order.
class CallReceiver : public QObject {
public:
    bool event(QEvent* event) override;
};

// Runs `call` on the receiver's thread, queued behind what is there.
void postToQtThread(CallReceiver* receiver, std::function<void()> call);

}  // namespace jv::qt
