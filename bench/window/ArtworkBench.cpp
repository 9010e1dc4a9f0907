// SPDX-License-Identifier: MIT
// What finding a game's artwork costs on the decoder's thread: an art zip
// of 45,000 entries opened (its central directory read), and one game's
// places of every kind looked up once the zip is open, as each selection
// does; against a lookup with no art folders at all.
#include <ZipArchive.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <window/Artwork.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kEntries = 45000;

void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::string name(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "g%05d.png", i);
    return text;
}

// A zip of kEntries stored entries of 32 bytes each.
std::string bigZip() {
    const std::string content(32, 'p');
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(content.data()), content.size()));
    std::string file, directory;
    for (int i = 0; i < kEntries; ++i) {
        std::string entry = name(i);
        uint32_t offset = static_cast<uint32_t>(file.size());
        for (std::string* out : {&file, &directory}) {
            bool central = out == &directory;
            put32(*out, central ? 0x02014b50 : 0x04034b50);
            if (central) put16(*out, 20);
            put16(*out, 20);
            put16(*out, 0);
            put16(*out, 0);
            put32(*out, 0);
            put32(*out, crc);
            put32(*out, static_cast<uint32_t>(content.size()));
            put32(*out, static_cast<uint32_t>(content.size()));
            put16(*out, static_cast<uint32_t>(entry.size()));
            put16(*out, 0);
            if (central) {
                put16(*out, 0);
                put16(*out, 0);
                put16(*out, 0);
                put32(*out, 0);
                put32(*out, offset);
            }
            *out += entry;
            if (!central) file += content;
        }
    }
    uint32_t directoryOffset = static_cast<uint32_t>(file.size());
    file += directory;
    put32(file, 0x06054b50);
    put32(file, 0);
    put16(file, kEntries);
    put16(file, kEntries);
    put32(file, static_cast<uint32_t>(directory.size()));
    put32(file, directoryOffset);
    put16(file, 0);
    return file;
}

class ArtFolders {
public:
    static ArtFolders& Get() {
        static ArtFolders folders;
        return folders;
    }
    ~ArtFolders() { std::filesystem::remove_all(m_root); }
    const std::string& Root() const { return m_root; }
    std::string Zip() const { return m_root + "/titles.zip"; }

private:
    ArtFolders() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/jv-bench-XXXXXX";
        m_root = mkdtemp(pattern.data());
        std::string bytes = bigZip();
        std::FILE* file = std::fopen(Zip().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    std::string m_root;
};

void BM_OpenArtZip(benchmark::State& state) {
    const std::string zip = ArtFolders::Get().Zip();
    for (auto _ : state) {
        auto archive = jv::ZipArchive::Open(zip);
        if (!archive || !archive->Has("g44999.png")) state.SkipWithError("the zip did not open");
        benchmark::DoNotOptimize(archive);
    }
}
BENCHMARK(BM_OpenArtZip)->Unit(benchmark::kMillisecond);

jv::ArtAsk askFor(const std::string& romName, bool withFolders) {
    const std::string& root = ArtFolders::Get().Root();
    jv::ArtAsk ask;
    ask.romName = romName;
    ask.base = root;
    if (!withFolders) return ask;
    ask.folders.snapshotFolders = {root + "/snap"};
    ask.folders.snapname = "%g/%i";
    for (auto* folders : {&ask.ui.titleFolders, &ask.ui.flyerFolders, &ask.ui.marqueeFolders,
                          &ask.ui.cabinetFolders, &ask.ui.controlPanelFolders, &ask.ui.pcbFolders})
        folders->push_back(root + "/titles");
    return ask;
}

// range(0): 1 with every kind's folder the one holding the big zip, 0 with none.
void BM_FindOneGamesArtwork(benchmark::State& state) {
    bool withFolders = state.range(0) == 1;
    jv::ArtworkFinder finder;
    finder.Find(askFor("g00000", withFolders));  // the zip opened once, as by the first selection
    int i = 0;
    for (auto _ : state) {
        auto found = finder.Find(askFor(name(i).substr(0, 6), withFolders));
        if (withFolders && found.size() != 6) state.SkipWithError("the art was not found");
        benchmark::DoNotOptimize(found);
        i = (i + 7919) % kEntries;
    }
}
BENCHMARK(BM_FindOneGamesArtwork)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
