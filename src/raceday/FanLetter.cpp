/*
 * Composes a fan letter from pools of ready-made rows and shows it on the console.
 * receiveFanLetter counts the letter and calls showFanLetter, which prints the fixed frame and
 * then overwrites parts of it with one drawn row per pool. The pools hold the Finnish source
 * texts, and tr translates a row only when it is printed. The draws come from the shared random
 * sequence, so their number and order affect what later code draws.
 */
#include "raceday/FanLetter.h"

#include "i18n/Translate.h"

// The array's size is also the range of the draw, so adding a row here and in the header's
// declaration is enough to bring it into play.
const std::array<std::string_view, 10> fanGreetings = {
    N_("Hellou !"),
    N_("Haista kukkanen !!!!!"),
    N_("Juu, juu..."),
    N_("Terveeks, nääs !"),
    N_("Huomentaa...."),
    N_("Haloojaa ?"),
    N_("Pöö !"),
    N_("Iltoo !!!"),
    N_("Terve poika !!!!"),
    N_("Se on moro !"),
};

// The place of a row matters here: index 4 is compared with wishFromMorePool and that row is never
// printed. Inserting or removing a row before it means changing the constant as well.
const std::array<std::string_view, 11> fanWishes = {
    N_("hulluna kaljaa... Voitteko välittää ?"),
    N_("eri paljon rahaa !"),
    N_("sun nimikirjotuksen !!!"),
    N_("paljon limsaa !!!!!"),
    "",
    N_("sairaana lääkettä !"),
    N_("paljon formatoituja korppuja."),
    N_("teijän kaarojen pienoismallit !!!"),
    N_("karkkii..."),
    N_("uuven tietokonneen ! Please !!!"),
    N_("sun nimmaris ! Samperi !!!"),
};

// Reached only when the first wish draw gives 4, so one of these rows costs a second draw.
const std::array<std::string_view, 6> fanWishesMore = {
    N_("valtavasti rahhoo..."),
    N_("teijän autoja."),
    N_("teijän sontaa..."),
    N_("räkää ja kakkoo."),
    N_("paljon manitsua."),
    N_("hullun paljon mällijä!!!"),
};

// Printed from column 1 of row 20, which the frame leaves alone, so whatever stood there before is
// covered only as far as the text is printed over it.
const std::array<std::string_view, 10> fanOpinions = {
    N_("Mulla ei oo ees omaa tietsikkaa."),
    N_("Mulla on enemmän rahhaa kun teillä !! Hahaa !"),
    N_("Mä oon kalju. Sä et ! (ainakin luulisin) "),
    N_("Päätin kirjottaa ihan piruna. Halusin morkata !"),
    N_("Antakee mulle ees vähän suklaata.. Please !!"),
    N_("Jess ! Te ootte maailman paras talli !! Jiihaaa !!!!"),
    N_("Vauh !!! Juuhuuu !!!! You are the best !!!"),
    N_("Jee ! Te uotte mastereita ! Voitatte varmasti !"),
    N_("Ootte ihan sikoja !!! MÖÖÖÖÖHHH !!!!!"),
    N_("Te uotte hoonoin talliksa mit' mää ikänä uon nähn'!!!"),
};

// Printed from column 1 over the blanks that the frame puts on row 21.
const std::array<std::string_view, 11> fanChatter = {
    N_("Mulla on paljon kirjeitä teille tulos."),
    N_("Meijän kotona on kolome autoo. Yks on mun."),
    N_("Mie oon hullu. Onko teil siel tallis paljonki autoi ?"),
    N_("Mikä teijän tallin managerin nimi on ?"),
    N_("Te ootte ihan roskasakkiii ! Sanokaa mun sanoneen !!!"),
    N_("Aarghh !!! Ootte älyttömin talli johon oon ikänäni törmänny !"),
    N_("Ugh! Ugh! Piich !!! Peace ! Piich ! Pliis !"),
    N_("Mää oon tällänen tavan mälvääjä. Et meinasin kirjottaa."),
    N_("Mööh... Mun rakki sanoo et 'mööh'. Eikös oo kivaa ?!?"),
    N_("Turpaan tulee jos ette rupee ajoo paremmin !!! Häh ???"),
    N_("Mä ostin äskö kaupast sen Skuutterin 'Eicj of Loven(tm)'."),
};

// A name is signed the same in every language: only the rows with words of their own are marked.
const std::array<std::string_view, 20> fanSignatures = {
    N_("Make-poika, 9 vuotta"),
    "Mr. NouNeim",
    N_("Nimim. REDA rules !!!"),
    N_("Mä"),
    N_("Kaarlo, Turust"),
    N_("Erski täält Hesast"),
    "Veli Kortesalo, Kouvola",
    N_("Asko täältä Lapista"),
    "Tane",
    "R. K. Salmenkylä",
    N_("Nimim. Windows Winner"),
    "Jaska Pölkkylä",
    "Lörtsy Kattilainen",
    "Mister Kalliopelto",
    "Pena",
    "Hessu Rytkölä",
    "Reino Paasivaara",
    "Tapio Kelloniemi",
    N_("PoJaT"),
    "VePsU",
};

