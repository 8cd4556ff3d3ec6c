// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the report reader, in pieces of varying size, and
// checks what must hold whatever the file holds. The code page round trip of
// the bytes is checked for one input in sixteen: it is not the reader's own
// work, and it would otherwise cost as much as the reading.
#include "report/codepage.h"
#include "report/reportreader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace quadrix;

// Hands out the input in pieces whose sizes come from the first byte.
class PieceSource final : public ByteSource {
public:
    PieceSource(const std::uint8_t *data, std::size_t size, std::size_t piece)
        : m_data(data), m_size(size), m_piece(piece)
    {
    }
    long Read(char *buffer, std::size_t size) override
    {
        std::size_t count = m_size - m_at;
        if (count > size)
            count = size;
        if (count > m_piece)
            count = m_piece;
        if (count > 0)
            std::memcpy(buffer, m_data + m_at, count);
        m_at += count;
        return static_cast<long>(count);
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_piece;
    std::size_t m_at = 0;
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::size_t piece = size > 0 ? 1 + data[0] % 64 : 1;

    MemoryLoopForm form;
    ResetForm(form);
    PieceSource source(data, size, piece);
    const ReadResult result = ReadReport(source, form);
    const std::string message = ReaderMessage(result, "fuzz.txt");
    Check(result.line >= 0 && result.line <= kReaderLines);
    Check(result.text.size() <= 3 * kLineKeep);
    Check((result.outcome == ReadResult::Outcome::Loaded) == message.empty());
    // What was stored reads back as a positive number in its field.
    for (int id : {IDC_TURNS, IDC_EDGE, IDC_SPACING, IDC_WIRE_DIAMETER, IDC_CMAX, IDC_CMIN}) {
        const std::string text = form.GetText(id);
        Check(text.empty() || form.GetNumber(id) >= 0);
    }

    // The same bytes in one piece give the same outcome.
    MemoryLoopForm whole;
    PieceSource all(data, size, size + 1);
    const ReadResult again = ReadReport(all, whole);
    Check(again.outcome == result.outcome && again.line == result.line && again.text == result.text);

    // The code page conversion loses nothing on the way there and back.
    if (size > 0 && data[size - 1] % 16 == 0) {
        const std::string bytes(reinterpret_cast<const char *>(data), size);
        Check(Utf8ToCp1252(Cp1252ToUtf8(bytes)) == bytes);
    }
    return 0;
}
