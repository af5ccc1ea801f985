// Draws the About box's picture (resource 659) and writes it as a PNG file:
//   make_about_picture resources/about_picture.png
// A 40 x 40 picture on the dialog's face colour: a voice document, a white
// page with a folded corner and a shadow, three lines of text and a blue
// sound wave across its lower half. Edges are smoothed by sampling every
// pixel 4 x 4 times.
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/headless/Headless.h"

namespace {

constexpr int kSize = 40;
constexpr int kSamples = 4;

struct Colour {
    double r, g, b;
};
constexpr Colour kFace{212, 208, 200};
constexpr Colour kShadow{150, 146, 140};
constexpr Colour kPage{255, 255, 255};
constexpr Colour kFold{222, 226, 234};
constexpr Colour kEdge{72, 76, 88};
constexpr Colour kText{150, 156, 168};
constexpr Colour kWave{20, 80, 190};

// A shape paints a point (in pixel units, the pixel's centre at +0.5) or
// leaves it.
using Shape = std::function<bool(double x, double y, Colour* c)>;

// The page's outline: from (8, 3) to (30, 36) with the corner beyond the
// line from (24, 3) to (30, 9) folded away.
bool OnPage(double x, double y) { return x >= 8 && x <= 30 && y >= 3 && y <= 36 && x - y <= 21; }

std::vector<Shape> Picture() {
    std::vector<Shape> shapes;
    // The shadow, two pixels down and right.
    shapes.push_back([](double x, double y, Colour* c) {
        if (!OnPage(x - 2, y - 2))
            return false;
        *c = kShadow;
        return true;
    });
    // The page with a one-pixel edge.
    shapes.push_back([](double x, double y, Colour* c) {
        if (!OnPage(x, y))
            return false;
        bool inside = OnPage(x - 1, y) && OnPage(x + 1, y) && OnPage(x, y - 1) && OnPage(x, y + 1) &&
                      OnPage(x + 0.7, y - 0.7);
        *c = inside ? kPage : kEdge;
        return true;
    });
    // The folded corner: the triangle (24, 3), (24, 9), (30, 9) under the
    // cut, with its edge.
    shapes.push_back([](double x, double y, Colour* c) {
        if (x < 24 || y > 9 || y < x - 21)
            return false;
        const bool edge = x < 25 || y > 8 || y - (x - 21) < 0.8;
        *c = edge ? kEdge : kFold;
        return true;
    });
    // Three lines of text, the last one shorter.
    shapes.push_back([](double x, double y, Colour* c) {
        const double ends[] = {22, 26, 20};
        for (int i = 0; i < 3; ++i) {
            const double top = 8 + 4.0 * i;
            if (y >= top && y < top + 2 && x >= 11 && x < ends[i]) {
                *c = kText;
                return true;
            }
        }
        return false;
    });
    // The sound wave: a swelling and fading sine across the lower half,
    // drawn as a line about two pixels thick (the distance across the curve).
    shapes.push_back([](double x, double y, Colour* c) {
        if (x < 11 || x > 27)
            return false;
        auto wave = [](double at) {
            const double t = (at - 11) / 16;
            return 27 + 5.5 * std::sin(t * M_PI) * std::sin(t * 5.5 * M_PI);
        };
        const double slope = (wave(x + 0.01) - wave(x - 0.01)) / 0.02;
        if (std::fabs(y - wave(x)) / std::sqrt(1 + slope * slope) > 0.95)
            return false;
        *c = kWave;
        return true;
    });
    return shapes;
}

pel::Surface Draw() {
    const std::vector<Shape> shapes = Picture();
    pel::Surface s;
    s.Resize(kSize, kSize);
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            Colour sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = px + (sx + 0.5) / kSamples, y = py + (sy + 0.5) / kSamples;
                    Colour c = kFace;
                    for (const Shape& shape : shapes)
                        shape(x, y, &c);  // later shapes paint over earlier ones
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
            const double n = kSamples * kSamples;
            auto channel = [n](double v) { return static_cast<u32>(std::lround(v / n)); };
            s.Row(py)[px] = channel(sum.r) << 16 | channel(sum.g) << 8 | channel(sum.b);
        }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_about_picture <file.png>\n");
        return 2;
    }
    if (!pel::headless::WritePng(Draw(), argv[1])) {
        std::fprintf(stderr, "make_about_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
