#include "pcxview/Graphics.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(Graphics, SortsTheTerminalsAnswersFromKeys)
{
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        std::vector<bool> keys; // whether each read held a key
        TerminalAnswers found;
    };
    const Case cases[] = {
        { "xterm as a VT340 draws sixel", { "\x1b[?63;1;2;4;6;9;15;16;22;28c" }, { false },
            { true, true, false } },
        { "xterm as a VT420 does not", { "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c" }, { false },
            { true, false, false } },
        { "4 as the class is a VT132, no sixel", { "\x1b[?4;6c" }, { false },
            { true, false, false } },
        { "kitty says OK, then the attributes", { "\x1b_Gi=31;OK\x1b\\\x1b[?62;c" }, { false },
            { true, false, true } },
        { "kitty ended by BEL", { "\x1b_Gi=31;OK\x07" }, { false }, { false, false, true } },
        { "kitty says no", { "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c" }, { false },
            { true, false, false } },
        { "an OK for another picture", { "\x1b_Gi=7;OK\x1b\\" }, { false },
            { false, false, false } },
        { "answers cut across reads", { "\x1b_Gi=3", "1;OK\x1b", "\\\x1b[?62;", "4c" },
            { false, false, false, false }, { true, true, true } },
        { "keys", { "x", "\x1b[A", "\x1bx", "\x1b[<0;1;1M", "\x1b[1;5P" },
            { true, true, true, true, true }, { false, false, false } },
        { "a key right after an answer", { "\x1b[?62;4cq" }, { true }, { true, true, false } },
        { "Escape right before an answer", { "\x1b\x1b[?62c" }, { true }, { true, false, false } },
        { "xterm keeps any colour", { "\x1bP1$r0;38:2::1:2:3m\x1b\\" }, { false },
            { false, false, false, true } },
        { "the colour in the old way", { "\x1bP1$r0;38;2;1;2;3m\x1b\\" }, { false },
            { false, false, false, true } },
        { "xterm without direct colours", { "\x1bP1$r0;38:5:16m\x1b\\" }, { false },
            { false, false, false, false } },
        { "a setting it does not know", { "\x1bP0$r\x1b\\" }, { false },
            { false, false, false, false } },
        { "the colour cut across reads", { "\x1bP1$r0;38:2::1", ":2:3m\x1b", "\\" },
            { false, false, false }, { false, false, false, true } },
        { "a string longer than any answer", { "\x1b_G" + std::string(200, 'A'), "x" },
            { true, true }, { false, false, false } },
        { "garbage", { "\x1b[?6", "2;\x01junk", "\x1b_Gi=31;OK" }, { false, true, false },
            { false, false, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputSorter sorter;
        for (std::size_t i = 0; i < c.reads.size(); ++i)
            EXPECT_EQ(sorter.take(c.reads[i]), c.keys[i]) << "read " << i;
        EXPECT_EQ(sorter.answers().attributes, c.found.attributes);
        EXPECT_EQ(sorter.answers().sixel, c.found.sixel);
        EXPECT_EQ(sorter.answers().kitty, c.found.kitty);
        EXPECT_EQ(sorter.answers().anyColour, c.found.anyColour);
    }
}

// Over a slow link an answer still due comes a byte at a time, its Escape first: that Escape
// waits to be told from the Escape key, and what is begun can be handed on.
TEST(Graphics, AnAnswerDueMayComeAByteAtATime)
{
    InputSorter sorter;
    for (const char byte : std::string_view("\x1b[?62;4c")) {
        SCOPED_TRACE(byte);
        EXPECT_FALSE(sorter.take(std::string_view(&byte, 1)));
    }
    EXPECT_TRUE(sorter.answers().attributes);
    EXPECT_EQ(sorter.attributesSeen(), 1);
    EXPECT_TRUE(sorter.answers().sixel);
    EXPECT_FALSE(sorter.open());

    for (const char* begun : { "\x1b", "\x1b[" }) {
        SCOPED_TRACE(begun);
        InputSorter escape;
        EXPECT_FALSE(escape.take(begun));
        EXPECT_TRUE(escape.open());
        EXPECT_EQ(escape.begun(), begun);
        EXPECT_TRUE(escape.flush()) << "nothing more came: the Escape key";
    }
    InputSorter cut;
    EXPECT_FALSE(cut.take("\x1b[?6"));
    EXPECT_EQ(cut.begun(), "\x1b[?6");
    EXPECT_FALSE(cut.flush()) << "an answer cut short is no key";
}

// An answer that comes again whole is no key; what is left open at the end of a read is, once
// nothing more comes, the key it began (Escape, Alt-P) or an answer cut short.
TEST(Graphics, ARepeatedAnswerIsNoKey)
{
    struct Case {
        const char* read;
        bool key;
    };
    const Case cases[] = { { "\x1b[?62;22c", false }, { "\x1b_Gi=31;OK\x1b\\", false },
        { "\x1bP1$r0m\x1b\\", false }, { "\x1b[?62;22cx", true }, { "\x1bP", true },
        { "\x1b_", true }, { "\x1b_G", false }, { "\x1b[?1;2", false }, { "\x1b", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.read)));
        InputSorter sorter;
        EXPECT_EQ(sorter.take(c.read) || (sorter.open() && sorter.flush()), c.key);
        EXPECT_FALSE(sorter.open());
    }
}

