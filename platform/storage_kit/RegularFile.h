// SPDX-License-Identifier: MIT
// Opening a file to read that someone else may have replaced by anything: a
// FIFO, a device, a link to /dev/zero. Only a regular file is read, and the
// open never waits for a writer at the other end of a pipe.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace jv {

// The errno for something that is there but is not a regular file.
inline constexpr int kNotARegularFile = EINVAL;

// A descriptor on `path` when it is a regular file (`status` then holds what
// fstat said of it); -1 with errno set otherwise.
int openRegularDescriptor(const std::string& path, struct stat* status);
// A stream on `path` when it is a regular file (`size` then holds its size
// at the open); null with errno set otherwise.
std::FILE* openRegularFile(const std::string& path, off_t* size = nullptr);

// What went wrong with an open, in words: strerror, or "not a regular file".
std::string openErrorText(int error);

}  // namespace jv
