// SPDX-License-Identifier: MIT
#include "window/RomArchives.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace jv {
namespace {

constexpr size_t kNamesPerBatch = 1024;
constexpr unsigned kMostHelpers = 7;

// Some of a folder's archive names, back to back, each ended by its NUL as
// the tries want them, and which of them could be opened for reading.
struct NameBatch {
    std::string names;
    std::vector<size_t> places;
    std::vector<char> readable;
};

// Tries the names in batches while the folder is still being read: listing
// a folder of tens of thousands takes about as long as trying them all, and
// the two need not wait for each other. Helpers start as batches come, so a
// folder of a few archives starts none; the lister tries what is left once
// it has listed all. Each batch, once tried, is handed to `take` by the
// thread that tried it, one batch at a time, and then let go of: the
// readable names are kept while the listing is still under way.
class TriesWhileListing {
public:
    TriesWhileListing(std::function<bool(const char*)> readable,
                      std::function<void(const NameBatch&)> take)
        : m_readable(std::move(readable)), m_take(std::move(take)) {}
    // A lister that failed part way still waits for its helpers.
    ~TriesWhileListing() {
        if (!m_helpers.empty()) Finish();
    }
    TriesWhileListing(const TriesWhileListing&) = delete;
    TriesWhileListing& operator=(const TriesWhileListing&) = delete;

    void Add(std::unique_ptr<NameBatch> batch) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_batches.push_back(std::move(batch));
        }
        m_more.notify_one();
        if (m_helpers.size() >= kMostHelpers) return;
        try {
            m_helpers.emplace_back([this] { TryBatches(); });
        } catch (const std::system_error&) {
            // Fewer helpers: the lister tries the rest itself.
        }
    }

    // Returns once every batch has been tried and taken.
    void Finish() {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_listed = true;
        }
        m_more.notify_all();
        TryBatches();
        for (std::thread& helper : m_helpers) helper.join();
        m_helpers.clear();
    }

private:
    void TryBatches() {
        for (;;) {
            std::unique_ptr<NameBatch> batch;
            {
                std::unique_lock<std::mutex> lock(m_lock);
                m_more.wait(lock, [this] { return !m_batches.empty() || m_listed; });
                if (m_batches.empty()) return;
                batch = std::move(m_batches.front());
                m_batches.pop_front();
            }
            batch->readable.resize(batch->places.size());
            for (size_t i = 0; i < batch->places.size(); ++i)
                batch->readable[i] = m_readable(batch->names.c_str() + batch->places[i]) ? 1 : 0;
            std::lock_guard<std::mutex> taking(m_taking);
            m_take(*batch);
        }
    }

    std::function<bool(const char*)> m_readable;
    std::function<void(const NameBatch&)> m_take;
    std::mutex m_lock;
    std::condition_variable m_more;
    std::deque<std::unique_ptr<NameBatch>> m_batches;  // listed, not yet taken by a thread
    bool m_listed = false;
    std::mutex m_taking;  // one batch taken at a time
    std::vector<std::thread> m_helpers;
};

}  // namespace

RomArchives::RomArchives(const std::string& folder) : m_path(folder) {
    // A folder that can be searched but not read still answers lookups.
    m_folder = open(m_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        // No folder, so no archive in it: the common case of an emulator
        // installed without one, which would otherwise cost a call a game.
        m_listed = true;
        return;
    }
    DIR* listing = opendir(m_path.c_str());
    if (listing == nullptr) return;
    TriesWhileListing tries([this](const char* file) { return Readable(file); },
                            [this](const NameBatch& tried) {
                                for (size_t i = 0; i < tried.places.size(); ++i) {
                                    if (tried.readable[i])
                                        m_readable.Add(tried.names.c_str() + tried.places[i]);
                                }
                            });
    auto batch = std::make_unique<NameBatch>();
    while (const dirent* entry = readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name.size() < 4 || name.substr(name.size() - 4) != ".zip") continue;
        batch->places.push_back(batch->names.size());
        batch->names.append(name).push_back('\0');
        if (batch->places.size() < kNamesPerBatch) continue;
        tries.Add(std::move(batch));
        batch = std::make_unique<NameBatch>();
    }
    closedir(listing);
    if (!batch->places.empty()) tries.Add(std::move(batch));
    tries.Finish();
    m_listed = true;
}

RomArchives::~RomArchives() {
    if (m_folder >= 0) close(m_folder);
}

RomArchives::RomArchives(RomArchives&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_listed(other.m_listed),
      m_folder(other.m_folder),
      m_readable(std::move(other.m_readable)) {
    other.m_folder = -1;
    other.m_listed = false;
}

bool RomArchives::Present(std::string_view romName) const {
    // No file name holds a NUL; the path would stop at it and name another file.
    if (romName.find('\0') != std::string_view::npos) return false;
    std::string file;
    file.reserve(romName.size() + 4);
    file.append(romName).append(".zip");
    // A name with a folder in it is not among the folder's own entries.
    if (m_listed && file.find('/') == std::string::npos) return m_readable.Contains(file);
    return Readable(file.c_str());
}

bool RomArchives::IsFolder(const char* path) const {
    struct stat read, named;
    return m_folder >= 0 && fstat(m_folder, &read) == 0 && stat(path, &named) == 0 &&
           read.st_dev == named.st_dev && read.st_ino == named.st_ino;
}

bool RomArchives::Readable(const char* file) const {
    if (m_folder >= 0) return faccessat(m_folder, file, R_OK, AT_EACCESS) == 0;
    return faccessat(AT_FDCWD, (m_path + "/" + file).c_str(), R_OK, AT_EACCESS) == 0;
}

}  // namespace jv
