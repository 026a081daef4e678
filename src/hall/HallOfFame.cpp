#include "hall/HallOfFame.h"

#include "base/FieldText.h"
#include "base/Utf8.h"
#include "console/NumberFormat.h"
#include "i18n/Translate.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace {

constexpr std::string_view formatName = "kurvimestari-hall-of-fame";
constexpr std::string_view formatVersion = "1";
constexpr std::size_t tableColumns = 80;

struct NumberField {
    std::string_view name;
    float HallEntry::*field;
    // The whole numbers a game can come to, or nothing for any float.
    std::optional<std::pair<float, float>> whole;
};

constexpr float most = std::numeric_limits<float>::max();

const NumberField numberFields[] = {
    { "difficulty", &HallEntry::difficulty, std::pair(0.0f, 6.0f) },
    { "seasons", &HallEntry::seasons, std::pair(0.0f, most) },
    { "championships", &HallEntry::championships, std::pair(0.0f, most) },
    { "bestSeasonPlace", &HallEntry::bestSeasonPlace,
        std::pair(0.0f, static_cast<float>(teamCount)) },
    { "bestSeasonPoints", &HallEntry::bestSeasonPoints, std::nullopt },
    { "money", &HallEntry::money, std::nullopt },
};

struct WeekField {
    std::string_view name;
    GameWeek HallEntry::*field;
};

const WeekField weekFields[] = {
    { "started", &HallEntry::started },
    { "ended", &HallEntry::ended },
};

// The week (any float, as the invoices received may be) and the year, as week/year.
std::string weekText(GameWeek week)
{
    return numberText(week.week) + "/" + numberText(week.year);
}

std::optional<GameWeek> readWeek(std::string_view text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::optional<float> week = readNumber(text.substr(0, slash));
    const std::optional<float> year = readNumber(text.substr(slash + 1));
    if (!week || !year || std::floor(*year) != *year || *year < newGameState().year)
        return std::nullopt;
    return GameWeek { *week, *year };
}

std::string_view endingName(Ending ending)
{
    return ending == Ending::Fired ? "fired" : "quit";
}

bool isDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (at != 4 && at != 7 && (text[at] < '0' || text[at] > '9'))
            return false;
    return true;
}

std::optional<std::uint64_t> readSeed(std::string_view text)
{
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()
        || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    return seed;
}

std::string entryLine(const HallEntry& entry)
{
    std::string line = "managerName=" + escapedText(entry.managerName)
        + "\tteamName=" + escapedText(entry.teamName);
    for (const NumberField& number : numberFields)
        line += "\t" + std::string(number.name) + "=" + numberText(entry.*number.field);
    for (const WeekField& week : weekFields)
        line += "\t" + std::string(week.name) + "=" + weekText(entry.*week.field);
    line += "\tending=" + std::string(endingName(entry.ending));
    line += "\tseed=" + (entry.seed ? std::to_string(*entry.seed) : std::string());
    line += "\tplayed=" + entry.played;
    return line + "\n";
}

// The entry on one line, or the reason it cannot be one.
std::optional<HallEntry> readEntry(std::string_view line, std::string& reason)
{
    std::map<std::string, std::string, std::less<>> values;
    for (std::size_t at = 0; at <= line.size();) {
        std::size_t end = line.find('\t', at);
        if (end == std::string_view::npos)
            end = line.size();
        const std::string_view field = line.substr(at, end - at);
        at = end + 1;
        const std::size_t equals = field.find('=');
        if (equals == std::string_view::npos) {
            reason = tr("rivi on rikki");
            return std::nullopt;
        }
        if (!values.emplace(field.substr(0, equals), field.substr(equals + 1)).second) {
            reason = tr("rivillä on sama tieto kahdesti");
            return std::nullopt;
        }
    }
    std::size_t used = 0;
    const auto take = [&](std::string_view name) -> const std::string* {
        const auto found = values.find(name);
        if (found == values.end()) {
            reason = tr("riviltä puuttuu \"{name}=\"", { { "name", name } });
            return nullptr;
        }
        ++used;
        return &found->second;
    };
    const auto refuse = [&](std::string_view name) {
        reason = tr("rivin \"{name}=\" arvo ei kelpaa", { { "name", name } });
        return std::nullopt;
    };

    HallEntry entry;
    for (const auto& [name, into] : { std::pair("managerName", &HallEntry::managerName),
             std::pair("teamName", &HallEntry::teamName) }) {
        const std::string* value = take(name);
        if (!value)
            return std::nullopt;
        const std::optional<std::string> plain = unescapedText(*value);
        if (!plain || !isGameName(*plain))
            return refuse(name);
        entry.*into = *plain;
    }
    for (const NumberField& number : numberFields) {
        const std::string* value = take(number.name);
        if (!value)
            return std::nullopt;
        const std::optional<float> read = readNumber(*value);
        if (!read)
            return refuse(number.name);
        if (number.whole
            && (!std::isfinite(*read) || std::floor(*read) != *read || *read < number.whole->first
                || *read > number.whole->second))
            return refuse(number.name);
        entry.*number.field = *read;
    }
    for (const WeekField& week : weekFields) {
        const std::string* value = take(week.name);
        if (!value)
            return std::nullopt;
        const std::optional<GameWeek> read = readWeek(*value);
        if (!read)
            return refuse(week.name);
        entry.*week.field = *read;
    }
    const std::string* ending = take("ending");
    if (!ending)
        return std::nullopt;
    if (*ending != endingName(Ending::Quit) && *ending != endingName(Ending::Fired))
        return refuse("ending");
    entry.ending = *ending == endingName(Ending::Fired) ? Ending::Fired : Ending::Quit;
    const std::string* seed = take("seed");
    if (!seed)
        return std::nullopt;
    if (!seed->empty()) {
        entry.seed = readSeed(*seed);
        if (!entry.seed)
            return refuse("seed");
    }
    const std::string* played = take("played");
    if (!played)
        return std::nullopt;
    if (!isDate(*played))
        return refuse("played");
    entry.played = *played;
    if (used != values.size()) {
        reason = tr("rivillä on tuntematon tieto");
        return std::nullopt;
    }
    return entry;
}

