#pragma once

#include <string>

// One key press as the game sees it.
struct Key {
    enum class Kind {
        Character, // a printable character, in `character`
        Enter,
        Backspace,
        Other, // Escape, arrows, function keys, control keys: "a key", but never text
    };

    Kind kind = Kind::Other;
    char32_t character = 0;

    static Key text(char32_t c) { return { Kind::Character, c }; }
    static Key enter() { return { Kind::Enter, 0 }; }
    static Key backspace() { return { Kind::Backspace, 0 }; }
    static Key other() { return { Kind::Other, 0 }; }

    bool is(char32_t c) const { return kind == Kind::Character && character == c; }
    bool operator==(const Key&) const = default;
};
