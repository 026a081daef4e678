#include "i18n/Catalogue.h"
#include "i18n/Language.h"
#include "i18n/Translate.h"
#include "support/LanguageScope.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

using namespace std::literals;

// A site's catalogue file as the build wrote it for the tests (tests/i18n/CMakeLists.txt).
std::string siteFile(std::string_view code)
{
    std::ifstream in(
        KURVIMESTARI_TEST_SITE "/catalogue-"s + std::string(code) + ".txt", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::map<std::uint32_t, std::string_view> byHash(const std::vector<FetchedTranslation>& read)
{
    std::map<std::uint32_t, std::string_view> texts;
    for (const FetchedTranslation& translation : read)
        texts.emplace(translation.keyHash, translation.text);
    return texts;
}

std::string hashOf(std::string_view key)
{
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(keyHash(key)));
    return digits;
}

// A small catalogue file of English written as the build writes them: a text, a text with a
// context and a plural text.
const std::string smallFile = "kurvimestari-catalogue en 3\n" + hashOf("tiedostoa ei voi lukea")
    + hashOf("yes key\x04k") + hashOf("{n} auto") + "\nthe file can't be read\x1e" + "yY\x1e"
    + "{n} car\x1d{n} cars\x1d\x1e";

} // namespace

// The build's own file holds each translation the terminal's game carries, byte for byte:
// the escapes undone, the contexts and the plural forms as the program keeps them.
TEST(CatalogueFile, HoldsEveryTranslationThatTheProgramCarries)
{
    const Catalogue* english = findCatalogue("en");
    ASSERT_NE(english, nullptr);
    std::string file = siteFile("en");
    const auto read = readCatalogueFile(file, "en");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), english->entries.size());
    const std::map<std::uint32_t, std::string_view> texts = byHash(*read);
    for (const CatalogueEntry& entry : english->entries) {
        SCOPED_TRACE(entry.key);
        const auto found = texts.find(keyHash(entry.key));
        ASSERT_NE(found, texts.end());
        EXPECT_EQ(found->second, entry.text);
    }
}

// What the English catalogue has no use for: a backslash, a quote and a tab, a context with a
// semicolon and brackets, a text in pieces, three plural forms, and what is not a translation.
TEST(CatalogueFile, KeepsEveryEscapeAndFormOfItsCatalogue)
{
    std::string file = siteFile("xx");
    const auto read = readCatalogueFile(file, "xx");
    ASSERT_TRUE(read);
    const std::map<std::uint32_t, std::string_view> expected {
        { keyHash("Kenoviiva \\ ja \"lainaus\""), "Back\\slash and \"quote\"\tand tab" },
        { keyHash("menu; [item]\x04Lopeta"), "Stop it" },
        { keyHash("{n} auto"), "{n} car \"one\"\\\0{n} cars, two\0{n} cars; many\0"sv },
    };
    EXPECT_EQ(byHash(*read), expected);
}

// A game played from a file says what the game that carries its catalogue says, the forms of
// a count by the language's own rule, and the Finnish of a text the catalogue lacks.
TEST(CatalogueFile, PlaysTheLanguageAsItsCarriedCatalogue)
{
    const std::function<std::string()> said[] = {
        [] { return std::string(tr("tiedostoa ei voi lukea")); },
        [] { return std::string(trContext("yes key", "k")); },
        [] { return std::string(trContext("picture", "leima.pcx")); },
        [] {
            return tr("{option} ei ota arvoa", { { "option", "--help" } });
        },
        [] {
            return trCount(" {cars} rallikaara(t) kaipaa(vat) huoltoa ja korjausta.", 1,
                { { "cars", " 1 " } });
        },
        [] {
            return trCount(" {cars} rallikaara(t) kaipaa(vat) huoltoa ja korjausta.", 7,
                { { "cars", " 7 " } });
        },
        [] { return std::string(tr("Teksti, jota ei ole käännetty")); },
        [] {
            return trPlural("{n} auto", "{n} autoa", 3, { { "n", "3" } });
        },
    };
    for (std::size_t i = 0; i < std::size(said); ++i) {
        SCOPED_TRACE(i);
        std::string carried;
        {
            LanguageScope english(Language::English);
            carried = said[i]();
        }
        LanguageScope english(Language::English, siteFile("en"));
        ASSERT_TRUE(english.loaded);
        EXPECT_EQ(said[i](), carried);
    }
    LanguageScope english(Language::English, smallFile);
    ASSERT_TRUE(english.loaded);
    EXPECT_EQ(trContext("yes key", "k"), "yY");
    EXPECT_EQ(trPlural("{n} auto", "{n} autoa", 1, { { "n", "1" } }), "1 car");
    EXPECT_EQ(trPlural("{n} auto", "{n} autoa", 2, { { "n", "2" } }), "2 cars");
}

