// Draws the game's four pictures and writes them as PCX files into the folder given on the
// command line, and the game's icon as PNG files in three sizes into the icon folder if one is
// given. Everything is drawn from code with a fixed random seed, so every build makes the
// same files; each random draw is a statement of its own, since the order in which a call's
// arguments are worked out differs between compilers.

#include "artwork/Canvas.h"
#include "artwork/Png.h"
#include "base/Pcx.h"
#include "i18n/Language.h"
#include "i18n/Translate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

namespace {

constexpr int width = 640;
constexpr int height = 480;

std::vector<Point> star(double centreX, double centreY, double outer, double inner)
{
    std::vector<Point> corners;
    for (int i = 0; i < 10; ++i) {
        const double angle = i * std::numbers::pi / 5;
        const double radius = i % 2 == 0 ? outer : inner;
        corners.push_back(
            { centreX + radius * std::sin(angle), centreY - radius * std::cos(angle) });
    }
    return corners;
}

// Text with a one-pixel outline all round, for titles over a busy background.
void outlinedText(Canvas& canvas, int centreX, int top, std::string_view text, int scale,
    int colour, int outline, int border)
{
    const int left = centreX - Canvas::textWidth(text, scale) / 2;
    for (int dy = -border; dy <= border; ++dy) {
        for (int dx = -border; dx <= border; ++dx)
            canvas.text(left + dx, top + dy, text, scale, outline);
    }
    canvas.text(left, top, text, scale, colour);
}

// The developer's stamp: a worn rubber-stamp mark on paper, slightly askew.
//
// Each pixel is four marks, one in each plane of the file: the paper's grain, the ink, wear
// where the ink took thinly, and a fleck. The palette makes colours of them: on bare paper a
// grain is a shade and a grain with a fleck a fibre; under the ink a grain or wear is a spot
// the ink missed and a fleck a spot of heavier ink.
Picture drawStamp()
{
    enum { grain = 1, inked = 2, worn = 4, fleck = 8 };
    constexpr Rgb paper { 236, 226, 198 };
    constexpr Rgb paperShade { 222, 209, 176 };
    constexpr Rgb ink { 176, 32, 36 };
    constexpr Rgb darkInk { 128, 18, 26 };
    constexpr Rgb fibre { 205, 190, 155 };
    Canvas canvas(width, height);
    for (int marks = 0; marks < 16; ++marks) {
        if ((marks & inked) != 0)
            canvas.setColour(marks,
                (marks & (grain | worn)) != 0 ? paper
                    : (marks & fleck) != 0    ? darkInk
                                              : ink);
        else
            canvas.setColour(marks,
                (marks & grain) == 0       ? paper
                    : (marks & fleck) != 0 ? fibre
                                           : paperShade);
    }

    // Grain and flecks come from a tile repeated every 160 by 120 pixels, too wide a step for
    // the eye to find among random specks. A speck of its own in every pixel would not pack at
    // all; these rows the file's packing finds again a tile above (120 rows are well within
    // the 32 kB that deflate looks back) and a tile to the left.
    constexpr int tileWidth = 160;
    constexpr int tileHeight = 120;
    static_assert(width % tileWidth == 0 && tileWidth % 8 == 0 && height % tileHeight == 0);
    Noise noise(1998);
    std::vector<int> tile(std::size_t(tileWidth) * tileHeight);
    for (int& marks : tile) {
        const bool grained = noise.next() < 0.10;
        const bool flecked = noise.next() < 0.07;
        marks = (grained ? grain : 0) | (flecked ? fleck : 0);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            canvas.plot(x, y, tile[std::size_t(y % tileHeight) * tileWidth + x % tileWidth]);
    }

    // The stamp is drawn upright on its own and set down turned a little, as by hand.
    Canvas stamp(width, height);
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    stamp.ring(cx, cy, 186, 204, 1);
    stamp.ring(cx, cy, 176, 180, 1);
    stamp.ring(cx, cy, 118, 124, 1);
    stamp.textOnCircle(cx, cy, 150, 0, "KURVIMESTARI", 4, 1, true);
    stamp.textOnCircle(cx, cy, 150, 180, tr("LAATULEIMA"), 4, 1, false);
    stamp.polygon(star(cx - 150, cy, 15, 6), 1);
    stamp.polygon(star(cx + 150, cy, 15, 6), 1);
    stamp.text(int(cx) - Canvas::textWidth("KM", 10) / 2, int(cy) - 72, "KM", 10, 1);
    stamp.rectangle(int(cx) - 80, int(cy) + 4, int(cx) + 80, int(cy) + 9, 1);
    stamp.text(int(cx) - Canvas::textWidth("'98", 7) / 2, int(cy) + 22, "'98", 7, 1);

    const double turn = -9 * std::numbers::pi / 180;
    Noise wear(7);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = x - cx;
            const double dy = y - cy;
            const int sx = int(std::lround(cx + dx * std::cos(turn) - dy * std::sin(turn)));
            const int sy = int(std::lround(cy + dx * std::sin(turn) + dy * std::cos(turn)));
            if (stamp.at(sx, sy) == 0)
                continue;
            // The ink takes unevenly: the grain's spots everywhere, and more wear towards the
            // lower right.
            const double thin = 0.2 * std::max(0.0, (dx + dy) / 500.0 - 0.28);
            const bool wornHere = wear.next() < thin;
            canvas.plot(x, y, canvas.at(x, y) | inked | (wornHere ? worn : 0));
        }
    }
    return canvas.result();
}

