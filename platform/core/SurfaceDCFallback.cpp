// Stand-ins for the drawing half's window DCs, used only until that half is
// linked in (its definitions take precedence): a window then has no DC and
// BeginPaint/GetDC answer null.
#include "platform/core/Surface.h"

namespace pel {
__attribute__((weak)) HDC CreateSurfaceDC(Surface*, HWND) { return nullptr; }
__attribute__((weak)) void DestroySurfaceDC(HDC) {}
__attribute__((weak)) void ResetSurfaceDC(HDC) {}
__attribute__((weak)) void SetSurfaceDCClip(HDC, const RECT*) {}
}  // namespace pel