TEST(Graphics, TrustsTheAnswersThenTheEnvironmentThenSymbols)
{
    Surroundings xterm;
    xterm.term = "xterm-256color";
    // The iTerm variants are copies of xterm with one field changed, so a different result can
    // come only from that field.
    Surroundings iterm = xterm;
    iterm.termProgram = "iTerm.app";
    Surroundings itermOverSsh = xterm;
    itermOverSsh.lcTerminal = "iTerm2";
    Surroundings mlterm;
    mlterm.term = "mlterm"; // named as a sixel terminal

    struct Case {
        const char* name;
        TerminalAnswers answers;
        const Surroundings& surroundings;
        Graphics graphics;
    };
    // Kitty wins when both protocols are reported, and sixel comes next. A terminal that answers
    // without sixel gets symbols even if its name suggests otherwise. The iTerm rows report
    // neither protocol, so the environment decides, and lcTerminal is enough without termProgram
    // or an answer.
    const Case cases[] = {
        { "kitty over sixel", { true, true, true }, xterm, Graphics::Kitty },
        { "sixel", { true, true, false }, xterm, Graphics::Sixel },
        { "neither", { true, false, false }, xterm, Graphics::Symbols },
        { "no answer at all", {}, xterm, Graphics::Symbols },
        { "the answer over the name", { true, false, false }, mlterm, Graphics::Symbols },
        { "iTerm by its program", { true, false, false }, iterm, Graphics::Iterm },
        { "iTerm over ssh", {}, itermOverSsh, Graphics::Iterm },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooseGraphics(c.answers, c.surroundings), c.graphics);
    }
}

TEST(Graphics, AsksNeitherThroughAMultiplexerNorOnTheLinuxConsole)
{
    struct Case {
        const char* term;
        bool tmux;
        bool screen;
        bool multiplexer;
        bool ask;
    };
    // Either flag marks a multiplexer even when the terminal is called xterm, and so does a name
    // starting with tmux or screen when both flags are off. The linux row shows why there are two
    // results: it is no multiplexer, yet it is not asked either.
    const Case cases[] = {
        { "xterm-256color", false, false, false, true },
        { "xterm-256color", true, false, true, false },
        { "xterm-256color", false, true, true, false },
        { "tmux-256color", false, false, true, false },
        { "screen.xterm-256color", false, false, true, false },
        { "linux", false, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + (c.tmux ? " TMUX" : "") + (c.screen ? " STY" : ""));
        Surroundings surroundings;
        surroundings.term = c.term;
        surroundings.tmux = c.tmux;
        surroundings.screen = c.screen;
        EXPECT_EQ(insideMultiplexer(surroundings), c.multiplexer);
        EXPECT_EQ(worthAsking(surroundings), c.ask);
    }
}

TEST(Graphics, DrawsWithTheSymbolsTheTerminalHas)
{
    struct Case {
        const char* term;
        bool utf8;
        SymbolSet symbols;
    };
    // The encoding comes first: without UTF-8 even linux gets letters. With it, linux and
    // linux-16color get the console's own set, so the name is matched by its beginning, and tmux
    // is treated like xterm.
    const Case cases[] = {
        { "xterm-256color", true, SymbolSet::Blocks },
        { "tmux-256color", true, SymbolSet::Blocks },
        { "linux", true, SymbolSet::ConsoleBlocks },
        { "linux-16color", true, SymbolSet::ConsoleBlocks },
        { "xterm-256color", false, SymbolSet::Letters },
        { "linux", false, SymbolSet::Letters },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + (c.utf8 ? " UTF-8" : ""));
        Surroundings surroundings;
        surroundings.term = c.term;
        EXPECT_EQ(chooseSymbols(surroundings, c.utf8), c.symbols);
    }
}