// The publisher's splash: a heap of gravel in a pit under an evening sun.
Picture drawPublisher()
{
    constexpr int sky = 0, skyCount = 64, stone = 64, stoneCount = 16, sand = 80, sandCount = 16,
                  white = 96, yellow = 97, orange = 98, shadow = 99, glow = 100, glowCount = 16;
    Canvas canvas(width, height);
    canvas.setRamp(sky, skyCount, { 8, 10, 40 }, { 96, 40, 104 });
    canvas.setRamp(stone, stoneCount, { 70, 62, 58 }, { 190, 180, 168 });
    canvas.setRamp(sand, sandCount, { 96, 66, 36 }, { 222, 182, 120 });
    canvas.setColour(white, { 250, 250, 250 });
    canvas.setColour(yellow, { 252, 212, 64 });
    canvas.setColour(orange, { 236, 120, 30 });
    canvas.setColour(shadow, { 20, 10, 24 });
    canvas.setRamp(glow, glowCount, { 120, 50, 90 }, { 255, 200, 90 });

    canvas.verticalRamp(0, height - 1, sky, skyCount);
    const double sunX = width / 2.0;
    const double sunY = 190;
    for (int i = 0; i < glowCount; ++i)
        canvas.disc(sunX, sunY, 120 - i * 5, glow + i);

    // A heap of gravel against the sun, on the floor of the pit.
    for (int y = 292; y < 332; ++y) {
        for (int x = 0; x < width; ++x) {
            const double rim = std::abs(x - sunX) / sunX;
            canvas.plot(
                x, y, sand + std::clamp(int((1 - rim) * 12) - (y - 292) / 8, 0, sandCount - 1));
        }
    }
    Noise noise(42);
    for (int i = 0; i < 900; ++i) {
        const double up = 1 - std::sqrt(noise.next());
        const double across = noise.next() * 2 - 1;
        const double size = 3 + noise.next() * 6;
        const int shade = std::clamp(int(up * 10 + noise.next() * 6), 0, stoneCount - 1);
        canvas.disc(sunX + across * 190 * (1 - up), 300 - up * 130, size, stone + shade);
    }
    canvas.shadowedText(width / 2, 350, "SORAKUOPPA", 8, yellow, shadow);
    canvas.shadowedText(width / 2, 418, "PELIT", 5, orange, shadow);
    canvas.shadowedText(width / 2, 30, tr("ESITTÄÄ"), 3, white, shadow);
    return canvas.result();
}

