// The pixel limit of every picture and the per-thread pixel budget that the
// pictures of one document share.
#include "platform/core/pictures/PictureDecoders.h"
#include "win/ole.h"

namespace pel {

namespace {

struct PixelBudget {
    bool running = false;
    u64 left = 0;
    u64 limit = kMaxImagePixels;
    ULONG refusals = 0;
    bool refused = false;
    u64 refusedWidth = 0;
    u64 refusedHeight = 0;
};

thread_local PixelBudget budget;

}  // namespace

u64 PicturePixelLimit() { return budget.limit; }

bool PictureSizeAllowed(u64 w, u64 h) {
    // Sizes beyond the limit are refused without recording a refusal, so they never turn into
    // placeholders.
    if (w < 1 || h < 1 || w > budget.limit || w * h > budget.limit)
        return false;
    if (!budget.running)
        return true;
    if (w * h > budget.left) {
        // Only the first refusal is kept.
        if (!budget.refused) {
            budget.refused = true;
            budget.refusedWidth = w;
            budget.refusedHeight = h;
        }
        return false;
    }
    // Example: left 1,000,000 and a picture of 800x600 leaves 520,000, so a second picture of that
    // size is refused.
    budget.left -= w * h;
    return true;
}

bool PictureRefusedForBudget(u64* w, u64* h) {
    *w = budget.refusedWidth;
    *h = budget.refusedHeight;
    return budget.refused;
}

void ForgetRefusal() { budget.refused = false; }

void CountBudgetRefusal() { ++budget.refusals; }

}  // namespace pel

BOOL OleBeginPicturePixelBudget(ULONGLONG pixels, ULONGLONG pictureLimit) {
    if (pel::budget.running)
        return FALSE;
    // Starts from defaults, clearing earlier refusals and the refusal count.
    pel::budget = pel::PixelBudget{};
    pel::budget.running = true;
    pel::budget.left = pixels;
    // A pictureLimit of 0, or one not below kMaxImagePixels, keeps the default limit.
    if (pictureLimit != 0 && pictureLimit < pel::kMaxImagePixels)
        pel::budget.limit = pictureLimit;
    return TRUE;
}

ULONG OleEndPicturePixelBudget() {
    // Returns the count and ends the budget; the limit goes back to the default.
    const ULONG refusals = pel::budget.refusals;
    pel::budget = pel::PixelBudget{};
    return refusals;
}
