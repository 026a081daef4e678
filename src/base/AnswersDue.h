#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// What is still to come of the answers the picture viewer asked the terminal for. The game and
// the viewer take turns at reading the terminal, so each hands this to the other: the game in the
// viewer's environment (KURVIMESTARI_ANSWERS), the viewer back on the descriptor named in
// KURVIMESTARI_ANSWERS_FD as it ends. Whoever reads next takes every byte of these answers,
// whatever the gaps between them, until the last has come or their time is up.
struct AnswersDue {
    // Sets of answers still to come, each ended by the device attributes asked last.
    int count = 0;
    // Until they are given up.
    std::chrono::milliseconds left { 0 };
    // The bytes of an answer begun and not yet ended.
    std::string begun;
};

// How long a terminal over a slow or busy link may take to answer the viewer's questions.
inline constexpr std::chrono::milliseconds answerPatience { 5000 };

inline constexpr const char* answersVariable = "KURVIMESTARI_ANSWERS";
inline constexpr const char* answersDescriptorVariable = "KURVIMESTARI_ANSWERS_FD";

// "count milliseconds hex-bytes", one line.
std::string answersDueText(const AnswersDue& due);
// Nothing for a text not written so.
std::optional<AnswersDue> parseAnswersDue(std::string_view text);