// A file that is not a whole catalogue of the language, as a server or a cache may hand over,
// is refused as a whole, and the game stays in Finnish.
TEST(CatalogueFile, RefusesAFileThatIsNotAWholeCatalogueOfTheLanguage)
{
    std::string withNoughts = smallFile;
    withNoughts.replace(withNoughts.find("file"), 1, "\0"s);
    std::string withBadDigit = smallFile;
    withBadDigit[std::string_view("kurvimestari-catalogue en 3\n").size() + 3] = 'g';
    const std::string huge = "kurvimestari-catalogue en 1\n" + hashOf("tiedostoa ei voi lukea")
        + "\n" + std::string(catalogueFileMaxBytes, 'a') + "\x1e";
    const std::string site = siteFile("en");
    struct Case {
        std::string_view name;
        std::string file;
    };
    const Case cases[] = {
        { "empty", "" },
        { "a page of the site", "<!DOCTYPE html>\n<html lang=\"fi\">" },
        { "another language's", "kurvimestari-catalogue xx 0\n\n" },
        { "a code that only starts the same", "kurvimestari-catalogue english 0\n\n" },
        { "no count", "kurvimestari-catalogue en \n\n" },
        { "a count with a sign", "kurvimestari-catalogue en -1\n\n" },
        { "a count past what the file holds", "kurvimestari-catalogue en 9999999\n\n" },
        { "a count past any", "kurvimestari-catalogue en 18446744073709551617\n\n" },
        { "more texts than its count", "kurvimestari-catalogue en 2" + smallFile.substr(27) },
        { "fewer texts than its count", "kurvimestari-catalogue en 4" + smallFile.substr(27) },
        { "a hash that is not hexadecimal", withBadDigit },
        { "a byte 0 in a text", withNoughts },
        { "a plural form not ended",
            "kurvimestari-catalogue en 1\n" + hashOf("{n} auto") + "\n{n} car\x1d{n} cars\x1e" },
        { "something after its texts", smallFile + "x" },
        { "two files in one", smallFile + smallFile },
        { "the build's own cut one byte short", site.substr(0, site.size() - 1) },
        { "the build's own cut in half", site.substr(0, site.size() / 2) },
        { "larger than any catalogue", huge },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = c.file;
        EXPECT_FALSE(readCatalogueFile(file, "en"));
        LanguageScope english(Language::English, c.file);
        EXPECT_FALSE(english.loaded);
        EXPECT_EQ(tr("tiedostoa ei voi lukea"), "tiedostoa ei voi lukea");
        EXPECT_EQ(trPlural("{n} auto", "{n} autoa", 2, { { "n", "2" } }), "2 autoa");
    }
    // Cut anywhere, the small file is refused too: nothing of it is taken.
    for (std::size_t size = 0; size < smallFile.size(); ++size) {
        SCOPED_TRACE(size);
        std::string file = smallFile.substr(0, size);
        EXPECT_FALSE(readCatalogueFile(file, "en"));
    }
    std::string whole = smallFile;
    EXPECT_TRUE(readCatalogueFile(whole, "en"));
}