// Rows already in English, or only a name, stand as they are.
const std::array<std::string_view, 18> fanPostscripts = {
    N_("Polta heti luettuasi."),
    N_("Syö purematta."),
    N_("Älä lue ollenkaan !"),
    "I went to the toilet, uh...",
    N_("Kirjotan kyllä vielä..."),
    N_("Vastaa pian..."),
    N_("Lisää kirjeitä tulossa."),
    N_("Heheeh !"),
    N_("Räkä, räkä vaa !"),
    "OK.",
    "Routapuro rules !!!",
    N_("Win 95 on best !"),
    N_("Huomenna on poutaa."),
    N_("Ennustan teijän tallille hyvää jatko menestystä."),
    N_("Ai kil juu !"),
    N_("TEIJÄN TALLI HÄVIÄÄ RUTKASTI MUILLE !!!"),
    N_("Mun oikee nimi on Divud."),
    N_("No kylläpäs haisee !"),
};

namespace {

// An index into fanWishes, to be kept in step with the order of that array.
constexpr int wishFromMorePool = 4;

} // namespace

// Takes six draws, or seven when the wish comes from the second pool: greeting, wish, opinion,
// chatter, signature, postscript. Swapping two of them would give another letter from the same
// random sequence.
void showFanLetter(Console& console, Random& random)
{
    // The frame first, over whatever the race day left on these rows.
    console.setColour(Colour::Yellow, Colour::Black);
    console.locate(17, 1);
    console.printLine(tr("        FANIKIRJE !!!"));
    console.setColour(Colour::White, Colour::Black);
    console.locate(18, 1);
    // Blanks out older text on the greeting's row, since a greeting may be shorter than what stood
    // there.
    console.printLine("                                      ");
    console.locate(19, 1);
    console.printLine(tr("Mää haluisin "));
    console.locate(21, 1);
    console.printLine("                     ");
    console.locate(22, 1);
    console.setColour(Colour::LightRed, Colour::Black);
    // The spaces after the label clear the place where the signature goes.
    console.printLine(tr("Terveisin:           "));
    console.setColour(Colour::LightBlue, Colour::Black);
    console.locate(23, 1);
    console.printLine(tr("PS.         "));

    // Then the drawn parts, in the order they are drawn.
    const std::string_view greeting = drawFrom(random, fanGreetings);
    console.locate(18, 1);
    console.setColour(Colour::LightGreen, Colour::Black);
    console.printLine(tr(greeting));

    // Drawn as an index rather than with drawFrom, because the number itself decides which pool
    // the text comes from.
    const int wish = randomDraw(random, static_cast<int>(fanWishes.size()), 0);
    // The label "Mää haluisin " fills columns 1 to 13, so the wish carries on the sentence from
    // column 14. A translated label longer than that has its end overwritten.
    console.locate(19, 14);
    console.setColour(Colour::White, Colour::Black);
    if (wish == wishFromMorePool)
        console.printLine(tr(drawFrom(random, fanWishesMore)));
    else
        console.printLine(tr(fanWishes[static_cast<std::size_t>(wish)]));

    console.locate(20, 1);
    const std::string_view opinion = drawFrom(random, fanOpinions);
    console.setColour(Colour::White, Colour::Black);
    console.printLine(tr(opinion));

    const std::string_view chatter = drawFrom(random, fanChatter);
    console.setColour(Colour::White, Colour::Black);
    console.locate(21, 1);
    console.printLine(tr(chatter));

    // "Terveisin:" ends at column 10, so column 12 leaves one space before the name.
    console.locate(22, 12);
    console.setColour(Colour::LightMagenta, Colour::Black);
    console.printLine(tr(drawFrom(random, fanSignatures)));

    // "PS." ends at column 3, so column 5 leaves one space in the same way.
    console.locate(23, 5);
    console.setColour(Colour::Red, Colour::Black);
    console.printLine(tr(drawFrom(random, fanPostscripts)));

    // Holds the letter on screen until a key, before control goes back to the caller.
    console.waitKey();
}

// The letter ends the news part of the day: the returned step leads back to the main loop.
Step receiveFanLetter(Console& console, GameState& state, Random& random)
{
    // Counted before it is shown, so the count already includes the letter on screen.
    state.fanLetters += 1;
    showFanLetter(console, random);
    return Step::MainLoopPass;
}
