#include "PictureTestSupport.h"

namespace {

void Put(std::string& out, u32 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string SolidBmp(i32 w, i32 h, u32 rgb) {
    const u32 row = (u32(w) * 3 + 3) & ~3u;
    const u32 pixels = row * u32(h);
    std::string out = "BM";
    Put(out, 54 + pixels, 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, u32(w), 4);
    Put(out, u32(h), 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    Put(out, 0, 4);
    Put(out, pixels, 4);
    Put(out, 3780, 4);  // 96 pixels per inch
    Put(out, 3780, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    for (i32 y = 0; y < h; ++y) {
        for (i32 x = 0; x < w; ++x) {
            out.push_back(char(rgb & 0xFF));
            out.push_back(char((rgb >> 8) & 0xFF));
            out.push_back(char((rgb >> 16) & 0xFF));
        }
        out.append(row - u32(w) * 3, '\0');
    }
    return out;
}