void drawCar(Canvas& canvas, int body, int stripe, int redStripe, int window, int tyre, int rim,
    int lamp, int outline, int helmet)
{
    const std::vector<Point> shell { { 138, 402 }, { 136, 362 }, { 150, 350 }, { 220, 345 },
        { 266, 300 }, { 370, 296 }, { 406, 340 }, { 480, 349 }, { 501, 362 }, { 503, 393 },
        { 490, 404 } };
    std::vector<Point> border;
    for (const Point& corner : shell) {
        const double dx = corner.x - 320;
        const double dy = corner.y - 360;
        const double length = std::hypot(dx, dy);
        border.push_back({ corner.x + dx / length * 3, corner.y + dy / length * 3 });
    }
    canvas.polygon(border, outline);
    canvas.polygon(shell, body);

    // Stripes are painted only on the body, so they follow its outline.
    for (int y = 368; y <= 389; ++y) {
        for (int x = 130; x <= 510; ++x) {
            if (canvas.at(x, y) == body)
                canvas.plot(x, y, y <= 381 ? stripe : (y >= 384 ? redStripe : body));
        }
    }

    canvas.polygon({ { 233, 343 }, { 269, 308 }, { 313, 306 }, { 313, 343 } }, window);
    canvas.polygon({ { 321, 343 }, { 321, 305 }, { 362, 304 }, { 393, 341 } }, window);
    canvas.disc(344, 323, 11, helmet);
    canvas.rectangle(333, 322, 352, 327, window);

    // The rear wing and its stand.
    canvas.rectangle(150, 338, 156, 350, outline);
    canvas.polygon({ { 126, 330 }, { 180, 330 }, { 178, 338 }, { 128, 339 } }, stripe);

    canvas.disc(300, 362, 18, outline);
    canvas.disc(300, 362, 16, body);
    canvas.text(300 - Canvas::textWidth("7", 3) / 2, 352, "7", 3, outline);
    canvas.text(410 - Canvas::textWidth("KM98", 2) / 2, 356, "KM98", 2, outline);

    canvas.rectangle(488, 354, 501, 363, lamp);
    canvas.disc(478, 374, 8, outline);
    canvas.disc(478, 374, 6, lamp);
    canvas.disc(459, 374, 8, outline);
    canvas.disc(459, 374, 6, lamp);

    for (double wheel : { 205.0, 436.0 }) {
        canvas.disc(wheel, 404, 38, outline);
        canvas.disc(wheel, 406, 33, tyre);
        canvas.disc(wheel, 406, 19, rim);
        canvas.disc(wheel, 406, 7, tyre);
        for (int spoke = 0; spoke < 5; ++spoke) {
            const double angle = spoke * 2 * std::numbers::pi / 5 + 0.3;
            canvas.line({ wheel, 406 },
                { wheel + 17 * std::cos(angle), 406 + 17 * std::sin(angle) }, 3, tyre);
        }
    }
    canvas.rectangle(160, 404, 166, 432, outline);
}

