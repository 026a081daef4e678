#include "game/RivalTeams.h"

#include "game/GameState.h"

#include <array>
#include <cassert>

namespace {

constexpr std::array<std::string_view, rivalCount> names = {
    "Mäkelä TEAM",
    "Erskilän Talli",
    "The Rockkers",
    "Lättäsen veljesten talli",
    "K-Talli",
    "QWERTYlän mestarit RY.",
    "Masters",
    "Power turbins",
    "HK:n talli",
    "POWER FORMULA",
    "N.A.T.O. Special Team",
    "Formula 1 Talli",
    "Vazu Nummelan TEAM",
    "Muskelit Oy",
    "VR:n Special Team",
    "Lärvilä Masters",
    "Siivilä Team",
    "Routapuro's special team",
    "Munamaakarit Oy",
    "Tuurilaakson S.U.X.",
    "The Shitheads",
};

} // namespace

std::string_view rivalTeamName(int index)
{
    assert(index >= 0 && index < rivalCount);
    return names[static_cast<std::size_t>(index)];
}
