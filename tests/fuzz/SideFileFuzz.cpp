// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the side files' reader, under the format its
// first line names, with roomy bounds and with tight ones; then checks the
// round trip: records written, whatever bytes their fields hold, read back
// as the same records.
#include <SideFile.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::string>>;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

Records readAll(std::string_view text, const jv::SideFileFormat& format) {
    jv::SideFileReader reader(text, format, "fuzz");
    Records records;
    std::vector<std::string> fields;
    while (reader.Next(fields)) {
        require(!fields.empty());
        require(records.size() < format.mostRecords);
        records.push_back(fields);
        long long number = 0;
        for (const std::string& field : fields) jv::parseSideNumber(field, number);
    }
    reader.Finish(jv::SideFileSay::No);
    return records;
}

// A record of one empty field is an empty line, which holds no record.
bool writable(const std::vector<std::string>& record) {
    return !(record.size() == 1 && record[0].empty());
}

void roundTrip(const Records& records, const jv::SideFileFormat& format) {
    std::string text = jv::sideFormatLine(format);
    Records kept;
    for (const std::vector<std::string>& record : records) {
        if (!writable(record)) continue;
        jv::appendSideRecord(text, record);
        kept.push_back(record);
    }
    jv::SideFileReader reader(std::string_view(text), format, "fuzz");
    require(reader.Head() == jv::SideFileHead::Ours);
    Records read;
    std::vector<std::string> fields;
    while (reader.Next(fields)) read.push_back(fields);
    require(!reader.Damaged() && !reader.Cut());
    require(read == kept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The format is the one the first line names, so that every version reads.
    std::string_view head = text.substr(0, text.find('\n'));
    std::string name(
        head.substr(0, head.rfind(' ') == std::string_view::npos ? 0 : head.rfind(' ')));
    // Roomy enough for any input of run-fuzz's -max_len=65536 escaped twice over.
    const jv::SideFileFormat roomy{
        name, 2, 2, 1 << 20, 1 << 17, 1 << 17, jv::SideFileFormat::Holds::Learnt};
    const jv::SideFileFormat tight{
        name, 2, 2, 97, name.size() + 5, 3, jv::SideFileFormat::Holds::Learnt};
    readAll(text, tight);
    Records records = readAll(text, roomy);
    if (!records.empty()) roundTrip(records, roomy);

    // The bytes themselves as fields, the first byte parting them and the
    // second the records, so that fields hold tabs, line feeds and backslashes.
    if (size >= 2) {
        char fieldEnd = text[0], recordEnd = text[1];
        Records raw(1, std::vector<std::string>(1));
        for (char c : text.substr(2)) {
            if (c == recordEnd && fieldEnd != recordEnd)
                raw.emplace_back(1);
            else if (c == fieldEnd)
                raw.back().emplace_back();
            else
                raw.back().back() += c;
        }
        roundTrip(raw, roomy);
    }

    std::string plain;
    if (jv::unescapeField(text, plain, "s;")) require(plain.size() <= text.size());
    return 0;
}
