// SPDX-License-Identifier: MIT
// BMessage: a code (`what`) and a few named fields.
//
// The program's own messages carry only their code. The named fields are for
// what the display reports about user input (a row index, a typed text).
#pragma once

#include <SupportDefs.h>

#include <map>
#include <string>
#include <variant>

#include "AppDefs.h"

class BMessage {
public:
    BMessage() = default;
    explicit BMessage(uint32 what) : what(what) {}

    uint32 what = 0;

    void AddInt32(const std::string& name, int32 value) { m_fields[name] = value; }
    void AddString(const std::string& name, const std::string& value) { m_fields[name] = value; }
    void AddFloat(const std::string& name, float value) { m_fields[name] = value; }
    // An opaque identity (a view, say); the receiver checks it before any use.
    void AddPointer(const std::string& name, const void* value) { m_fields[name] = value; }

    status_t FindInt32(const std::string& name, int32* value) const;
    status_t FindString(const std::string& name, std::string* value) const;
    status_t FindFloat(const std::string& name, float* value) const;
    status_t FindPointer(const std::string& name, const void** value) const;

    bool HasField(const std::string& name) const { return m_fields.count(name) != 0; }

private:
    using Field = std::variant<int32, float, std::string, const void*>;
    template <typename T>
    status_t Find(const std::string& name, T* value) const;

    std::map<std::string, Field> m_fields;
};
