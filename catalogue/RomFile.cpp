// SPDX-License-Identifier: MIT
#include "catalogue/RomFile.h"

#include <catalogue/TextScan.h>

#include <iterator>
#include <string>
#include <string_view>

namespace jv {
namespace {

enum class Form { Word, Line };

struct Field {
    std::string ROMType::*member;
    Form form;
};

// The six lines of a record, in file order.
constexpr Field kFields[] = {
    {&ROMType::name, Form::Line},      {&ROMType::desc, Form::Line},
    {&ROMType::year, Form::Word},      {&ROMType::manu, Form::Line},
    {&ROMType::reserved1, Form::Word}, {&ROMType::reserved2, Form::Word},
};

std::string_view stored(std::string_view value, Form form) {
    return form == Form::Word ? firstWord(value) : value;
}

// Gathers the text and hands it to the stream in large pieces: one call per
// value would cost more than the formatting.
class BlockWriter {
public:
    explicit BlockWriter(std::FILE* out) : m_out(out) { m_pending.reserve(kBlock); }
    ~BlockWriter() { Flush(); }

    void Line(std::string_view text) {
        m_pending.append(text);
        m_pending.push_back('\n');
        if (m_pending.size() >= kBlock) Flush();
    }

private:
    static constexpr size_t kBlock = size_t{64} * 1024;

    void Flush() {
        if (!m_pending.empty()) std::fwrite(m_pending.data(), 1, m_pending.size(), m_out);
        m_pending.clear();
    }

    std::FILE* m_out;
    std::string m_pending;
};

void writeRecord(BlockWriter& writer, const ROMType& record) {
    for (const Field& field : kFields) {
        std::string_view value = stored(record.*field.member, field.form);
        if (!value.empty() && value.back() == '\r')
            writer.Line(std::string(value) + '\r');  // the reading takes one CR off
        else
            writer.Line(value);
    }
}

// A line without the CR of a CR LF line end.
std::string_view withoutLineEndCR(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

void writeRomFile(std::FILE* out, const ROMType* table, int count) {
    if (count < 0) count = 0;
    BlockWriter writer(out);
    writer.Line(std::to_string(count));
    for (int i = 0; i < count; ++i) writeRecord(writer, table[i]);
}

void writeRomFile(std::FILE* out, const ROMType* table, const std::vector<std::uint32_t>& order) {
    // In title order the records come from all over a large table: ask for
    // them, and then for their longer values, a few records ahead.
    constexpr size_t kRecordsAhead = 16;
    constexpr size_t kValuesAhead = 8;
    BlockWriter writer(out);
    writer.Line(std::to_string(order.size()));
    for (size_t k = 0; k < order.size(); ++k) {
        if (k + kRecordsAhead < order.size()) __builtin_prefetch(&table[order[k + kRecordsAhead]]);
        if (k + kValuesAhead < order.size()) {
            const ROMType& coming = table[order[k + kValuesAhead]];
            __builtin_prefetch(coming.desc.data());
            __builtin_prefetch(coming.manu.data());
        }
        writeRecord(writer, table[order[k]]);
    }
}

int readRomFileCount(LineSource& lines, bool* cut) {
    std::string_view line;
    while (lines.Next(line)) {
        if (line.find_first_not_of(" \t\v\f\r") != std::string_view::npos) {
            int written = leadingDecimal(line);
            if (cut != nullptr) *cut = written > kRomCountBound;
            return boundedRomCount(written);
        }
    }
    return 0;
}

int readRomFileRecords(LineSource& lines, ROMType* table, int count) {
    std::string_view line;
    for (int i = 0; i < count; ++i) {
        for (size_t f = 0; f < std::size(kFields); ++f) {
            if (!lines.Next(line)) return f == 0 ? i : i + 1;
            (table[i].*kFields[f].member).assign(stored(withoutLineEndCR(line), kFields[f].form));
        }
    }
    return count > 0 ? count : 0;
}

}  // namespace jv
