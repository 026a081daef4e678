#include "game/RivalTeams.h"

#include "i18n/Translate.h"

#include <cassert>

// clang-format off
const std::array<RivalTeam, rivalCount> rivalTeams { {
    // menu, ranking, standings, manager change,
    // news short, news full, news genitive (translated: a possessive in English), protest gain.
    // In English a team has one name, the standings', so each spelling that differs from it is
    // marked for translation.
    { "Mäkelä TEAM", "Mäkelä TEAM", "Mäkelä TEAM", "Mäkelä TEAM",
      NC_("team", "Mäkelän TEAM"), NC_("team", "Mäkelän TEAM"), N_("Mäkelän TEAMin"), 2 },
    { "Erskilän Talli", "Erskilän Talli", "Erskilän Talli", NC_("team", "Erskilän talli"),
      "Erskilän Talli", "Erskilän Talli", N_("Erskilän Tallin"), 2 },
    { "The Rockkers", "The Rockkers", "The Rockkers", "The Rockkers",
      "The Rockkers", "The Rockkers", N_("The Rockkersin"), 2 },
    { NC_("team", "Lättäsen veljesten talli"), "Lättäsen veljesten Talli",
      "Lättäsen veljesten Talli", "Lättäsen veljesten Talli", NC_("team", "Lättäsen jne."),
      NC_("team", "Lättäsen Veljesten Talli"), N_("Lättäsen Veljesten Tallin"), 2 },
    { "K-Talli", "K-Talli", "K-Talli", NC_("team", "Ktalli"),
      "K-Talli", "K-Talli", N_("K-Tallin"), 2 },
    { NC_("team", "QWERTYlän mestarit RY."), NC_("team", "QWertylän Mestarit RY"),
      "Qwertylän Mestarit RY", NC_("team", "QWertylän Mestarit RY"),
      NC_("team", "QWertylän jne."), NC_("team", "QWertylän Mestarit RY"),
      N_("QWertylän Mestarit RY:n"), 2 },
    { "Masters", "Masters", "Masters", "Masters",
      "Masters", "Masters", N_("Mastersin"), 3 },
    { NC_("team", "Power turbins"), NC_("team", "Power Turbins"), "POWER Turbins",
      NC_("team", "Power TURBINS"), NC_("team", "Power Turbins"), NC_("team", "Power Turbins"),
      N_("Power Turbinsin"), 2 },
    { NC_("team", "HK:n talli"), "HK:n Talli", "HK:n Talli", NC_("team", "HK:n talli"),
      NC_("team", "HK"), NC_("team", "HK"), N_("HK:n"), 2 },
    { "POWER FORMULA", "POWER FORMULA", "POWER FORMULA", NC_("team", "POWER Formula"),
      "POWER FORMULA", "POWER FORMULA", N_("POWER FORMULAn"), 2 },
    { NC_("team", "N.A.T.O. Special Team"), NC_("team", "N.A.T.O. Special Team"),
      "N.A.T.O. Special TEAM", "", NC_("team", "N.A.T.O jne."), NC_("team", "N.A.T.O Special TEAM"),
      N_("N.A.T.O Special TEAMin"), 3 },
    { "Formula 1 Talli", "Formula 1 Talli", "Formula 1 Talli", "",
      "Formula 1 Talli", "Formula 1 Talli", N_("Formula 1 Tallin"), 3 },
    { "Vazu Nummelan TEAM", NC_("team", "Vazu Nummelan Team"), "Vazu Nummelan TEAM", "",
      NC_("team", "K. Nummelan TEAM"), NC_("team", "K. Nummelan TEAM"), N_("K. Nummelan TEAMim"),
      2 },
    { "Muskelit Oy", "Muskelit Oy", "Muskelit Oy", "",
      "Muskelit Oy", "Muskelit Oy", N_("Muskelit Oy:n"), 3 },
    { "VR:n Special Team", "VR:n Special Team", "VR:n Special Team", "",
      NC_("team", "VR:n Special TEAM"), NC_("team", "VR:n Special TEAM"), N_("VR:n Special TEAMin"),
      2 },
    { "Lärvilä Masters", "Lärvilä Masters", "Lärvilä Masters", "",
      NC_("team", "Lärvilä jne."), "Lärvilä Masters", N_("Lärvilä Mastersin"), 3 },
    { "Siivilä Team", "Siivilä Team", "Siivilä Team", "",
      "Siivilä Team", "Siivilä Team", N_("Siivilä Teamin"), 2 },
    { NC_("team", "Routapuro's special team"), NC_("team", "Routapuro's Special Team"),
      "Routapuro's Special TEAM", "", NC_("team", "Routapuro jne."),
      NC_("team", "Routapuro Special Team"), N_("Routapuro Special Teamin"), 3 },
    { "Munamaakarit Oy", "Munamaakarit Oy", "Munamaakarit Oy", "",
      "Munamaakarit Oy", "Munamaakarit Oy", N_("Munamaakarit Oy:n"), 3 },
    // The standings table leaves a space before this team's dots.
    { "Tuurilaakson S.U.X.", "Tuurilaakson S.U.X.", "Tuurilaakson S.U.X. ", "",
      "", "", N_("Tuurilaakson S.U.X.:n"), 0 },
    { "The Shitheads", "The Shitheads", "The Shitheads", "",
      NC_("team", "ShitHeads"), NC_("team", "ShitHeads"), N_("ShitHeadsin"), 3 },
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
