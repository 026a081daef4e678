#include "i18n/Catalogue.h"

#include "i18n/Language.h"
#include "i18n/Translate.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>
#include <set>

namespace {

std::string_view finnishOf(std::string_view key)
{
    const std::size_t separator = key.find('\x04');
    return separator == std::string_view::npos ? key : key.substr(separator + 1);
}

std::multiset<std::string_view> placeholders(std::string_view text)
{
    std::multiset<std::string_view> names;
    for (std::size_t open = text.find('{'); open != std::string_view::npos;
         open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos)
            break;
        names.insert(text.substr(open, close - open + 1));
    }
    return names;
}

std::string_view edge(std::string_view text, bool front)
{
    const std::size_t inner = front ? text.find_first_not_of(" \n") : text.find_last_not_of(" \n");
    if (inner == std::string_view::npos)
        return text;
    return front ? text.substr(0, inner) : text.substr(inner + 1);
}

} // namespace

// A translation that drops a value, or moves the text off its columns by its spaces, shows on
// the screen as a hole or a shifted field.
TEST(Catalogue, TranslationsKeepPlaceholdersAndEdges)
{
    ASSERT_NE(findCatalogue("en"), nullptr);
    for (const CatalogueEntry& entry : findCatalogue("en")->entries) {
        const std::string_view finnish = finnishOf(entry.key);
        SCOPED_TRACE(finnish);
        EXPECT_EQ(placeholders(entry.text), placeholders(finnish));
        EXPECT_EQ(edge(entry.text, true), edge(finnish, true));
        EXPECT_EQ(edge(entry.text, false), edge(finnish, false));
        EXPECT_EQ(entry.text.find_first_of("\t\x1b"), std::string_view::npos);
    }
}

TEST(Catalogue, LooksUpTheLanguageInForce)
{
    EXPECT_EQ(trContext("yes key", "k"), "k");
    EXPECT_EQ(tr("Teksti, jota ei ole käännetty"), "Teksti, jota ei ole käännetty");
    LanguageScope english(Language::English);
    EXPECT_EQ(trContext("yes key", "k"), "yY");
    EXPECT_EQ(trContext("no key", "e"), "nN");
    // A text the catalogue lacks still shows, in Finnish, rather than as nothing.
    EXPECT_EQ(tr("Teksti, jota ei ole käännetty"), "Teksti, jota ei ole käännetty");
    EXPECT_EQ(tr("{option} ei ota arvoa", { { "option", "--help" } }), "--help takes no value");
}

TEST(Catalogue, FillsPlaceholders)
{
    struct Case {
        std::string_view text;
        std::string_view filled;
    };
    const Case cases[] = {
        { "{a} ja {b}", "1 ja 22" },
        { "{b}{b}", "2222" },
        { "{c} jää", "{c} jää" },
        { "avoin { ja }", "avoin { ja }" },
        { "loppu {a", "loppu {a" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fillPlaceholders(c.text, { { "a", "1" }, { "b", "22" } }), c.filled);
    }
}

TEST(Catalogue, ParsesLanguageNames)
{
    EXPECT_EQ(parseLanguage("fi"), Language::Finnish);
    EXPECT_EQ(parseLanguage("en"), Language::English);
    for (const std::string_view bad : { "", "EN", "en_GB", "english", "xx", " en", "e" }) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(parseLanguage(bad), std::nullopt);
    }
}
