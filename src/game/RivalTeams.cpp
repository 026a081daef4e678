/*
 * Keeps one row for each rival team, with its name in the several spellings the screens need, and
 * hands a row out by index. The position of a row is the team's identity: the standings table uses
 * one index both for the name here and for the points in rivalPoints, so moving a row would give a
 * team another's points. Other constants count on positions too: hkRival is 8, the HK row, and
 * managerChangeTeamCount covers the first ten. N_ leaves a text in Finnish, so a marked name must
 * go through tr() when it is shown.
 */
#include "game/RivalTeams.h"

#include "i18n/Translate.h"

#include <cassert>

// clang-format off
const std::array<RivalTeam, rivalCount> rivalTeams { {
    // menu, ranking, standings, manager change,
    // news short (translated where it abbreviates), news full, news genitive (translated: a
    // possessive in English), protest gain
    { "Mäkelä TEAM", "Mäkelä TEAM", "Mäkelä TEAM", "Mäkelä TEAM",
      "Mäkelän TEAM", "Mäkelän TEAM", N_("Mäkelän TEAMin"), 2 },
    { "Erskilän Talli", "Erskilän Talli", "Erskilän Talli", "Erskilän talli",
      "Erskilän Talli", "Erskilän Talli", N_("Erskilän Tallin"), 2 },
    { "The Rockkers", "The Rockkers", "The Rockkers", "The Rockkers",
      "The Rockkers", "The Rockkers", N_("The Rockkersin"), 2 },
    { "Lättäsen veljesten talli", "Lättäsen veljesten Talli", "Lättäsen veljesten Talli",
      "Lättäsen veljesten Talli",
      N_("Lättäsen jne."), "Lättäsen Veljesten Talli", N_("Lättäsen Veljesten Tallin"), 2 },
    { "K-Talli", "K-Talli", "K-Talli", "Ktalli",
      "K-Talli", "K-Talli", N_("K-Tallin"), 2 },
    { "QWERTYlän mestarit RY.", "QWertylän Mestarit RY", "Qwertylän Mestarit RY",
      "QWertylän Mestarit RY",
      N_("QWertylän jne."), "QWertylän Mestarit RY", N_("QWertylän Mestarit RY:n"), 2 },
    { "Masters", "Masters", "Masters", "Masters",
      "Masters", "Masters", N_("Mastersin"), 3 },
    { "Power turbins", "Power Turbins", "POWER Turbins", "Power TURBINS",
      "Power Turbins", "Power Turbins", N_("Power Turbinsin"), 2 },
    { "HK:n talli", "HK:n Talli", "HK:n Talli", "HK:n talli",
      "HK", "HK", N_("HK:n"), 2 },
    { "POWER FORMULA", "POWER FORMULA", "POWER FORMULA", "POWER Formula",
      "POWER FORMULA", "POWER FORMULA", N_("POWER FORMULAn"), 2 },
    { "N.A.T.O. Special Team", "N.A.T.O. Special Team", "N.A.T.O. Special TEAM", "",
      N_("N.A.T.O jne."), "N.A.T.O Special TEAM", N_("N.A.T.O Special TEAMin"), 3 },
    { "Formula 1 Talli", "Formula 1 Talli", "Formula 1 Talli", "",
      "Formula 1 Talli", "Formula 1 Talli", N_("Formula 1 Tallin"), 3 },
    { "Vazu Nummelan TEAM", "Vazu Nummelan Team", "Vazu Nummelan TEAM", "",
      "K. Nummelan TEAM", "K. Nummelan TEAM", N_("K. Nummelan TEAMim"), 2 },
    { "Muskelit Oy", "Muskelit Oy", "Muskelit Oy", "",
      "Muskelit Oy", "Muskelit Oy", N_("Muskelit Oy:n"), 3 },
    { "VR:n Special Team", "VR:n Special Team", "VR:n Special Team", "",
      "VR:n Special TEAM", "VR:n Special TEAM", N_("VR:n Special TEAMin"), 2 },
    { "Lärvilä Masters", "Lärvilä Masters", "Lärvilä Masters", "",
      N_("Lärvilä jne."), "Lärvilä Masters", N_("Lärvilä Mastersin"), 3 },
    { "Siivilä Team", "Siivilä Team", "Siivilä Team", "",
      "Siivilä Team", "Siivilä Team", N_("Siivilä Teamin"), 2 },
    { "Routapuro's special team", "Routapuro's Special Team", "Routapuro's Special TEAM", "",
      N_("Routapuro jne."), "Routapuro Special Team", N_("Routapuro Special Teamin"), 3 },
    { "Munamaakarit Oy", "Munamaakarit Oy", "Munamaakarit Oy", "",
      "Munamaakarit Oy", "Munamaakarit Oy", N_("Munamaakarit Oy:n"), 3 },
    // The standings table leaves a space before this team's dots.
    { "Tuurilaakson S.U.X.", "Tuurilaakson S.U.X.", "Tuurilaakson S.U.X. ", "",
      "", "", N_("Tuurilaakson S.U.X.:n"), 0 },
    { "The Shitheads", "The Shitheads", "The Shitheads", "",
      "ShitHeads", "ShitHeads", N_("ShitHeadsin"), 3 },
} };
// clang-format on

const RivalTeam& rivalTeam(int index)
{
    // The caller must keep to this range: a build with NDEBUG drops the assert, and operator[]
    // promises no check of its own. With 21 teams, 20 is the last index that passes and 21 fails.
    assert(index >= 0 && index < rivalCount);
    // The cast comes after the range check because -1 would turn into a huge unsigned number. The
    // row has static storage and its names view string literals, so callers may keep the reference
    // and the views for the whole run.
    return rivalTeams[static_cast<std::size_t>(index)];
}
