// The feed optimisation pages' sketches, drawn as polylines in a unit square (y downwards).
#include "optimisation/optim_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "image_list.h"

namespace {

struct Point {
    double x, y;
};
using Line = std::vector<Point>;
using Sketch = std::vector<Line>;

constexpr int kWidth = 120, kHeight = 90;
constexpr COLORREF kInk = RGB(0, 0, 0), kPaper = RGB(255, 255, 255), kToolInk = RGB(0, 70, 170);

Line box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }

// An arrow along the segment with its head at the end.
Sketch arrow(Point from, Point to)
{
    const double a = std::atan2(to.y - from.y, to.x - from.x), head = 0.06;
    return {{from, to},
            {{to.x - head * std::cos(a - 0.5), to.y - head * std::sin(a - 0.5)},
             to,
             {to.x - head * std::cos(a + 0.5), to.y - head * std::sin(a + 0.5)}}};
}

Sketch join(std::initializer_list<Sketch> parts)
{
    Sketch all;
    for (const Sketch& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The stock (ink) and the tool (tool ink) of each sketch.
struct Picture {
    Sketch stock, tool;
};

Picture pictureOf(UINT bitmap)
{
    switch (bitmap) {
    case kOptimFeedPicture: // the tool cutting along the stock at its feed
        return {join({{box(0.05, 0.6, 0.95, 0.95)}, arrow({0.42, 0.42}, {0.88, 0.42})}),
                {box(0.2, 0.1, 0.32, 0.6)}};
    case kOptimZanglePicture: // moving down a slope at an angle to the vertical
        return {join({{{{0.05, 0.92}, {0.95, 0.92}}, {{0.25, 0.25}, {0.25, 0.92}}}, arrow({0.3, 0.28}, {0.75, 0.85})}),
                {box(0.19, 0.02, 0.31, 0.25)}};
    case kOptimCornerPicture: // slowing down before and after a corner of the path
        return {join({{{{0.08, 0.82}, {0.55, 0.82}, {0.9, 0.22}}},
                      {{{0.35, 0.74}, {0.35, 0.9}}, {{0.68, 0.46}, {0.8, 0.56}}}}),
                {box(0.49, 0.58, 0.61, 0.82)}};
    case kOptimCornerTablePicture: // the slow-down growing with the corner's angle
        return {{{{0.08, 0.1}, {0.08, 0.92}, {0.95, 0.92}}, box(0.15, 0.72, 0.28, 0.92), box(0.32, 0.58, 0.45, 0.92),
                 box(0.49, 0.44, 0.62, 0.92), box(0.66, 0.3, 0.79, 0.92)},
                {}};
    case kOptimAirPicture: // a move in the air above the stock, and the distance kept near it
        return {join({{box(0.05, 0.68, 0.95, 0.95), {{0.7, 0.5}, {0.7, 0.68}}, {{0.65, 0.5}, {0.75, 0.5}}},
                      arrow({0.38, 0.3}, {0.88, 0.3})}),
                {box(0.2, 0.05, 0.32, 0.5)}};
    case kOptimApproachPicture: // the tool coming up to the stock over a distance
        return {join({{box(0.62, 0.3, 0.95, 0.95), {{0.3, 0.85}, {0.62, 0.85}},
                       {{0.3, 0.78}, {0.3, 0.92}}},
                      arrow({0.32, 0.5}, {0.58, 0.5})}),
                {box(0.12, 0.25, 0.26, 0.75)}};
    default: return {};
    }
}

void plot(TxPixels& into, int x, int y, COLORREF c)
{
    // two pixels wide, so that the sketch stays readable when the form scales it
    into.Set(x, y, c);
    into.Set(x + 1, y, c);
    into.Set(x, y + 1, c);
}

void drawLine(TxPixels& into, Point a, Point b, COLORREF c)
{
    int x0 = static_cast<int>(std::lround(a.x * (kWidth - 2))), y0 = static_cast<int>(std::lround(a.y * (kHeight - 2)));
    const int x1 = static_cast<int>(std::lround(b.x * (kWidth - 2))), y1 = static_cast<int>(std::lround(b.y * (kHeight - 2)));
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (int error = dx + dy;;) {
        plot(into, x0, y0, c);
        if (x0 == x1 && y0 == y1)
            return;
        const int twice = 2 * error;
        if (twice >= dy)
            error += dy, x0 += sx;
        if (twice <= dx)
            error += dx, y0 += sy;
    }
}

void drawSketch(TxPixels& into, const Sketch& sketch, COLORREF c)
{
    for (const Line& line : sketch)
        for (size_t i = 1; i < line.size(); ++i)
            drawLine(into, line[i - 1], line[i], c);
}

void enterPictures()
{
    static const bool entered = [] {
        for (UINT bitmap = kOptimFeedPicture; bitmap <= kOptimApproachPicture; ++bitmap) {
            const Picture picture = pictureOf(bitmap);
            TxBitmap drawn;
            drawn.pixels = TxPixels(kWidth, kHeight, kPaper);
            drawSketch(drawn.pixels, picture.stock, kInk);
            drawSketch(drawn.pixels, picture.tool, kToolInk);
            AfxAddBitmap(bitmap, std::move(drawn));
        }
        return true;
    }();
    (void)entered;
}

} // namespace

void OptimShowPicture(CTxFormDialog& page, UINT control, UINT bitmap)
{
    enterPictures();
    CTxImageList images;
    if (images.CreateFromResource(bitmap, 1, kPaper))
        page.SetImage(control, images, 0);
}
