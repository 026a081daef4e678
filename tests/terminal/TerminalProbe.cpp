// A small program on the real terminal backend for the terminal tests: it draws a fixed screen
// and says which key it got, so that the tests see what the backend does without the game.
//   q: quit normally          p: pause for 2 seconds      l: read a line
//   v: show the picture kuva.pcx for 5 seconds with the viewer named on the probe's command
//      line: terminal_probe [VIEWER]
#include "console/Console.h"
#include "platform/TerminalBackend.h"

#include <cstdio>

namespace {

std::string describe(const Key& key)
{
    switch (key.kind) {
    case Key::Kind::Character: {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(key.character));
        return code;
    }
    case Key::Kind::Enter:
        return "Enter";
    case Key::Kind::Backspace:
        return "Backspace";
    case Key::Kind::Other:
        return "Other";
    }
    return "?";
}

void printAt(Console& console, int row, std::string text)
{
    text.resize(40, ' ');
    console.locate(row, 1);
    console.print(text);
}

void drawFixedScreen(Console& console)
{
    console.setColour(Colour::White, Colour::Black);
    console.clear();
    console.printLine("Ääkköset: äöå ÄÖÅ");
    console.printLine("┌──┐");
    console.printLine("└──┘");
    for (int colour = 0; colour < colourCount; ++colour) {
        console.setColour(static_cast<Colour>(colour), Colour::Black);
        console.print("#");
    }
    console.endLine();
    for (int colour = 0; colour < colourCount; ++colour) {
        console.setColour(Colour::White, static_cast<Colour>(colour));
        console.print("o");
    }
    console.setColour(Colour::LightGrey, Colour::Black);
}

} // namespace

int main(int argc, char** argv)
{
    std::string failure;
    std::unique_ptr<TerminalBackend> terminal = TerminalBackend::open(failure);
    if (!terminal) {
        std::fprintf(stderr, "terminal_probe: %s\n", failure.c_str());
        return 1;
    }
    if (argc > 1)
        terminal->setPictureLocation({ argv[1], "" });
    Console console { *terminal };
    drawFixedScreen(console);
    try {
        for (int count = 1;; ++count) {
            const Key key = console.waitKey();
            printAt(console, 10, "Näppäin " + std::to_string(count) + ": " + describe(key));
            if (key.is(U'q'))
                break;
            if (key.is(U'p')) {
                console.pause(2);
                printAt(console, 12, terminal->takeKey() ? "tauko: näppäin" : "tauko: aika");
            }
            if (key.is(U'l')) {
                // A hint drawn below the prompt in other colours leaves the pen in them.
                console.setColour(Colour::Yellow, Colour::Blue);
                printAt(console, 16, "Kirjoita rivi");
                console.setColour(Colour::LightGrey, Colour::Black);
                console.locate(13, 1);
                const std::string line = console.readLine("Rivi", Mark::Question);
                printAt(console, 14, "[" + line + "]");
            }
            if (key.is(U'v')) {
                const bool shown = console.showPicture("kuva.pcx", 5);
                printAt(console, 15, shown ? "kuva: näytetty" : "kuva: ei näytetty");
            }
        }
    } catch (const InputClosed& closed) {
        return closed.exitStatus;
    }
    terminal->finish(console.screen());
    return 0;
}
