#include "i18n/Catalogue.h"

#include "i18n/Language.h"
#include "i18n/Translate.h"
#include "support/LanguageScope.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// A key may carry a context ahead of a \x04 byte, and what follows that byte is the Finnish text.
// A key without one is that text as a whole.
std::string_view finnishOf(std::string_view key)
{
    const std::size_t separator = key.find('\x04');
    return separator == std::string_view::npos ? key : key.substr(separator + 1);
}

// A multiset leaves the order free, since a translation may move its values, but keeps the counts:
// {b}{b} does not equal {b}.
std::multiset<std::string_view> placeholders(std::string_view text)
{
    std::multiset<std::string_view> names;
    for (std::size_t open = text.find('{'); open != std::string_view::npos;
         open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        // A brace that never closes names no value and ends the scan.
        if (close == std::string_view::npos)
            break;
        names.insert(text.substr(open, close - open + 1));
    }
    return names;
}

std::string_view edge(std::string_view text, bool front)
{
    const std::size_t inner = front ? text.find_first_not_of(" \n") : text.find_last_not_of(" \n");
    // Text made of blanks alone, or empty text, counts whole as its own edge.
    if (inner == std::string_view::npos)
        return text;
    return front ? text.substr(0, inner) : text.substr(inner + 1);
}

} // namespace

// A translation that drops a value, or moves the text off its columns by its spaces, shows on
// the screen as a hole or a shifted field. A plural form may leave out the count it says in
// words ("your one driver"), but every value shows in some form.
TEST(Catalogue, TranslationsKeepPlaceholdersAndEdges)
{
    for (const Catalogue& catalogue : catalogues())
        for (const CatalogueEntry& entry : catalogue.entries) {
            const std::string_view finnish = finnishOf(entry.key);
            SCOPED_TRACE(std::string(catalogue.code) + ": " + std::string(finnish));
            const std::vector<std::string_view> forms = formsOf(entry.text);
            std::multiset<std::string_view> shown;
            for (const std::string_view form : forms) {
                const std::multiset<std::string_view> names = placeholders(form);
                EXPECT_TRUE(std::ranges::includes(placeholders(finnish), names)) << form;
                shown.insert(names.begin(), names.end());
                EXPECT_EQ(edge(form, true), edge(finnish, true)) << form;
                EXPECT_EQ(edge(form, false), edge(finnish, false)) << form;
                EXPECT_EQ(form.find_first_of("\t\x1b"), std::string_view::npos) << form;
            }
            for (const std::string_view name : placeholders(finnish))
                EXPECT_TRUE(shown.contains(name)) << name;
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

// A count picks its plural form in English, by the count without its sign; the Finnish game
// says its own text, the same for every count where the Finnish has one text.
TEST(Catalogue, PicksThePluralFormForTheCount)
{
    const std::string_view finnish = " {cars} rallikaara(t) kaipaa(vat) huoltoa ja korjausta.";
    struct Case {
        double count;
        std::string_view english;
    };
    const Case cases[] = {
        { 1, " your very own rally car needs servicing and repairs." },
        { -1, " your very own rally car needs servicing and repairs." },
        { 0, " your # rally cars need servicing and repairs." },
        { 2, " your # rally cars need servicing and repairs." },
        { 1e30, " your # rally cars need servicing and repairs." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(trCount(finnish, c.count, { { "cars", " # " } }),
            "  #  rallikaara(t) kaipaa(vat) huoltoa ja korjausta.");
        LanguageScope english(Language::English);
        EXPECT_EQ(trCount(finnish, c.count, { { "cars", " # " } }), c.english);
    }
    // Finnish has forms of its own where its text says them; a text missing from the catalogue
    // is said in them.
    LanguageScope english(Language::English);
    EXPECT_EQ(trPlural("{n} auto", "{n} autoa", 1, { { "n", "1" } }), "1 auto");
    EXPECT_EQ(trPlural("{n} auto", "{n} autoa", 3, { { "n", "3" } }), "3 autoa");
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
        EXPECT_EQ(tr(c.text, { { "a", "1" }, { "b", "22" } }), c.filled);
    }
}

// A number's own spaces give way to a translation's, whatever its sign, so that the English is
// written with single spaces; the Finnish text keeps them as it is written around them.
TEST(Catalogue, ANumbersSpacesGiveWayToATranslations)
{
    struct Case {
        std::string_view finnish;
        std::vector<TextArgument> arguments;
        std::string_view english;
    };
    const Case cases[] = {
        { "        KILPAILU KIERROS NRO.{round}", { { "round", " 12 " } },
            "        RACE ROUND NO. 12" },
        { "  VUODEN{year}PARHAIMMAT TALLIT :", { { "year", " 1998 " } },
            "  THE BEST TEAMS OF 1998:" },
        { "  VUODEN{year}PARHAIMMAT TALLIT :", { { "year", "-5 " } }, "  THE BEST TEAMS OF -5:" },
        { " Päivä / Vuosi:   {day}/{year}", { { "day", " 3 " }, { "year", " 1998 " } },
            " Day: 3   Year: 1998" },
        { "  PAINA. NÄET TULOKSET... (MAHIS VOITTOON{chance}%)", { { "chance", " 21 " } },
            "  PRESS A KEY FOR THE RESULTS... (CHANCE OF A WIN: 21%)" },
        { " Pisteet:{value}", { { "value", " 7 " } }, " Points: 7" },
        { " Pisteet:{value}", { { "value", "-7 " } }, " Points: -7" },
        // A value without spaces of its own, such as a name, stands as it is.
        { " Tallin nimi: {team}", { { "team", "Talli Cool" } }, " Team name: Talli Cool" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finnish);
        const auto fill = [&] {
            if (c.arguments.size() == 1)
                return tr(c.finnish, { c.arguments[0] });
            return tr(c.finnish, { c.arguments[0], c.arguments[1] });
        };
        LanguageScope english(Language::English);
        EXPECT_EQ(fill(), c.english);
    }
    // The Finnish text keeps the doubled spaces it is written with.
    EXPECT_EQ(tr("  VUODEN{year}PARHAIMMAT TALLIT :", { { "year", " 1998 " } }),
        "  VUODEN 1998 PARHAIMMAT TALLIT :");
    EXPECT_EQ(tr(" {cars} rallikaara(t) kaipaa(vat) huoltoa ja korjausta.", { { "cars", " 2 " } }),
        "  2  rallikaara(t) kaipaa(vat) huoltoa ja korjausta.");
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
