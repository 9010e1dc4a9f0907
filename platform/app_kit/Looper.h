// SPDX-License-Identifier: MIT
// BLooper: one thread and one FIFO queue of messages.
//
// PostMessage is safe from any thread and never waits for the looper's work.
// The looper holds its lock while it dispatches; Lock and Unlock nest.
// A looper whose thread was started by Run deletes itself when it quits.
#pragma once

#include <SupportDefs.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "Handler.h"
#include "Message.h"
#include "Messenger.h"

namespace jv {
class MessagePort;
struct QueuedItem;
}  // namespace jv

class BLooper : public BHandler {
public:
    explicit BLooper(const char* name = nullptr);
    ~BLooper() override;

    status_t PostMessage(uint32 what);
    // The message is copied; the caller keeps its own.
    status_t PostMessage(const BMessage* message);
    // Runs `task` on the looper's thread after everything posted before it.
    status_t PostTask(std::function<void()> task);

    // Starts the looper's thread; messages posted before now are handled first, in order.
    virtual thread_id Run();
    // On the looper's thread: ends the loop after the current message.
    // From another thread: stops the loop, drops what is still queued and waits
    // for the thread. Either way the looper is then deleted (not one that runs
    // on a caller's thread, such as the application).
    virtual void Quit();
    virtual bool QuitRequested();
    // B_QUIT_REQUESTED becomes QuitRequested(), then Quit() on true; the rest
    // goes to MessageReceived.
    virtual void DispatchMessage(BMessage* message, BHandler* target);

    bool Lock();
    void Unlock();
    bool IsLocked() const;  // by the calling thread

    // How many messages wait in the queue.
    int32 CountQueued() const;

    thread_id Thread() const { return m_threadId.load(); }
    bool IsRunning() const { return m_running.load(); }
    bool IsLoopThread() const;
    BMessenger Messenger() const { return BMessenger(m_port); }

    // For a display whose event loop runs this looper on its own thread:
    // the callback is called (on the posting thread) whenever something is
    // posted, and DispatchPending then handles what is queued. It returns
    // false once the looper has quit.
    void SetWakeCallback(std::function<void()> callback);
    bool DispatchPending();
    // Or the whole loop, on the calling thread, until Quit. The looper is not deleted.
    void RunOnCurrentThread();

protected:
    // Called on the loop's thread once the loop has ended, before deletion.
    virtual void LoopEnded() {}
    // For a looper that lives on its owner's stack: Quit ends the loop only.
    void KeepOnQuit() { m_deleteOnQuit = false; }

private:
    enum class QuitMode { None, Self, Joined };

    void ThreadMain();
    void Loop();
    void Handle(jv::QueuedItem& item);
    bool QuitPending() const { return m_quitMode.load() != QuitMode::None; }

    std::shared_ptr<jv::MessagePort> m_port;
    std::thread m_thread;
    std::mutex m_startMutex;  // held while Run stores m_thread
    std::recursive_mutex m_lock;
    std::atomic<std::thread::id> m_lockOwner{};
    int m_lockDepth = 0;  // touched only by the owner
    std::atomic<std::thread::id> m_loopThread{};
    std::atomic<bool> m_running{false};
    std::atomic<QuitMode> m_quitMode{QuitMode::None};
    bool m_ownThread = false;
    bool m_deleteOnQuit = true;
    // Given when the loop starts, which for a looper a display runs is on its
    // first dispatch, while other threads may already ask for it.
    std::atomic<thread_id> m_threadId{-1};
};
