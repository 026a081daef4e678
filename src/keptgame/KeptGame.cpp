#include "keptgame/KeptGame.h"

#include "base/FieldText.h"
#include "i18n/Translate.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>

namespace {

constexpr std::string_view formatName = "kurvimestari-kept-game";
constexpr std::string_view formatVersion = "2";
// The first version had no career lines; such a game reads with the career unknown.
constexpr std::string_view firstVersion = "1";

struct NumberField {
    std::string_view name;
    float GameState::*field;
};

constexpr std::array<NumberField, 19> numberFields { {
    { "day", &GameState::day },
    { "year", &GameState::year },
    { "money", &GameState::money },
    { "points", &GameState::points },
    { "experience", &GameState::experience },
    { "enthusiasm", &GameState::enthusiasm },
    { "teamStrength", &GameState::teamStrength },
    { "winChance", &GameState::winChance },
    { "drivers", &GameState::drivers },
    { "cars", &GameState::cars },
    { "raceWins", &GameState::raceWins },
    { "races", &GameState::races },
    { "accidents", &GameState::accidents },
    { "invoicesReceived", &GameState::invoicesReceived },
    { "invoiceSlips", &GameState::invoiceSlips },
    { "invoiceAmount", &GameState::invoiceAmount },
    { "fanLetters", &GameState::fanLetters },
    { "sabotageAgents", &GameState::sabotageAgents },
    { "nextOpponent", &GameState::nextOpponent },
} };

// The lines the second version added.
constexpr std::array<NumberField, 4> careerFields { {
    { "difficulty", &GameState::difficulty },
    { "championships", &GameState::championships },
    { "bestSeasonPlace", &GameState::bestSeasonPlace },
    { "bestSeasonPoints", &GameState::bestSeasonPoints },
} };

struct TextField {
    std::string_view name;
    std::string GameState::*field;
};

constexpr std::array<TextField, 2> textFields { {
    { "managerName", &GameState::managerName },
    { "teamName", &GameState::teamName },
} };

// The first version kept the team's name twice, the second time as the ranking's; that line is
// read only to be the same.
constexpr std::string_view firstVersionTeamName = "teamListName";

constexpr std::string_view rivalPointsPrefix = "rivalPoints.";

// Names every field of GameState: a field added there without a line in the tables above
// stops the build here.
[[maybe_unused]] void everyFieldIsListed(const GameState& state)
{
    [[maybe_unused]] const auto& [day, year, managerName, teamName, money, points, experience,
        enthusiasm, teamStrength, winChance, drivers, cars, raceWins, races, accidents,
        invoicesReceived, invoiceSlips, invoiceAmount, fanLetters, sabotageAgents, rivalPoints,
        nextOpponent, difficulty, championships, bestSeasonPlace, bestSeasonPoints]
        = state;
    static_assert(numberFields.size() + careerFields.size() + textFields.size() + 1 == 26);
}

// A line of the file as a player looking for it would see its start.
std::string lineOf(std::string_view name)
{
    return "\"" + std::string(name) + "=\"";
}

KeptGame refused(std::string_view reason)
{
    return { std::nullopt, keptGameProblem(reason) };
}

} // namespace

std::string keptGameProblem(std::string_view reason)
{
    return tr("Kesken jäänyttä peliä ei voi jatkaa: {reason}.", { { "reason", reason } });
}

bool canBeKept(const GameState& state)
{
    const auto whole = [](float value, float least, float most) {
        return std::isfinite(value) && std::floor(value) == value && value >= least
            && value <= most;
    };
    constexpr float most = std::numeric_limits<float>::max();
    // A pass raises the day past the last menu day just before the invoice sets it back to 0.
    if (!whole(state.day, 0, menuDaysPerWeek + 1) || !whole(state.year, newGameState().year, most)
        || !whole(state.drivers, 0, most) || !whole(state.cars, 0, most)
        || !whole(state.nextOpponent, 0, rivalCount - 1) || !whole(state.difficulty, 0, 6)
        || !whole(state.championships, 0, most) || !whole(state.bestSeasonPlace, 0, teamCount))
        return false;
    for (const float points : state.rivalPoints)
        if (!whole(points, -most, most))
            return false;
    for (const TextField& field : textFields)
        if (!isGameName(state.*field.field))
            return false;
    return true;
}

MenuDay firstMenuDay(const GameState& kept)
{
    if (kept.day + 1 <= menuDaysPerWeek)
        return { kept.day + 1, kept.year };
    const bool yearEnds = kept.invoicesReceived + 1 >= invoicesPerYear;
    return { 1, yearEnds ? kept.year + 1 : kept.year };
}