// A number for ranking: not-a-number (only from a hand-edited game) below every other.
float rankingValue(float value)
{
    return std::isnan(value) ? -std::numeric_limits<float>::infinity() : value;
}

// A best place for ranking, lower being better: no year ended is below the last place.
float placeValue(float place)
{
    return place == 0 ? static_cast<float>(teamCount + 1) : place;
}

// A number as the game prints it, without the spaces around it.
std::string shown(float value)
{
    std::string text = formatNumber(value);
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string weekShown(GameWeek week)
{
    return shown(week.week) + "/" + shown(week.year);
}

std::string difficultyShown(const HallEntry& entry)
{
    return entry.difficulty == 0 ? "?" : shown(entry.difficulty);
}

std::string endingShown(Ending ending)
{
    return std::string(ending == Ending::Fired ? tr("sai potkut") : tr("lopetti"));
}

std::string padded(std::string_view text, std::size_t width, bool right)
{
    const std::size_t count = characterCount(text);
    const std::string space(width > count ? width - count : 0, ' ');
    return right ? space + std::string(text) : std::string(text) + space;
}

// The items under an entry's first row, joined and broken into rows of at most 80 characters
// after `indent` spaces.
std::vector<std::string> detailRows(const std::vector<std::string>& items, std::size_t indent)
{
    std::vector<std::string> rows;
    std::string row;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string item = items[i] + (i + 1 < items.size() ? "," : "");
        if (!row.empty()
            && indent + characterCount(row) + 1 + characterCount(item) > tableColumns) {
            rows.push_back(std::string(indent, ' ') + row);
            row.clear();
        }
        row += (row.empty() ? "" : " ") + item;
    }
    if (!row.empty())
        rows.push_back(std::string(indent, ' ') + row);
    return rows;
}

std::vector<std::string> detailItems(const HallEntry& entry)
{
    std::vector<std::string> items;
    if (entry.bestSeasonPlace == 0)
        items.emplace_back(tr("ei yhtään kautta loppuun"));
    else
        items.push_back(tr("paras kausi: sija {place}, pisteet {points}",
            { { "place", shown(entry.bestSeasonPlace) },
                { "points", shown(entry.bestSeasonPoints) } }));
    items.push_back(tr("rahaa lopussa {money}", { { "money", shown(entry.money) } }));
    items.push_back(tr("taso {difficulty}", { { "difficulty", difficultyShown(entry) } }));
    items.push_back(tr("viikot {started}–{ended}",
        { { "started", weekShown(entry.started) }, { "ended", weekShown(entry.ended) } }));
    items.push_back(endingShown(entry.ending));
    items.push_back(tr("pelattu {date}", { { "date", entry.played } }));
    if (entry.seed)
        items.push_back(tr("siemen {seed}", { { "seed", std::to_string(*entry.seed) } }));
    return items;
}

} // namespace

HallEntry hallEntry(
    const GameState& state, Ending ending, std::optional<std::uint64_t> seed, std::string played)
{
    const float firstYear = newGameState().year;
    HallEntry entry;
    entry.managerName = state.managerName;
    entry.teamName = state.teamName;
    entry.difficulty = state.difficulty;
    entry.started = { 1, firstYear };
    entry.ended = { state.invoicesReceived + 1, state.year };
    entry.seasons = state.year - firstYear;
    entry.championships = state.championships;
    entry.bestSeasonPlace = state.bestSeasonPlace;
    entry.bestSeasonPoints = state.bestSeasonPoints;
    entry.money = state.money;
    entry.ending = ending;
    entry.seed = seed;
    entry.played = std::move(played);
    return entry;
}

bool ranksAbove(const HallEntry& better, const HallEntry& worse)
{
    const auto key = [](const HallEntry& e) {
        return std::tuple(rankingValue(e.championships), rankingValue(e.seasons),
            -placeValue(e.bestSeasonPlace), rankingValue(e.bestSeasonPoints),
            rankingValue(e.money));
    };
    return key(better) > key(worse);
}

