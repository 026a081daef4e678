#include "keptgame/KeptGame.h"

#include "base/Utf8.h"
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
// The game's own names are at most 20 characters: the manager's is cut there, and no team's
// is longer.
constexpr std::size_t textMaxCharacters = 20;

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

constexpr std::array<TextField, 3> textFields { {
    { "managerName", &GameState::managerName },
    { "teamName", &GameState::teamName },
    { "teamListName", &GameState::teamListName },
} };

constexpr std::string_view rivalPointsPrefix = "rivalPoints.";

// Names every field of GameState: a field added there without a line in the tables above
// stops the build here.
[[maybe_unused]] void everyFieldIsListed(const GameState& state)
{
    [[maybe_unused]] const auto& [day, year, managerName, teamName, teamListName, money, points,
        experience, enthusiasm, teamStrength, winChance, drivers, cars, raceWins, races, accidents,
        invoicesReceived, invoiceSlips, invoiceAmount, fanLetters, sabotageAgents, rivalPoints,
        nextOpponent, difficulty, championships, bestSeasonPlace, bestSeasonPoints]
        = state;
    static_assert(numberFields.size() + careerFields.size() + textFields.size() + 1 == 27);
}

std::string numberText(float value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // Nine significant digits always read back as the same float.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// The number as numberText writes it, and only that: no spaces, no hexadecimal, no other names.
std::optional<float> readNumber(std::string_view text)
{
    for (const std::string_view name : { "inf", "-inf", "nan", "-nan" })
        if (text == name) {
            const float value = std::strtof(std::string(text).c_str(), nullptr);
            assert(std::isinf(value) || std::isnan(value));
            return value;
        }
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at > start;
    };
    if (at < text.size() && text[at] == '-')
        ++at;
    if (!digits())
        return std::nullopt;
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!digits())
            return std::nullopt;
    }
    if (at < text.size() && text[at] == 'e') {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (!digits())
            return std::nullopt;
    }
    if (at != text.size() || text.size() > 24)
        return std::nullopt;
    const std::string copy(text);
    const float value = std::strtof(copy.c_str(), nullptr);
    // Digits beyond a float's range are no writer's; the writer names an infinity.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string escapedText(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            escaped += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unescapedText(std::string_view text)
{
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            plain += text[at];
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == '\\') {
            plain += '\\';
            at += 1;
            continue;
        }
        if (at + 3 < text.size() && text[at + 1] == 'x' && hexDigit(text[at + 2]) >= 0
            && hexDigit(text[at + 3]) >= 0) {
            plain += static_cast<char>(hexDigit(text[at + 2]) * 16 + hexDigit(text[at + 3]));
            at += 3;
            continue;
        }
        return std::nullopt;
    }
    return plain;
}

// A name as the game could have made it: valid UTF-8, one to twenty characters, each one that
// can be typed into a name.
bool isGameName(std::string_view text)
{
    const std::u32string characters = decodeUtf8(text);
    std::string again;
    for (const char32_t c : characters) {
        if (!isTypeable(c))
            return false;
        appendUtf8(again, c);
    }
    return again == text && !characters.empty() && characters.size() <= textMaxCharacters;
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
    bool hasCareer = true;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1); // a line end from another system
        ++lineNumber;

        const std::size_t equals = line.find('=');
        if (lineNumber == 1) {
            if (equals == std::string_view::npos || line.substr(0, equals) != formatName)
                return refused(tr("tiedosto ei ole Kurvimestarin tallenne"));
            hasCareer = line.substr(equals + 1) == formatVersion;
            if (!hasCareer && line.substr(equals + 1) != firstVersion)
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
    if (hasCareer) {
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
