// SPDX-License-Identifier: MIT
// Long, even work shared out among a few threads: the calling thread takes
// the first share and waits for the others. Where no thread can be started,
// the calling thread does that share as well, so the work is always done.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace jv {

// Where the shares of `count` items begin, and the end: at least `perShare`
// items a share (one share for fewer), at most `mostShares` shares, and no
// more than the machine has processors.
inline std::vector<size_t> shareBounds(size_t count, size_t perShare, unsigned mostShares) {
    size_t shares =
        std::clamp<size_t>(count / std::max<size_t>(perShare, 1), 1, std::max(1u, mostShares));
    shares = std::min<size_t>(shares, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<size_t> bounds(shares + 1);
    for (size_t k = 0; k <= shares; ++k) bounds[k] = count * k / shares;
    return bounds;
}

// Runs work(k) for every share k of `bounds`, side by side; returns when all have.
inline void runShares(const std::vector<size_t>& bounds, const std::function<void(size_t)>& work) {
    size_t shares = bounds.size() > 1 ? bounds.size() - 1 : 0;
    std::vector<std::thread> helpers;
    for (size_t k = 1; k < shares; ++k) {
        try {
            helpers.emplace_back(work, k);
        } catch (const std::system_error&) {
            work(k);
        }
    }
    if (shares > 0) work(0);
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace jv
