// Draws the four arrow-button strips (resources 551 to 554: up, down, left,
// right) and writes them as PNG files into the given folder:
//   make_arrow_strips resources/
// Each strip is 16 x 32 pixels: frame 0 the raised button (white top and
// left edges, dark bottom and right edges), frame 1 the pressed one (a flat
// grey edge, the arrow one pixel lower and to the right).
#include <cstdio>
#include <string>

#include "platform/headless/Headless.h"

namespace {

constexpr u32 kFace = 0xECE6E0;  // 0x00RRGGBB
constexpr u32 kWhite = 0xFFFFFF;
constexpr u32 kShadow = 0x808080;
constexpr u32 kDarkShadow = 0x404040;
constexpr u32 kArrow = 0x000000;

enum class Direction { Up, Down, Left, Right };

void Put(pel::Surface& s, int x, int y, u32 c) { s.Row(y)[x] = c; }

void Arrow(pel::Surface& s, int top, Direction d, int shift) {
    // A triangle of 4 rows (or columns) widening by one pixel on each side.
    for (int k = 0; k < 4; ++k)
        for (int j = -k; j <= k; ++j) {
            int along = 0, across = 7 + j;
            switch (d) {
            case Direction::Up: along = 5 + k; break;
            case Direction::Down: along = 10 - k; break;
            case Direction::Left: along = 5 + k; break;
            case Direction::Right: along = 10 - k; break;
            }
            bool vertical = d == Direction::Up || d == Direction::Down;
            int x = (vertical ? across : along) + shift, y = (vertical ? along : across) + shift;
            Put(s, x, top + y, kArrow);
        }
}

pel::Surface Strip(Direction d) {
    pel::Surface s;
    s.Resize(16, 32, kFace);
    // Frame 0: raised.
    for (int i = 0; i < 16; ++i) {
        Put(s, i, 15, kDarkShadow);
        Put(s, 15, i, kDarkShadow);
    }
    for (int i = 0; i < 15; ++i) {
        Put(s, i, 0, kWhite);
        Put(s, 0, i, kWhite);
    }
    for (int i = 1; i < 15; ++i) {
        Put(s, i, 14, kShadow);
        Put(s, 14, i, kShadow);
    }
    Arrow(s, 0, d, 0);
    // Frame 1: pressed.
    for (int i = 0; i < 16; ++i) {
        Put(s, i, 16, kShadow);
        Put(s, i, 31, kShadow);
        Put(s, 0, 16 + i, kShadow);
        Put(s, 15, 16 + i, kShadow);
    }
    Arrow(s, 16, d, 1);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_arrow_strips <folder>\n");
        return 2;
    }
    const std::pair<const char*, Direction> strips[] = {
        {"arrow_up.png", Direction::Up},
        {"arrow_down.png", Direction::Down},
        {"arrow_left.png", Direction::Left},
        {"arrow_right.png", Direction::Right},
    };
    for (auto& [name, d] : strips) {
        std::string path = std::string(argv[1]) + "/" + name;
        if (!pel::headless::WritePng(Strip(d), path.c_str())) {
            std::fprintf(stderr, "make_arrow_strips: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
