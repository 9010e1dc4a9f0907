// BHandler: something that handles messages. Every looper is one.
#pragma once

#include <string>

#include "Message.h"

class BLooper;

class BHandler {
public:
    explicit BHandler(const char* name = nullptr);
    virtual ~BHandler();

    BHandler(const BHandler&) = delete;
    BHandler& operator=(const BHandler&) = delete;

    // Codes nobody handles end here and are dropped.
    virtual void MessageReceived(BMessage* message);

    const std::string& Name() const { return m_name; }
    BLooper* Looper() const { return m_looper; }

protected:
    void SetLooper(BLooper* looper) { m_looper = looper; }

private:
    std::string m_name;
    BLooper* m_looper = nullptr;
};
