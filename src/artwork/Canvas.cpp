#include "artwork/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;
constexpr int glyphAdvance = glyphWidth + 1;

struct Glyph {
    char32_t character;
    std::array<const char*, glyphHeight> rows;
};

// Our own 5x7 letters, drawn for the game's titles.
constexpr Glyph glyphs[] = {
    { U' ', { ".....", ".....", ".....", ".....", ".....", ".....", "....." } },
    { U'A', { ".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" } },
    { U'B', { "####.", "#...#", "#...#", "####.", "#...#", "#...#", "####." } },
    { U'C', { ".###.", "#...#", "#....", "#....", "#....", "#...#", ".###." } },
    { U'D', { "####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####." } },
    { U'E', { "#####", "#....", "#....", "####.", "#....", "#....", "#####" } },
    { U'F', { "#####", "#....", "#....", "####.", "#....", "#....", "#...." } },
    { U'G', { ".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####" } },
    { U'H', { "#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" } },
    { U'I', { ".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###." } },
    { U'J', { "..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.." } },
    { U'K', { "#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#" } },
    { U'L', { "#....", "#....", "#....", "#....", "#....", "#....", "#####" } },
    { U'M', { "#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#" } },
    { U'N', { "#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#" } },
    { U'O', { ".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###." } },
    { U'P', { "####.", "#...#", "#...#", "####.", "#....", "#....", "#...." } },
    { U'Q', { ".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#" } },
    { U'R', { "####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#" } },
    { U'S', { ".####", "#....", "#....", ".###.", "....#", "....#", "####." } },
    { U'T', { "#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.." } },
    { U'U', { "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###." } },
    { U'V', { "#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.." } },
    { U'W', { "#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#." } },
    { U'X', { "#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#" } },
    { U'Y', { "#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.." } },
    { U'Z', { "#####", "....#", "...#.", "..#..", ".#...", "#....", "#####" } },
    { U'Ä', { ".#.#.", ".....", ".###.", "#...#", "#####", "#...#", "#...#" } },
    { U'Ö', { ".#.#.", ".....", ".###.", "#...#", "#...#", "#...#", ".###." } },
    { U'Å', { "..#..", ".#.#.", ".###.", "#...#", "#####", "#...#", "#...#" } },
    { U'0', { ".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###." } },
    { U'1', { "..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###." } },
    { U'2', { ".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####" } },
    { U'3', { "#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###." } },
    { U'4', { "...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#." } },
    { U'5', { "#####", "#....", "####.", "....#", "....#", "#...#", ".###." } },
    { U'6', { "..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###." } },
    { U'7', { "#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..." } },
    { U'8', { ".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###." } },
    { U'9', { ".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.." } },
    { U'!', { "..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.." } },
    { U'.', { ".....", ".....", ".....", ".....", ".....", ".##..", ".##.." } },
    { U',', { ".....", ".....", ".....", ".....", ".##..", "..#..", ".#..." } },
    { U'\'', { "..#..", "..#..", ".#...", ".....", ".....", ".....", "....." } },
    { U'-', { ".....", ".....", ".....", ".###.", ".....", ".....", "....." } },
    { U':', { ".....", ".##..", ".##..", ".....", ".##..", ".##..", "....." } },
    { U'?', { ".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.." } },
    { U'&', { ".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#" } },
    { U'/', { ".....", "....#", "...#.", "..#..", ".#...", "#....", "....." } },
    { U'*', { ".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....." } },
    { U'(', { "...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#." } },
    { U')', { ".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..." } },
};

char32_t upperCase(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - U'a' + U'A';
    if (c == U'ä')
        return U'Ä';
    if (c == U'ö')
        return U'Ö';
    if (c == U'å')
        return U'Å';
    return c;
}

const Glyph& glyphFor(char32_t c)
{
    c = upperCase(c);
    for (const Glyph& glyph : glyphs) {
        if (glyph.character == c)
            return glyph;
    }
    return glyphs[0];
}

