// SPDX-License-Identifier: GPL-3.0-or-later
// Writer to reader: any six input texts and any file name, in either
// language, make a report of exactly 34 lines that the reader takes back,
// and each input comes back as the number rules read its stored text.
#include "calc/numbers.h"
#include "report/codepage.h"
#include "report/reportfile.h"
#include "report/reportreader.h"
#include "report/reportwriter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace quadrix;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class BytesSource final : public ByteSource {
public:
    explicit BytesSource(const std::string &bytes) : m_bytes(bytes) {}
    long Read(char *buffer, std::size_t size) override
    {
        std::size_t count = m_bytes.size() - m_at;
        if (count > size)
            count = size;
        if (count > 0)
            std::memcpy(buffer, m_bytes.data() + m_at, count);
        m_at += count;
        return static_cast<long>(count);
    }

private:
    const std::string &m_bytes;
    std::size_t m_at = 0;
};

struct Input {
    int id;
    int line;
    bool whole;
};

constexpr Input kInputs[] = {
    {IDC_TURNS, 3, true}, {IDC_EDGE, 4, false}, {IDC_SPACING, 5, false},
    {IDC_WIRE_DIAMETER, 6, false}, {IDC_CMAX, 14, true}, {IDC_CMIN, 25, true},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const Language language = provider.ConsumeBool() ? Language::English : Language::Italian;
    MemoryLoopForm form;
    std::string texts[6];
    for (int k = 0; k < 6; ++k) {
        texts[k] = provider.ConsumeRandomLengthString(8192);
        form.SetText(kInputs[k].id, texts[k]);
    }
    const std::string name = provider.ConsumeRandomLengthString(512);

    const std::string bytes = ToFileBytes(BuildReport(form, language, name));
    std::size_t lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            ++lines;
        if (bytes[i] == '\r')
            Check(i + 1 < bytes.size() && bytes[i + 1] == '\n');
    }
    Check(lines == static_cast<std::size_t>(kReportLines));

    MemoryLoopForm back;
    BytesSource source(bytes);
    const ReadResult result = ReadReport(source, back);

    // What each field should come back as: its stored text (line breaks as
    // blanks, the code page's "?"), as much of it as the reader keeps of a
    // line, read by the number rule.
    const std::size_t label = language == Language::Italian ? 34 : 40;
    for (int k = 0; k < 6; ++k) {
        std::string stored = Utf8ToCp1252(texts[k]);
        for (char &c : stored) {
            if (c == '\r' || c == '\n')
                c = ' ';
        }
        if (stored.size() > kLineKeep - label)
            stored.resize(kLineKeep - label);
        const double value = ParseNumber(" " + stored);
        std::string expected;
        bool storable = value > 0;
        if (storable && kInputs[k].whole) {
            storable = value < 2147483648.0;
            if (storable)
                expected = std::to_string(static_cast<int>(value));
        } else if (storable) {
            storable = std::isfinite(value);
            expected = FormatFixed(value, 3);
        }
        if (!storable) {
            Check(result.outcome == ReadResult::Outcome::BadValue && result.line == kInputs[k].line);
            return 0;
        }
        Check(back.GetText(kInputs[k].id) == expected);
    }
    Check(result.outcome == ReadResult::Outcome::Loaded);
    return 0;
}
