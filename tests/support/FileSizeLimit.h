// SPDX-License-Identifier: MIT
// A disk that fills part way, for a test: while it lives, no file this
// process writes grows past a few bytes, and a write past them fails with
// EFBIG instead of ending the process with SIGXFSZ.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace jv::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldAction = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldAction);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    sighandler_t m_oldAction = SIG_DFL;
};

}  // namespace jv::test