// Only the two-byte forms are needed for the letters the font has; anything else is a blank.
std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < text.size()) {
            const unsigned char next = static_cast<unsigned char>(text[++i]);
            out.push_back(char32_t((lead & 0x1F) << 6 | (next & 0x3F)));
        } else {
            out.push_back(U' ');
        }
    }
    return out;
}

bool glyphPixel(const Glyph& glyph, int column, int row)
{
    return column >= 0 && column < glyphWidth && row >= 0 && row < glyphHeight
        && glyph.rows[std::size_t(row)][column] == '#';
}

constexpr int bayer[4][4]
    = { { 0, 8, 2, 10 }, { 12, 4, 14, 6 }, { 3, 11, 1, 9 }, { 15, 7, 13, 5 } };

} // namespace

Canvas::Canvas(int width, int height)
{
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(std::size_t(width) * std::size_t(height), 0);
}

void Canvas::setColour(int index, Rgb colour)
{
    picture.palette[std::size_t(index)] = colour;
}

void Canvas::setRamp(int first, int count, Rgb from, Rgb to)
{
    for (int i = 0; i < count; ++i) {
        const double t = count > 1 ? double(i) / (count - 1) : 0.0;
        auto mix = [t](int a, int b) { return std::uint8_t(std::lround(a + (b - a) * t)); };
        setColour(first + i,
            { mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue) });
    }
}

void Canvas::plot(int x, int y, int colour)
{
    if (x >= 0 && y >= 0 && x < width() && y < height())
        picture.at(x, y) = std::uint8_t(colour);
}

int Canvas::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return 0;
    return picture.at(x, y);
}

void Canvas::fill(int colour)
{
    std::fill(picture.pixels.begin(), picture.pixels.end(), std::uint8_t(colour));
}

void Canvas::rectangle(int left, int top, int right, int bottom, int colour)
{
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            plot(x, y, colour);
    }
}

void Canvas::ellipse(double centreX, double centreY, double radiusX, double radiusY, int colour)
{
    for (int y = int(std::floor(centreY - radiusY)); y <= int(std::ceil(centreY + radiusY)); ++y) {
        for (int x = int(std::floor(centreX - radiusX)); x <= int(std::ceil(centreX + radiusX));
             ++x) {
            const double dx = (x + 0.5 - centreX) / radiusX;
            const double dy = (y + 0.5 - centreY) / radiusY;
            if (dx * dx + dy * dy <= 1.0)
                plot(x, y, colour);
        }
    }
}

void Canvas::ring(double centreX, double centreY, double inner, double outer, int colour)
{
    for (int y = int(std::floor(centreY - outer)); y <= int(std::ceil(centreY + outer)); ++y) {
        for (int x = int(std::floor(centreX - outer)); x <= int(std::ceil(centreX + outer)); ++x) {
            const double distance = std::hypot(x + 0.5 - centreX, y + 0.5 - centreY);
            if (distance >= inner && distance <= outer)
                plot(x, y, colour);
        }
    }
}

