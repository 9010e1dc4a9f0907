// Catches what the process writes to standard output while it lives.
#pragma once

#include <cstdio>
#include <string>

namespace jv::test {

class CapturedOutput {
public:
    CapturedOutput();
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    // Everything written since the capture began.
    std::string Text();

private:
    std::FILE* m_file;
    int m_saved;
};

}  // namespace jv::test
