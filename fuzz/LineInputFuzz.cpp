// Any byte stream from the terminal, through its key parser, typed at any line prompt anywhere
// on the screen, must give clean lines: no comma, only typeable characters, valid UTF-8, and the
// cursor left on the screen.

#include "FuzzSupport.h"
#include "base/Utf8.h"
#include "console/Console.h"
#include "support/HeadlessBackend.h"

#include <string>

namespace {

void checkScreen(const Screen& screen)
{
    FUZZ_CHECK(screen.cursorRow >= 1 && screen.cursorRow <= screenRows, "row %d", screen.cursorRow);
    FUZZ_CHECK(screen.cursorColumn >= 1 && screen.cursorColumn <= screenColumns + 1, "column %d",
        screen.cursorColumn);
    for (int row = 1; row <= screenRows; ++row)
        for (int column = 1; column <= screenColumns; ++column)
            FUZZ_CHECK(isShowable(screen.cell(row, column).character), "cell %d,%d: U+%X", row,
                column, static_cast<unsigned>(screen.cell(row, column).character));
}

void checkLine(const std::string& line)
{
    FUZZ_CHECK(line.find(',') == std::string::npos, "\"%s\"", line.c_str());
    const std::u32string characters = decodeUtf8(line);
    std::string again;
    for (char32_t c : characters) {
        FUZZ_CHECK(isTypeable(c), "U+%X in \"%s\"", static_cast<unsigned>(c), line.c_str());
        appendUtf8(again, c);
    }
    FUZZ_CHECK(again == line, "not UTF-8: \"%s\"", line.c_str());
    FUZZ_CHECK(
        characters.size() <= screenRows * screenColumns, "%zu characters", characters.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    // The first bytes choose where the prompt stands, how long it is, its form, and how the
    // terminal's bytes arrive.
    const int row = data[0] % screenRows + 1;
    const int column = data[1] % screenColumns + 1;
    const Mark mark = data[2] & 1 ? Mark::Question : Mark::None;
    const std::string prompt(static_cast<std::size_t>(data[2] >> 1), 'x');
    const std::size_t burst = data[3] % 17;

    HeadlessBackend backend;
    for (const Key& key : keysFromBytes(data + 4, size - 4, burst))
        backend.pressKey(key);
    Console console { backend };
    console.locate(row, column);
    try {
        // Every line ends with an Enter taken, so the keys run out in time.
        for (;;) {
            checkLine(console.readLine(prompt, mark));
            checkScreen(console.screen());
        }
    } catch (const InputClosed&) {
    }
    checkScreen(console.screen());
    checkScreen(backend.screen());
    return 0;
}
