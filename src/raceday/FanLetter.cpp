#include "raceday/FanLetter.h"

const std::array<std::string_view, 10> fanGreetings = {
    "Hellou !",
    "Haista kukkanen !!!!!",
    "Juu, juu...",
    "Terveeks, nääs !",
    "Huomentaa....",
    "Haloojaa ?",
    "Pöö !",
    "Iltoo !!!",
    "Terve poika !!!!",
    "Se on moro !",
};

const std::array<std::string_view, 11> fanWishes = {
    "hulluna kaljaa... Voitteko välittää ?",
    "eri paljon rahaa !",
    "sun nimikirjotuksen !!!",
    "paljon limsaa !!!!!",
    "",
    "sairaana lääkettä !",
    "paljon formatoituja korppuja.",
    "teijän kaarojen pienoismallit !!!",
    "karkkii...",
    "uuven tietokonneen ! Please !!!",
    "sun nimmaris ! Samperi !!!",
};

const std::array<std::string_view, 6> fanWishesMore = {
    "valtavasti rahhoo...",
    "teijän autoja.",
    "teijän sontaa...",
    "räkää ja kakkoo.",
    "paljon manitsua.",
    "hullun paljon mällijä!!!",
};

const std::array<std::string_view, 10> fanOpinions = {
    "Mulla ei oo ees omaa tietsikkaa.",
    "Mulla on enemmän rahhaa kun teillä !! Hahaa !",
    "Mä oon kalju. Sä et ! (ainakin luulisin) ",
    "Päätin kirjottaa ihan piruna. Halusin morkata !",
    "Antakee mulle ees vähän suklaata.. Please !!",
    "Jess ! Te ootte maailman paras talli !! Jiihaaa !!!!",
    "Vauh !!! Juuhuuu !!!! You are the best !!!",
    "Jee ! Te uotte mastereita ! Voitatte varmasti !",
    "Ootte ihan sikoja !!! MÖÖÖÖÖHHH !!!!!",
    "Te uotte hoonoin talliksa mit' mää ikänä uon nähn'!!!",
};

const std::array<std::string_view, 11> fanChatter = {
    "Mulla on paljon kirjeitä teille tulos.",
    "Meijän kotona on kolome autoo. Yks on mun.",
    "Mie oon hullu. Onko teil siel tallis paljonki autoi ?",
    "Mikä teijän tallin managerin nimi on ?",
    "Te ootte ihan roskasakkiii ! Sanokaa mun sanoneen !!!",
    "Aarghh !!! Ootte älyttömin talli johon oon ikänäni törmänny !",
    "Ugh! Ugh! Piich !!! Peace ! Piich ! Pliis !",
    "Mää oon tällänen tavan mälvääjä. Et meinasin kirjottaa.",
    "Mööh... Mun rakki sanoo et 'mööh'. Eikös oo kivaa ?!?",
    "Turpaan tulee jos ette rupee ajoo paremmin !!! Häh ???",
    "Mä ostin äskö kaupast sen Skuutterin 'Eicj of Loven(tm)'.",
};

const std::array<std::string_view, 20> fanSignatures = {
    "Make-poika, 9 vuotta",
    "Mr. NouNeim",
    "Nimim. REDA rules !!!",
    "Mä",
    "Kaarlo, Turust",
    "Erski täält Hesast",
    "Veli Kortesalo, Kouvola",
    "Asko täältä Lapista",
    "Tane",
    "R. K. Salmenkylä",
    "Nimim. Windows Winner",
    "Jaska Pölkkylä",
    "Lörtsy Kattilainen",
    "Mister Kalliopelto",
    "Pena",
    "Hessu Rytkölä",
    "Reino Paasivaara",
    "Tapio Kelloniemi",
    "PoJaT",
    "VePsU",
};

const std::array<std::string_view, 18> fanPostscripts = {
    "Polta heti luettuasi.",
    "Syö purematta.",
    "Älä lue ollenkaan !",
    "I went to the toilet, uh...",
    "Kirjotan kyllä vielä...",
    "Vastaa pian...",
    "Lisää kirjeitä tulossa.",
    "Heheeh !",
    "Räkä, räkä vaa !",
    "OK.",
    "Routapuro rules !!!",
    "Win 95 on best !",
    "Huomenna on poutaa.",
    "Ennustan teijän tallille hyvää jatko menestystä.",
    "Ai kil juu !",
    "TEIJÄN TALLI HÄVIÄÄ RUTKASTI MUILLE !!!",
    "Mun oikee nimi on Divud.",
    "No kylläpäs haisee !",
};

namespace {

constexpr int wishFromMorePool = 4;

} // namespace

void showFanLetter(Console& console, Random& random)
{
    // The frame first, over whatever the race day left on these rows.
    console.setColour(Colour::Yellow, Colour::Black);
    console.locate(17, 1);
    console.printLine("        FANIKIRJE !!!");
    console.setColour(Colour::White, Colour::Black);
    console.locate(18, 1);
    console.printLine("                                      ");
    console.locate(19, 1);
    console.printLine("Mää haluisin ");
    console.locate(21, 1);
    console.printLine("                     ");
    console.locate(22, 1);
    console.setColour(Colour::LightRed, Colour::Black);
    console.printLine("Terveisin:           ");
    console.setColour(Colour::LightBlue, Colour::Black);
    console.locate(23, 1);
    console.printLine("PS.         ");

    // Then the drawn parts, in the order they are drawn.
    const std::string_view greeting = drawFrom(random, fanGreetings);
    console.locate(18, 1);
    console.setColour(Colour::LightGreen, Colour::Black);
    console.printLine(greeting);

    const int wish = randomDraw(random, static_cast<int>(fanWishes.size()), 0);
    console.locate(19, 14);
    console.setColour(Colour::White, Colour::Black);
    if (wish == wishFromMorePool)
        console.printLine(drawFrom(random, fanWishesMore));
    else
        console.printLine(fanWishes[static_cast<std::size_t>(wish)]);

    console.locate(20, 1);
    const std::string_view opinion = drawFrom(random, fanOpinions);
    console.setColour(Colour::White, Colour::Black);
    console.printLine(opinion);

    const std::string_view chatter = drawFrom(random, fanChatter);
    console.setColour(Colour::White, Colour::Black);
    console.locate(21, 1);
    console.printLine(chatter);

    console.locate(22, 12);
    console.setColour(Colour::LightMagenta, Colour::Black);
    console.printLine(drawFrom(random, fanSignatures));

    console.locate(23, 5);
    console.setColour(Colour::Red, Colour::Black);
    console.printLine(drawFrom(random, fanPostscripts));

    console.waitKey();
}

Step receiveFanLetter(Console& console, GameState& state, Random& random)
{
    // Counted before it is shown, so the count already includes the letter on screen.
    state.fanLetters += 1;
    showFanLetter(console, random);
    return Step::MainLoopPass;
}
