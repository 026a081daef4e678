#include "app/HallOfFameFile.h"
#include "app/KeptGameFiles.h"
#include "app/KeptGameSteps.h"
#include "app/ProgramPaths.h"
#include "app/StepLoop.h"
#include "game/Random.h"
#include "i18n/Language.h"
#include "i18n/Translate.h"
#include "platform/TerminalBackend.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// The Finnish help; its last line tells an English reader how to get the English one. The
// languages are those the build found catalogues for.
constexpr std::string_view usage
    = N_("Käyttö: kurvimestari [-l KIELI] [--seed N | -s [all] | --help | --version]\n"
         "\n"
         "Rallitallin manageripeli 80x25-merkin päätteelle. Käynnistä se päätteessä,\n"
         "jossa on vähintään 80 saraketta ja 25 riviä ja merkistönä UTF-8 tai jokin\n"
         "yhden tavun merkistö, ja pelaa näppäimistöllä. Ctrl-C lopettaa pelin heti.\n"
         "Kesken katkennut peli (yhteys poikki, SIGTERM tai SIGQUIT) säästetään\n"
         "kansioon $XDG_STATE_HOME/kurvimestari (oletuksena ~/.local/state/kurvimestari),\n"
         "ja sitä tarjotaan jatkettavaksi seuraavalla kerralla. Jokainen loppuun asti\n"
         "pelattu peli (lopetettu q:lla tai potkuihin päättynyt) kirjataan samaan\n"
         "kansioon kunniagalleriaan.\n"
         "\n"
         "  -l, --language KIELI  pelin kieli, oletuksena fi; myös ympäristömuuttujasta\n"
         "                        KURVIMESTARI_LANGUAGE. Kielet: {languages}\n"
         "  --seed N              arvo pelin sattuma luvusta N (0-18446744073709551615)\n"
         "                        kellon sijaan: sama N ja samat näppäimet pelaavat\n"
         "                        saman pelin uudelleen\n"
         "  -s, --scores [all]    näytä kunniagallerian parhaat 20 (all: kaikki) ja\n"
         "                        lopeta. Paras on se, jolla on eniten mestaruuksia,\n"
         "                        sitten eniten kausia, sitten paras sija ja sen\n"
         "                        kauden pisteet, sitten eniten rahaa lopussa\n"
         "  -h, --help            näytä tämä ohje ja lopeta\n"
         "  --version             näytä versio ja lopeta\n"
         "\n"
         "In English: kurvimestari --language en --help\n");

// What is printed outside the game's screens goes in the locale's characters too, so that a
// player on a terminal of one byte a character reads the help, the hall and the notices.
const CharacterSet& outsideCharacters()
{
    static const CharacterSet characters = useLocaleCharacters().value_or(CharacterSet());
    return characters;
}

