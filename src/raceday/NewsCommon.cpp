#include "raceday/NewsCommon.h"

const std::array<NewsTeam, rivalCount> newsTeamTable = { {
    { 20, "ShitHeads", "ShitHeads", "ShitHeadsin", 3 },
    { 8, "HK", "HK", "HK:n", 2 },
    { 0, "Mäkelän TEAM", "Mäkelän TEAM", "Mäkelän TEAMin", 2 },
    { 1, "Erskilän Talli", "Erskilän Talli", "Erskilän Tallin", 2 },
    { 2, "The Rockkers", "The Rockkers", "The Rockkersin", 2 },
    { 3, "Lättäsen jne.", "Lättäsen Veljesten Talli", "Lättäsen Veljesten Tallin", 2 },
    { 4, "K-Talli", "K-Talli", "K-Tallin", 2 },
    { 5, "QWertylän jne.", "QWertylän Mestarit RY", "QWertylän Mestarit RY:n", 2 },
    { 6, "Masters", "Masters", "Mastersin", 3 },
    { 7, "Power Turbins", "Power Turbins", "Power Turbinsin", 2 },
    { 9, "POWER FORMULA", "POWER FORMULA", "POWER FORMULAn", 2 },
    { 10, "N.A.T.O jne.", "N.A.T.O Special TEAM", "N.A.T.O Special TEAMin", 3 },
    { 11, "Formula 1 Talli", "Formula 1 Talli", "Formula 1 Tallin", 3 },
    { 12, "K. Nummelan TEAM", "K. Nummelan TEAM", "K. Nummelan TEAMim", 2 },
    { 13, "Muskelit Oy", "Muskelit Oy", "Muskelit Oy:n", 3 },
    { 14, "VR:n Special TEAM", "VR:n Special TEAM", "VR:n Special TEAMin", 2 },
    { 15, "Lärvilä jne.", "Lärvilä Masters", "Lärvilä Mastersin", 3 },
    { 16, "Siivilä Team", "Siivilä Team", "Siivilä Teamin", 2 },
    { 17, "Routapuro jne.", "Routapuro Special Team", "Routapuro Special Teamin", 3 },
    { 18, "Munamaakarit Oy", "Munamaakarit Oy", "Munamaakarit Oy:n", 3 },
    { 19, "", "", "Tuurilaakson S.U.X.:n", 0 },
} };