std::vector<HallEntry> rankedHall(std::vector<HallEntry> entries)
{
    std::stable_sort(entries.begin(), entries.end(), ranksAbove);
    return entries;
}

std::string hallText(const std::vector<HallEntry>& entries)
{
    std::string text = std::string(formatName) + "=" + std::string(formatVersion) + "\n";
    for (const HallEntry& entry : entries)
        text += entryLine(entry);
    return text;
}

std::string hallProblem(std::string_view reason)
{
    return tr("Kunniagalleriaa ei voi lukea: {reason}.", { { "reason", reason } });
}

ReadHall hallTooLarge()
{
    return { {}, hallProblem(tr("tiedosto on aivan liian suuri")) };
}

ReadHall readHall(std::string_view text)
{
    if (text.empty())
        return {};
    if (text.size() > hallMaxBytes)
        return hallTooLarge();
    ReadHall hall;
    std::size_t lineNumber = 0;
    for (const std::string_view line : textLines(text)) {
        ++lineNumber;
        if (lineNumber == 1) {
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos || line.substr(0, equals) != formatName)
                return { {}, hallProblem(tr("tiedosto ei ole Kurvimestarin kunniagalleria")) };
            if (line.substr(equals + 1) != formatVersion)
                return { {}, hallProblem(tr("kunniagallerian versio on tuntematon")) };
            continue;
        }
        std::string reason;
        const std::optional<HallEntry> entry = readEntry(line, reason);
        if (!entry)
            return { {},
                hallProblem(tr("rivi {line}: {reason}",
                    { { "line", std::to_string(lineNumber) }, { "reason", reason } })) };
        hall.entries.push_back(*entry);
    }
    return hall;
}

std::string hallIsEmpty()
{
    return std::string(tr("Kunniagalleria on tyhjä: yksikään peli ei ole vielä päättynyt."));
}

std::string hallHeading()
{
    return std::string(tr("Kurvimestarin kunniagalleria, paras ensin"));
}

std::vector<std::string> hallHeadings()
{
    return { std::string(tr("Sija")), std::string(tr("Manageri")), std::string(tr("Talli")),
        std::string(tr("Mestaruudet")), std::string(tr("Kaudet")), std::string(tr("Paras sija")),
        std::string(tr("Parhaan kauden pisteet")), std::string(tr("Rahaa lopussa")),
        std::string(tr("Taso")), std::string(tr("Alkoi")), std::string(tr("Päättyi")),
        std::string(tr("Miten")), std::string(tr("Siemen")), std::string(tr("Pelattu")) };
}

std::vector<std::string> hallCells(const HallEntry& entry, std::size_t place)
{
    const bool anyYear = entry.bestSeasonPlace != 0;
    return { std::to_string(place), entry.managerName, entry.teamName, shown(entry.championships),
        shown(entry.seasons), anyYear ? shown(entry.bestSeasonPlace) : "-",
        anyYear ? shown(entry.bestSeasonPoints) : "-", shown(entry.money), difficultyShown(entry),
        weekShown(entry.started), weekShown(entry.ended), endingShown(entry.ending),
        entry.seed ? std::to_string(*entry.seed) : "", entry.played };
}

std::vector<std::string> hallTable(const std::vector<HallEntry>& entries, std::size_t shownCount)
{
    if (entries.empty())
        return { std::string(
            tr("Kunniagalleria on tyhjä: yksikään peli ei ole vielä päättynyt.")) };
    const std::vector<HallEntry> ranked = rankedHall(entries);
    const std::size_t count = std::min(shownCount, ranked.size());

    // Each column as wide as its heading or its widest value.
    const std::string headings[] = { std::string(tr("Sija")), std::string(tr("Manageri")),
        std::string(tr("Talli")), std::string(tr("Mestaruudet")), std::string(tr("Kaudet")) };
    std::vector<std::array<std::string, 5>> rows;
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back({ std::to_string(i + 1) + ".", ranked[i].managerName, ranked[i].teamName,
            shown(ranked[i].championships), shown(ranked[i].seasons) });
    std::size_t widths[5];
    for (std::size_t column = 0; column < 5; ++column) {
        widths[column] = characterCount(headings[column]);
        for (const auto& row : rows)
            widths[column] = std::max(widths[column], characterCount(row[column]));
    }
    const auto line = [&](const auto& cells) {
        std::string text;
        for (std::size_t column = 0; column < 5; ++column) {
            const bool right = column != 1 && column != 2;
            text += (column == 0 ? "" : " ") + padded(cells[column], widths[column], right);
        }
        return text;
    };

    std::vector<std::string> table { hallHeading(), "", line(headings) };
    for (std::size_t i = 0; i < count; ++i) {
        table.push_back(line(rows[i]));
        for (std::string& row : detailRows(detailItems(ranked[i]), widths[0] + 1))
            table.push_back(std::move(row));
    }
    if (count < ranked.size())
        table.push_back(tr("Näkyvissä parhaat {shown}, kaikki {count}: kurvimestari --scores all",
            { { "shown", std::to_string(count) }, { "count", std::to_string(ranked.size()) } }));
    return table;
}