// The cover: the title over a rally car throwing up dust on a forest road.
Picture drawCover()
{
    constexpr int sky = 0, skyCount = 48, hills = 48, forest = 56, road = 64, roadCount = 16,
                  dust = 80, dustCount = 8, white = 88, blue = 89, red = 90, window = 91, tyre = 92,
                  rim = 93, yellow = 94, outline = 95, grass = 96, orange = 97, trunk = 98;
    Canvas canvas(width, height);
    canvas.setRamp(sky, skyCount, { 28, 76, 168 }, { 204, 226, 246 });
    canvas.setRamp(hills, 8, { 70, 100, 120 }, { 110, 140, 150 });
    canvas.setRamp(forest, 8, { 12, 40, 24 }, { 40, 88, 48 });
    canvas.setRamp(road, roadCount, { 150, 118, 82 }, { 92, 70, 50 });
    canvas.setRamp(dust, dustCount, { 150, 132, 108 }, { 226, 214, 192 });
    canvas.setColour(white, { 244, 244, 248 });
    canvas.setColour(blue, { 22, 62, 176 });
    canvas.setColour(red, { 206, 30, 32 });
    canvas.setColour(window, { 28, 38, 62 });
    canvas.setColour(tyre, { 22, 22, 22 });
    canvas.setColour(rim, { 172, 172, 184 });
    canvas.setColour(yellow, { 255, 222, 40 });
    canvas.setColour(outline, { 10, 10, 30 });
    canvas.setColour(grass, { 70, 120, 40 });
    canvas.setColour(orange, { 240, 140, 20 });
    canvas.setColour(trunk, { 80, 50, 30 });

    canvas.verticalRamp(0, 300, sky, skyCount);
    for (int x = 0; x < width; ++x) {
        const double ridge = 236 + 14 * std::sin(x / 70.0) + 8 * std::sin(x / 23.0 + 1);
        for (int y = int(ridge); y < 300; ++y)
            canvas.plot(x, y, hills + std::clamp((y - int(ridge)) / 6, 0, 7));
    }
    Noise noise(98);
    for (double x = -10; x < width + 10; x += 12 + noise.next() * 10) {
        const double base = 306 + noise.next() * 8;
        const double tall = 50 + noise.next() * 45;
        const int shade = forest + int(noise.next() * 8);
        canvas.rectangle(int(x) - 2, int(base) - 8, int(x) + 2, int(base), trunk);
        for (int tier = 0; tier < 4; ++tier) {
            const double top = base - tall + tier * tall / 5;
            const double spread = 8 + tier * 5 + tall / 12;
            canvas.polygon(
                { { x, top }, { x + spread, top + tall / 3 }, { x - spread, top + tall / 3 } },
                shade);
        }
    }

    canvas.verticalRamp(310, height - 1, road, roadCount);
    canvas.rectangle(0, 304, width - 1, 312, grass);
    for (int i = 0; i < 900; ++i) {
        const double y = 314 + noise.next() * (height - 314);
        const double x = noise.next() * width;
        const double size = 1 + noise.next() * 2;
        canvas.disc(x, y, size, road + int(noise.next() * roadCount));
    }
    canvas.ellipse(322, 440, 210, 9, road + roadCount - 1);

    // Dust thrown up behind the car, thickest near the ground.
    for (int i = 0; i < 140; ++i) {
        const double x = noise.next() * 190 - 20;
        const double y = 440 - noise.next() * 110 - (150 - x) * 0.1;
        const double size = 10 + noise.next() * 28;
        canvas.disc(x, y, size, dust + std::clamp(int((440 - y) / 15), 0, dustCount - 1));
    }

    drawCar(canvas, white, blue, red, window, tyre, rim, yellow, outline, orange);

    outlinedText(canvas, width / 2, 22, "KURVIMESTARI", 8, yellow, outline, 3);
    outlinedText(canvas, width / 2, 96, "'98", 7, red, outline, 3);
    canvas.rectangle(0, 452, width - 1, height - 1, outline);
    const std::string kind(tr("RALLITALLIN MANAGERIPELI"));
    canvas.text(width / 2 - Canvas::textWidth(kind, 3) / 2, 456, kind, 3, white);
    return canvas.result();
}