std::string keptGameText(const GameState& state)
{
    std::string text = std::string(formatName) + "=" + std::string(formatVersion) + "\n";
    for (const TextField& field : textFields)
        text += std::string(field.name) + "=" + escapedText(state.*field.field) + "\n";
    for (const NumberField& number : numberFields)
        text += std::string(number.name) + "=" + numberText(state.*number.field) + "\n";
    for (const NumberField& number : careerFields)
        text += std::string(number.name) + "=" + numberText(state.*number.field) + "\n";
    for (std::size_t i = 0; i < state.rivalPoints.size(); ++i)
        text += std::string(rivalPointsPrefix) + std::to_string(i) + "="
            + numberText(state.rivalPoints[i]) + "\n";
    return text;
}

KeptGame keptGameTooLarge()
{
    return refused(tr("tiedosto on aivan liian suuri"));
}

KeptGame readKeptGame(std::string_view text)
{
    if (text.size() > keptGameMaxBytes)
        return keptGameTooLarge();

    std::map<std::string, std::string, std::less<>> values;
    bool ofFirstVersion = false;
    int lineNumber = 0;
    for (const std::string_view line : textLines(text)) {
        ++lineNumber;

        const std::size_t equals = line.find('=');
        if (lineNumber == 1) {
            if (equals == std::string_view::npos || line.substr(0, equals) != formatName)
                return refused(tr("tiedosto ei ole Kurvimestarin tallenne"));
            ofFirstVersion = line.substr(equals + 1) == firstVersion;
            if (!ofFirstVersion && line.substr(equals + 1) != formatVersion)
                return refused(tr("tallenteen versio on tuntematon"));
            continue;
        }
        if (equals == std::string_view::npos)
            return refused(tr("rivi {line} on rikki", { { "line", std::to_string(lineNumber) } }));
        if (!values.emplace(line.substr(0, equals), line.substr(equals + 1)).second)
            return refused(tr("rivin {line} tieto on jo kerran annettu",
                { { "line", std::to_string(lineNumber) } }));
    }
    if (lineNumber == 0)
        return refused(tr("tiedosto on tyhjä"));

    GameState state;
    std::size_t used = 0;
    const auto take = [&](std::string_view name) -> const std::string* {
        const auto found = values.find(name);
        if (found == values.end())
            return nullptr;
        ++used;
        return &found->second;
    };
    for (const TextField& field : textFields) {
        const std::string* value = take(field.name);
        if (!value)
            return refused(tr("rivi {line} puuttuu", { { "line", lineOf(field.name) } }));
        const std::optional<std::string> plain = unescapedText(*value);
        if (!plain || !isGameName(*plain))
            return refused(tr("rivin {line} nimi ei kelpaa", { { "line", lineOf(field.name) } }));
        state.*field.field = *plain;
    }
    if (ofFirstVersion) {
        const std::string* again = take(firstVersionTeamName);
        if (!again)
            return refused(tr("rivi {line} puuttuu", { { "line", lineOf(firstVersionTeamName) } }));
        if (unescapedText(*again) != state.teamName)
            return refused(
                tr("rivin {line} nimi ei kelpaa", { { "line", lineOf(firstVersionTeamName) } }));
    }
    const auto readField = [&](std::string_view name, float& into) -> std::optional<KeptGame> {
        const std::string* value = take(name);
        if (!value)
            return refused(tr("rivi {line} puuttuu", { { "line", lineOf(name) } }));
        const std::optional<float> number = readNumber(*value);
        if (!number)
            return refused(tr("rivin {line} luku ei kelpaa", { { "line", lineOf(name) } }));
        into = *number;
        return std::nullopt;
    };
    for (const NumberField& field : numberFields)
        if (std::optional<KeptGame> problem = readField(field.name, state.*field.field))
            return *problem;
    if (!ofFirstVersion) {
        for (const NumberField& field : careerFields)
            if (std::optional<KeptGame> problem = readField(field.name, state.*field.field))
                return *problem;
    }
    for (std::size_t i = 0; i < state.rivalPoints.size(); ++i)
        if (std::optional<KeptGame> problem
            = readField(std::string(rivalPointsPrefix) + std::to_string(i), state.rivalPoints[i]))
            return *problem;
    if (used != values.size())
        return refused(tr("siinä on tuntematon tieto"));
    // Numbers no game can come to, such as a rival that is not in the table or half a day,
    // would only lead the game astray.
    if (!canBeKept(state))
        return refused(tr("siinä on lukuja, joihin peli ei päädy"));
    return { state, {} };
}
