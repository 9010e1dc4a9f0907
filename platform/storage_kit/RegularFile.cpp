// SPDX-License-Identifier: MIT
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace jv {

int openRegularDescriptor(const std::string& path, struct stat* status) {
    errno = 0;
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return -1;
    if (fstat(descriptor, status) != 0 || !S_ISREG(status->st_mode)) {
        int error = errno;
        if (error == 0 || !S_ISREG(status->st_mode)) error = kNotARegularFile;
        close(descriptor);
        errno = error;
        return -1;
    }
    // Reading a regular file never blocks anyway; the flag goes for plain reads.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

std::FILE* openRegularFile(const std::string& path, off_t* size) {
    struct stat status {};
    int descriptor = openRegularDescriptor(path, &status);
    if (descriptor < 0) return nullptr;
    std::FILE* stream = fdopen(descriptor, "rb");
    if (stream == nullptr) {
        int error = errno;
        close(descriptor);
        errno = error;
        return nullptr;
    }
    if (size != nullptr) *size = status.st_size;
    return stream;
}

std::string openErrorText(int error) {
    if (error == kNotARegularFile) return "not a regular file";
    // Files are opened on threads side by side: strerror's buffer is shared.
    char text[256];
    return strerror_r(error, text, sizeof text);
}

}  // namespace jv