void say(std::FILE* stream, std::string_view text)
{
    const std::string bytes = outsideCharacters().encoded(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

// A line on stderr after the program's name.
void complain(std::string_view text)
{
    say(stderr, "kurvimestari: " + std::string(text) + "\n");
}

// One option as written: "--seed 5", "--seed=5", "-l en" and "-len" all give a name and a value.
struct Option {
    std::string_view name;
    std::optional<std::string_view> value;
};

// What the command line asks for.
struct Arguments {
    bool help = false;
    bool version = false;
    // The hall of fame to be shown: the best twenty, or with "all" every entry.
    std::optional<std::string_view> scores;
    std::optional<std::uint64_t> seed;
};

// The whole text as a seed, or nothing if it is not a plain decimal number that fits.
std::optional<std::uint64_t> parseSeed(std::string_view text)
{
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return seed;
}

bool takesValue(std::string_view name)
{
    return name == "--seed" || name == "--language";
}

// Splits the command line into options, taking the word after "--seed" or "-l" as its value.
std::vector<Option> splitOptions(int argc, char** argv)
{
    std::vector<Option> options;
    for (int index = 1; index < argc; ++index) {
        const std::string_view word = argv[index];
        Option option { word, std::nullopt };
        if (word.starts_with("--") && word.find('=') != std::string_view::npos) {
            option = { word.substr(0, word.find('=')), word.substr(word.find('=') + 1) };
        } else if (word.starts_with("-l")) {
            option.name = "--language";
            if (word.size() > 2)
                option.value = word.substr(2);
        } else if (word == "-h") {
            option.name = "--help";
        } else if (word == "-s") {
            option.name = "--scores";
        }
        // The word after --scores is its value only if it is one the option takes.
        if (option.name == "--scores" && !option.value && index + 1 < argc
            && std::string_view(argv[index + 1]) == "all")
            option.value = argv[++index];
        if (takesValue(option.name) && !option.value && index + 1 < argc)
            option.value = argv[++index];
        options.push_back(option);
    }
    return options;
}

// The language asked for by the last --language, else by KURVIMESTARI_LANGUAGE, else Finnish;
// nothing, with `failure` set, for a value that names no language the game has. This message
// is in English, as no language is known yet.
std::optional<Language> chooseLanguage(const std::vector<Option>& options, std::string& failure)
{
    std::optional<std::string_view> asked;
    for (const Option& option : options)
        if (option.name == "--language" && option.value)
            asked = option.value;
    const char* environment = std::getenv("KURVIMESTARI_LANGUAGE");
    const std::string_view source = asked ? "--language" : "KURVIMESTARI_LANGUAGE";
    if (!asked && environment)
        asked = environment;
    if (!asked)
        return Language::Finnish;
    const std::optional<Language> language = parseLanguage(*asked);
    if (!language)
        failure = std::string(source) + " takes one of " + languageList() + ", not \""
            + std::string(*asked) + "\"";
    return language;
}

// Whether --language was given without a value and nothing else named a language: the game
// cannot know which language the player reads.
bool languageLeftUnnamed(const std::vector<Option>& options)
{
    bool unnamed = false;
    for (const Option& option : options)
        if (option.name == "--language") {
            if (option.value)
                return false;
            unnamed = true;
        }
    return unnamed && !std::getenv("KURVIMESTARI_LANGUAGE");
}

// Reads the options, or says in `failure` what is wrong with them, in the game's language.
std::optional<Arguments> parseArguments(const std::vector<Option>& options, std::string& failure)
{
    Arguments arguments;
    int actions = 0;
    for (const Option& option : options) {
        const std::string_view value = option.value.value_or("");
        if (option.name == "--help" || option.name == "--version") {
            (option.name == "--help" ? arguments.help : arguments.version) = true;
            ++actions;
            if (option.value) {
                failure = tr("{option} ei ota arvoa", { { "option", option.name } });
                return std::nullopt;
            }
        } else if (option.name == "--scores") {
            arguments.scores = value;
            ++actions;
            if (option.value && value != "all") {
                failure
                    = tr("--scores ottaa vain arvon all, ei \"{value}\"", { { "value", value } });
                return std::nullopt;
            }
        } else if (takesValue(option.name) && !option.value) {
            failure = tr("{option} tarvitsee arvon (katso kurvimestari --help)",
                { { "option", option.name } });
            return std::nullopt;
        } else if (option.name == "--seed") {
            arguments.seed = parseSeed(value);
            ++actions;
            if (!arguments.seed) {
                failure = tr("--seed ottaa kokonaisluvun väliltä 0-18446744073709551615, "
                             "ei \"{value}\"",
                    { { "value", value } });
                return std::nullopt;
            }
        } else if (option.name != "--language") {
            failure = tr("tuntematon valitsin \"{option}\" (katso kurvimestari --help)",
                { { "option", option.name } });
            return std::nullopt;
        }
    }
    if (actions > 1) {
        failure = tr("--help, --version, --scores ja --seed käyvät vain yksin (katso kurvimestari "
                     "--help)");
        return std::nullopt;
    }
    return arguments;
}

// Prints the hall of fame on stdout, and on stderr what kept it from being read.
int showScores(bool all)
{
    const HallFile hall
        = readHallFile(keptGameFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
    if (!hall.notice.empty())
        complain(hall.notice);
    if (!hall.failure.empty()) {
        say(stderr,
            tr("kurvimestari: kunniagalleriaa ei voi lukea: {reason}\n",
                { { "reason", hall.failure } }));
        return 1;
    }
    for (const std::string& row :
        hallTable(hall.entries, all ? hall.entries.size() : hallShownAtMost))
        say(stdout, row + "\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    outsideCharacters(); // the locale in force from the start
    const std::vector<Option> options = splitOptions(argc, argv);
    std::string refused;
    const std::optional<Language> language = chooseLanguage(options, refused);
    if (!language) {
        complain(refused);
        return 2;
    }
    setLanguage(*language);
    const std::optional<Arguments> arguments = parseArguments(options, refused);
    if (!arguments) {
        // With the language asked for but not named, the one line says it in every language.
        if (languageLeftUnnamed(options)) {
            for (const Language other : languages())
                if (other != *language) {
                    setLanguage(other);
                    std::string again;
                    parseArguments(options, again);
                    refused += " / " + again;
                }
            setLanguage(*language);
        }
        complain(refused);
        return 2;
    }
    if (arguments->help) {
        say(stdout, tr(usage, { { "languages", languageList() } }));
        return 0;
    }
    if (arguments->version) {
        std::puts("kurvimestari " KURVIMESTARI_VERSION);
        return 0;
    }
    if (arguments->scores)
        return showScores(*arguments->scores == "all");
    const std::optional<std::uint64_t> seed = arguments->seed;
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        say(stderr, tr("kurvimestari: tarvitsee päätteen (vakiosyöte ja -tuloste)\n"));
        return 1;
    }

    std::string failure;
    std::unique_ptr<TerminalBackend> terminal = TerminalBackend::open(failure);
    if (!terminal) {
        complain(failure);
        return 1;
    }
    terminal->setPictureLocation(locatePictures(executableFolder()));
    Console console { *terminal };
    GameState state;
    ClockRandom random = seed ? ClockRandom(*seed) : ClockRandom();

    // A game cut off is kept as it stood at the start of its last main-loop pass, so that it
    // goes on from that day's menu with nothing half done.
    const std::filesystem::path keptFolder
        = keptGameFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    const FoundKeptGame found = findKeptGame(keptFolder);
    // The file gone on with stays until the game is kept again over it or ends, so that a keep
    // that fails, a kill or a power cut leaves the game as it was taken up.
    bool goingOn = false;
    std::optional<GameState> passStart;
    // The hall's file is written as the game ends, what went wrong with it said once the
    // terminal is the player's again.
    HallFile hall;
    const auto afterStep = keptGameAfterStep({
        .offered =
            [&](bool goesOn) {
                goingOn = goesOn;
                if (!goesOn)
                    found.remove();
            },
        .passStarts = [&] { passStart = state; },
        .gameOver =
            [&] {
                passStart.reset();
                found.remove();
            },
        .ended =
            [&](Ending ending) {
                hall = enterInHallFile(keptFolder, hallEntry(state, ending, seed, todaysDate()));
            },
    });
    const auto sayHall = [&] {
        if (!hall.notice.empty())
            complain(hall.notice);
        if (!hall.failure.empty())
            say(stderr,
                tr("kurvimestari: peliä ei voitu kirjata kunniagalleriaan: {reason}\n",
                    { { "reason", hall.failure } }));
    };
    try {
        runGame(console, state, random, Step::NewGame, afterStep, found.kept);
    } catch (const InputClosed& closed) {
        // Ctrl-C is the player's own way to end, the game gone on with too; anything else cut
        // the game off. It is kept while the terminal is still ours, so that a second signal
        // only sets a flag.
        const bool cutOff = closed.exitStatus != 128 + SIGINT;
        if (!cutOff && goingOn)
            found.remove();
        std::string failure;
        int error = 0;
        const bool failed = cutOff && passStart
            && !keepGame(keptFolder, *passStart, failure, goingOn ? &found.lock : nullptr, &error);
        terminal.reset();
        if (failed) {
            const std::string line = outsideCharacters().encoded(
                tr("kurvimestari: peliä ei voitu säästää: {reason}\n", { { "reason", failure } }));
            // After a hangup nobody reads it: the next start says it instead.
            if (::write(STDERR_FILENO, line.data(), line.size())
                != static_cast<ssize_t>(line.size()))
                leaveUnkeptTrace(keptFolder, error);
        }
        sayHall();
        return closed.exitStatus;
    } catch (const std::exception& error) {
        terminal.reset(); // The message must land on a terminal in its normal state.
        complain(error.what());
        return 1;
    }
    // The closing screen was drawn without a wait, so it is shown once, as it stays.
    terminal->finish(console.screen());
    sayHall();
    return 0;
}
