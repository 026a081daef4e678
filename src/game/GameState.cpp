#include "game/GameState.h"

GameState newGameState()
{
    GameState state;
    state.enthusiasm = 10;
    state.experience = 10;
    state.drivers = 1;
    state.cars = 1;
    state.money = 1000000;
    state.teamStrength = 10;
    state.year = 1998;
    return state;
}
