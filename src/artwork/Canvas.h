#pragma once

#include "base/Pcx.h"

#include <string_view>
#include <vector>

struct Point {
    double x = 0;
    double y = 0;
};

// A palette picture to draw on with a few plain shapes and a small bitmap font. Everything
// drawn is clipped to the picture.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return picture.width; }
    int height() const { return picture.height; }
    const Picture& result() const { return picture; }

    void setColour(int index, Rgb colour);
    // Fills `count` palette entries from `first` with colours running evenly from one to the
    // other.
    void setRamp(int first, int count, Rgb from, Rgb to);

    void plot(int x, int y, int colour);
    int at(int x, int y) const;
    void fill(int colour);
    void rectangle(int left, int top, int right, int bottom, int colour);
    void ellipse(double centreX, double centreY, double radiusX, double radiusY, int colour);
    void disc(double centreX, double centreY, double radius, int colour)
    {
        ellipse(centreX, centreY, radius, radius, colour);
    }
    void ring(double centreX, double centreY, double inner, double outer, int colour);
    void polygon(const std::vector<Point>& corners, int colour);
    void line(Point from, Point to, double thickness, int colour);
    // Rows from `top` to `bottom` in a ramp of palette entries, ordered-dithered so the steps
    // between entries do not show as bands.
    void verticalRamp(int top, int bottom, int first, int count);

    // Text in the built-in 5x7 font, each font pixel `scale` pixels square; upper case, digits,
    // Ä, Ö, Å and common punctuation (lower case is drawn as upper case). Returns the width.
    int text(int left, int top, std::string_view utf8, int scale, int colour);
    static int textWidth(std::string_view utf8, int scale);
    // The same text centred on the column, with a shadow one font pixel down and right.
    void shadowedText(
        int centreX, int top, std::string_view utf8, int scale, int colour, int shadow);
    // Text along a circle around the centre, its letters' feet towards the centre (on the top
    // half) or away from it (on the bottom half), centred on the given angle in degrees
    // (0 is up, clockwise).
    void textOnCircle(double centreX, double centreY, double radius, double angle,
        std::string_view utf8, int scale, int colour, bool onTop);

private:
    Picture picture;
};

// A small repeatable random sequence, so the artwork comes out the same on every build.
class Noise {
public:
    explicit Noise(unsigned seed)
        : state(seed)
    {
    }
    // A number in [0, 1).
    double next();

private:
    unsigned long long state;
};