void Canvas::polygon(const std::vector<Point>& corners, int colour)
{
    if (corners.size() < 3)
        return;
    double top = corners[0].y;
    double bottom = corners[0].y;
    for (const Point& corner : corners) {
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    std::vector<double> crossings;
    for (int y = std::max(0, int(std::floor(top))); y <= std::min(height() - 1, int(bottom)); ++y) {
        const double scan = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Point& a = corners[i];
            const Point& b = corners[(i + 1) % corners.size()];
            if ((a.y <= scan && b.y > scan) || (b.y <= scan && a.y > scan))
                crossings.push_back(a.x + (scan - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            for (int x = int(std::ceil(crossings[i] - 0.5));
                 x <= int(std::floor(crossings[i + 1] - 0.5)); ++x)
                plot(x, y, colour);
        }
    }
}

void Canvas::line(Point from, Point to, double thickness, int colour)
{
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    if (length == 0) {
        disc(from.x, from.y, thickness / 2, colour);
        return;
    }
    const double nx = -(to.y - from.y) / length * thickness / 2;
    const double ny = (to.x - from.x) / length * thickness / 2;
    polygon({ { from.x + nx, from.y + ny }, { to.x + nx, to.y + ny }, { to.x - nx, to.y - ny },
                { from.x - nx, from.y - ny } },
        colour);
}

void Canvas::verticalRamp(int top, int bottom, int first, int count)
{
    for (int y = top; y <= bottom; ++y) {
        const double t = bottom > top ? double(y - top) / (bottom - top) : 0.0;
        for (int x = 0; x < width(); ++x) {
            const double level = t * (count - 1) + (bayer[y % 4][x % 4] + 0.5) / 16.0 - 0.5;
            plot(x, y, first + std::clamp(int(std::lround(level)), 0, count - 1));
        }
    }
}

int Canvas::text(int left, int top, std::string_view utf8, int scale, int colour)
{
    int x = left;
    for (char32_t c : decodeUtf8(utf8)) {
        const Glyph& glyph = glyphFor(c);
        for (int row = 0; row < glyphHeight; ++row) {
            for (int column = 0; column < glyphWidth; ++column) {
                if (glyphPixel(glyph, column, row))
                    rectangle(x + column * scale, top + row * scale, x + (column + 1) * scale - 1,
                        top + (row + 1) * scale - 1, colour);
            }
        }
        x += glyphAdvance * scale;
    }
    return x - left - scale;
}

int Canvas::textWidth(std::string_view utf8, int scale)
{
    const int letters = int(decodeUtf8(utf8).size());
    return letters == 0 ? 0 : (letters * glyphAdvance - 1) * scale;
}

void Canvas::shadowedText(
    int centreX, int top, std::string_view utf8, int scale, int colour, int shadow)
{
    const int left = centreX - textWidth(utf8, scale) / 2;
    text(left + scale, top + scale, utf8, scale, shadow);
    text(left, top, utf8, scale, colour);
}

void Canvas::textOnCircle(double centreX, double centreY, double radius, double angle,
    std::string_view utf8, int scale, int colour, bool onTop)
{
    const std::u32string letters = decodeUtf8(utf8);
    const double arcLength = (double(letters.size()) * glyphAdvance - 1) * scale;
    const double outer = radius + glyphHeight * scale / 2.0;
    const double inner = radius - glyphHeight * scale / 2.0;
    const double middle = angle * std::numbers::pi / 180.0;
    // Each pixel of the band is mapped back into the line of text: along the arc is along the
    // line, across the band is up and down the letters.
    for (int y = int(centreY - outer) - 1; y <= int(centreY + outer) + 1; ++y) {
        for (int x = int(centreX - outer) - 1; x <= int(centreX + outer) + 1; ++x) {
            const double dx = x + 0.5 - centreX;
            const double dy = y + 0.5 - centreY;
            const double distance = std::hypot(dx, dy);
            if (distance < inner || distance >= outer)
                continue;
            double theta = std::atan2(dx, -dy) - middle; // 0 up, clockwise
            theta = std::remainder(theta, 2 * std::numbers::pi);
            double along = theta * radius;
            double across = outer - distance;
            if (!onTop) {
                along = -along;
                across = distance - inner;
            }
            along += arcLength / 2;
            if (along < 0 || along >= arcLength)
                continue;
            const int cell = int(along / scale);
            const std::size_t letter = std::size_t(cell / glyphAdvance);
            if (letter < letters.size()
                && glyphPixel(glyphFor(letters[letter]), cell % glyphAdvance, int(across / scale)))
                plot(x, y, colour);
        }
    }
}

double Noise::next()
{
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return double(state >> 11) / double(1ull << 53);
}
