// Whatever the hall of fame's file holds, the reader answers with its entries or one line on why
// not, and the entries it takes are ones the writer writes back to the very same text, and that
// the table lays out within 80 columns.

#include "FuzzSupport.h"
#include "base/Utf8.h"
#include "hall/HallOfFame.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReadHall read = readHall(text);
    if (!read.problem.empty()) {
        FUZZ_CHECK(read.entries.empty(), "entries and a problem \"%s\"", read.problem.c_str());
        FUZZ_CHECK(read.problem.starts_with("Kunniagalleriaa ei voi lukea: ")
                && read.problem.find('\n') == std::string::npos,
            "problem \"%s\"", read.problem.c_str());
        return 0;
    }
    const std::string written = hallText(read.entries);
    const ReadHall again = readHall(written);
    FUZZ_CHECK(
        again.problem.empty(), "the hall read does not read back: %s", again.problem.c_str());
    FUZZ_CHECK(hallText(again.entries) == written, "read back differently:\n%s", written.c_str());
    for (const std::string& row : hallTable(read.entries, read.entries.size()))
        FUZZ_CHECK(characterCount(row) <= 80, "a row too wide: %s", row.c_str());
    return 0;
}
