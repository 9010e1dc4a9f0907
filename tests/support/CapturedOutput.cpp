#include "CapturedOutput.h"

#include <unistd.h>

#include <stdexcept>

namespace jv::test {

CapturedOutput::CapturedOutput() : m_file(std::tmpfile()), m_saved(-1) {
    if (m_file == nullptr) throw std::runtime_error("tmpfile failed");
    std::fflush(stdout);
    m_saved = dup(STDOUT_FILENO);
    if (m_saved < 0 || dup2(fileno(m_file), STDOUT_FILENO) < 0)
        throw std::runtime_error("cannot redirect standard output");
}

CapturedOutput::~CapturedOutput() {
    std::fflush(stdout);
    dup2(m_saved, STDOUT_FILENO);
    close(m_saved);
    std::fclose(m_file);
}

std::string CapturedOutput::Text() {
    std::fflush(stdout);
    std::string text;
    char block[4096];
    for (off_t at = 0;;) {
        ssize_t length = pread(fileno(m_file), block, sizeof block, at);
        if (length <= 0) break;
        text.append(block, static_cast<size_t>(length));
        at += length;
    }
    return text;
}

}  // namespace jv::test