// The closing picture: a trophy between two chequered flags.
Picture drawClosing()
{
    enum {
        black,
        darkBlue,
        green,
        cyan,
        red,
        magenta,
        brown,
        lightGrey,
        darkGrey,
        lightBlue,
        lightGreen,
        lightCyan,
        lightRed,
        pink,
        yellow,
        white
    };
    Canvas canvas(width, height);
    const Rgb colours[16] = { { 0, 0, 0 }, { 8, 16, 96 }, { 0, 140, 60 }, { 0, 150, 160 },
        { 190, 20, 20 }, { 140, 30, 150 }, { 150, 96, 20 }, { 190, 190, 196 }, { 84, 84, 92 },
        { 80, 120, 255 }, { 90, 230, 110 }, { 110, 240, 250 }, { 250, 90, 90 }, { 250, 130, 210 },
        { 255, 228, 60 }, { 255, 255, 255 } };
    for (int i = 0; i < 16; ++i)
        canvas.setColour(i, colours[i]);
    canvas.fill(darkBlue);

    Noise noise(2000);
    for (int i = 0; i < 220; ++i) {
        const int x = int(noise.next() * width);
        const int y = int(noise.next() * 340);
        const int confetti = lightBlue + int(noise.next() * 6);
        const int right = x + 2 + int(noise.next() * 4);
        canvas.rectangle(x, y, right, y + 2 + int(noise.next() * 3), confetti);
    }

    // Each flag waves: its columns ride up and down a sine, darker where they face away.
    for (int flag = 0; flag < 2; ++flag) {
        const int left = flag == 0 ? 40 : 380;
        const int poleX = flag == 0 ? left - 6 : left + 220;
        canvas.rectangle(poleX, 50, poleX + 5, 336, lightGrey);
        canvas.disc(poleX + 3, 48, 6, yellow);
        for (int u = 0; u < 220; ++u) {
            const double phase = (flag == 0 ? u : 220 - u) / 34.0;
            const double wave = 9 * std::sin(phase);
            const bool away = std::cos(phase) < 0;
            for (int v = 0; v < 150; ++v) {
                const bool dark = ((u / 22) + (v / 25)) % 2 == 0;
                const int colour = dark ? (away ? black : darkGrey) : (away ? lightGrey : white);
                canvas.plot(left + u, int(66 + v + wave), colour);
            }
        }
    }

    const double cx = width / 2.0;
    canvas.ring(cx - 46, 176, 12, 19, yellow);
    canvas.ring(cx + 46, 176, 12, 19, yellow);
    std::vector<Point> bowl { { cx - 50, 140 } };
    for (int i = 0; i <= 20; ++i) {
        const double angle = std::numbers::pi * i / 20;
        bowl.push_back({ cx - 50 * std::cos(angle), 140 + 78 * std::sin(angle) });
    }
    canvas.polygon(bowl, yellow);
    canvas.ellipse(cx, 141, 50, 8, brown);
    canvas.polygon(
        { { cx + 24, 146 }, { cx + 40, 146 }, { cx + 18, 206 }, { cx + 8, 210 } }, white);
    canvas.rectangle(int(cx) - 8, 216, int(cx) + 8, 262, yellow);
    canvas.rectangle(int(cx) - 34, 262, int(cx) + 34, 280, brown);
    canvas.rectangle(int(cx) - 44, 280, int(cx) + 44, 304, darkGrey);
    canvas.text(int(cx) - Canvas::textWidth("1998", 2) / 2, 286, "1998", 2, yellow);
    canvas.text(int(cx) - Canvas::textWidth("1.", 4) / 2, 160, "1.", 4, brown);

    canvas.shadowedText(width / 2, 14, "KURVIMESTARI '98", 3, white, black);
    canvas.shadowedText(width / 2, 360, tr("KIITOS PELAAMISESTA!"), 4, yellow, black);
    canvas.shadowedText(width / 2, 414, tr("NÄHDÄÄN ENSI KAUDELLA"), 3, lightCyan, black);
    return canvas.result();
}

// The icon: the cover's rally car on a round badge. It is drawn large on the car's own
// coordinates and scaled down to each size, the badge's middle on the car's.
constexpr int iconLeft = 58;
constexpr int iconTop = 113;
constexpr int iconSide = 512;
constexpr int iconClear = 0;

Picture drawIcon()
{
    enum { clear, rim, white, blue, red, window, tyre, wheel, yellow, outline, orange, road };
    constexpr int sky = 16, skyCount = 32;
    Canvas canvas(iconLeft * 2 + iconSide, iconTop * 2 + iconSide);
    canvas.setColour(rim, { 10, 10, 30 });
    canvas.setColour(white, { 244, 244, 248 });
    canvas.setColour(blue, { 22, 62, 176 });
    canvas.setColour(red, { 206, 30, 32 });
    canvas.setColour(window, { 28, 38, 62 });
    canvas.setColour(tyre, { 22, 22, 22 });
    canvas.setColour(wheel, { 172, 172, 184 });
    canvas.setColour(yellow, { 255, 222, 40 });
    canvas.setColour(outline, { 10, 10, 30 });
    canvas.setColour(orange, { 240, 140, 20 });
    canvas.setColour(road, { 150, 118, 82 });
    canvas.setRamp(sky, skyCount, { 28, 76, 168 }, { 204, 226, 246 });
    canvas.fill(clear);

    const double centreX = iconLeft + iconSide / 2.0;
    const double centreY = iconTop + iconSide / 2.0;
    canvas.disc(centreX, centreY, 255, rim);
    canvas.disc(centreX, centreY, 243, yellow);
    const double inside = 226;
    const int ground = 432;
    for (int y = int(centreY - inside); y <= int(centreY + inside); ++y) {
        for (int x = int(centreX - inside); x <= int(centreX + inside); ++x) {
            if (std::hypot(x - centreX, y - centreY) > inside)
                continue;
            const int top = int(centreY - inside);
            canvas.plot(x, y,
                y >= ground ? road
                            : sky + std::min(skyCount - 1, (y - top) * skyCount / (ground - top)));
        }
    }
    drawCar(canvas, white, blue, red, window, tyre, wheel, yellow, outline, orange);
    return canvas.result();
}

// The icon's square scaled down to `size` pixels, each the average of the pixels it covers;
// the clear colour is transparent.
std::vector<std::uint8_t> scaleIcon(const Picture& art, int size)
{
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double red = 0, green = 0, blue = 0, cover = 0;
            int count = 0;
            for (int sy = y * iconSide / size; sy < (y + 1) * iconSide / size; ++sy) {
                for (int sx = x * iconSide / size; sx < (x + 1) * iconSide / size; ++sx) {
                    ++count;
                    const int index = art.at(iconLeft + sx, iconTop + sy);
                    if (index == iconClear)
                        continue;
                    red += art.palette[index].red;
                    green += art.palette[index].green;
                    blue += art.palette[index].blue;
                    ++cover;
                }
            }
            const double opaque = std::max(cover, 1.0);
            rgba.push_back(std::uint8_t(std::lround(red / opaque)));
            rgba.push_back(std::uint8_t(std::lround(green / opaque)));
            rgba.push_back(std::uint8_t(std::lround(blue / opaque)));
            rgba.push_back(std::uint8_t(std::lround(255 * cover / count)));
        }
    }
    return rgba;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fputs("usage: pcxartwork FOLDER [ICON_FOLDER]\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    struct Output {
        std::string_view name;
        Picture (*draw)();
        PcxFormat format;
    };
    const Output outputs[] = {
        { "leima.pcx", drawStamp, sixteenColourPlanar },
        { "rutiini.pcx", drawPublisher, eightBit },
        { "kansi.pcx", drawCover, eightBit },
        { "credits.pcx", drawClosing, sixteenColourPlanar },
    };
    // Each picture with words on it once in every language, under the name the game asks for
    // in that language.
    for (const Language language : languages()) {
        setLanguage(language);
        for (const Output& output : outputs) {
            // A language that names no picture of its own shows the Finnish one.
            const std::string_view name = trContext("picture", output.name);
            if (language != Language::Finnish && name == output.name)
                continue;
            const std::string path = folder + "/" + std::string(name);
            if (!writeFile(path, encodePcx(output.draw(), output.format))) {
                std::fprintf(stderr, "pcxartwork: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    setLanguage(Language::Finnish);
    if (argc == 3) {
        // The icon theme's layout: ICON_FOLDER/48x48/apps/kurvimestari.png and so on.
        const Picture icon = drawIcon();
        for (int size : { 48, 128, 256 }) {
            const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
            const std::filesystem::path apps = std::filesystem::path(argv[2]) / sizeName / "apps";
            std::error_code error;
            std::filesystem::create_directories(apps, error);
            const std::string path = (apps / "kurvimestari.png").string();
            if (error || !writeFile(path, encodePng(size, size, scaleIcon(icon, size)))) {
                std::fprintf(stderr, "pcxartwork: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
