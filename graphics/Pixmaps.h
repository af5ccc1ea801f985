// Off-screen pixmaps: bitmaps in memory device contexts, drawn onto a target
// context with block transfers. A strip holds n equally high frames stacked
// from top to bottom; frame k occupies rows k * frameHeight to
// (k + 1) * frameHeight - 1.
#pragma once

#include "foundation/TimerServer.h"
#include "graphics/GrCont.h"

// A context over a memory DC compatible with its target's DC.
class MemGrCont : public GrCont {
public:
    explicit MemGrCont(GrCont& target);
    ~MemGrCont() override;
};

// A POINT used as a size: x width, y height.
struct Dim2 : POINT {
    Dim2() : POINT{0, 0} {}
    Dim2(i32 w, i32 h) : POINT{w, h} {}
};

class PixmapFast : public MemGrCont, public Dim2 {
public:
    // No bitmap: the memory DC alone.
    PixmapFast(GrCont& target, int n);
    // The bitmap resource of the id (none for id 0), cut into n frames.
    PixmapFast(GrCont& target, u16 resourceId, int n);
    // A zero-filled bitmap of size.x by size.y * n (none when either is 0).
    PixmapFast(GrCont& target, const Dim2& size, int n);
    ~PixmapFast() override;

    i32 Width() const { return x; }
    i32 FrameHeight() const { return y; }
    i32 FrameCount() const { return frameCount_; }
    HBITMAP Bitmap() const { return bitmap_; }
    GrCont& Target() { return *target_; }

    // A new bitmap of the size (content undefined).
    void Resize(const Dim2& size);

    virtual void DrawFrameAt(i32 x, i32 y, i32 k);
    virtual bool Draw(const Rectl& clip, i32 x, i32 y, i32 k);
    bool DrawClipped(const Rectl& clip, i32 x, i32 y, i32 k) { return Draw(clip, x, y, k); }
    using GrCont::StretchTo;
    void StretchTo(const Rectl& r);
    void StretchToScaled(const Rectl& r);

    bool DrawFrameInto(PixmapFast& dst, i32 x, i32 y, i32 k);
    void DrawInto(PixmapFast& dst, i32 x, i32 y, const Rectl& clip);
    static void CaptureFrom(GrCont& src, i32 xs, i32 ys, PixmapFast& dst);
    void CaptureFromTarget(i32 x, i32 y);

private:
    void SelectNew(HBITMAP b);
    void DropBitmap();

    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    GrCont* target_;
    i32 frameCount_;
};

// Plays the frames first..last of a strip in a loop on a timer while it is
// drawn in its animated state.
class PixmapFastFilm : public PixmapFast, public TimerClient {
public:
    PixmapFastFilm(GrCont& target, TimerServer* server, u16 resourceId, i32 n, i32 animatedState, i32 firstFrame,
                   i32 lastFrame, u32 period);
    // Removes the film from its timer server, so that a film destroyed while
    // animating leaves nothing registered.
    ~PixmapFastFilm() override;

    void OnTimer() override;
    virtual bool DrawState(const Rectl& clip, i32 x, i32 y, i32 state);

    bool Animating() const { return animating_ != 0; }
    i32 CurrentFrame() const { return currentFrame_; }

private:
    void AddTimer();
    void RemoveTimer();

    i32 animatedState_;
    i32 firstFrame_;
    i32 lastFrame_;
    u32 period_;
    u8 animating_ = 0;
    Rectl clip_;
    i32 x_ = 0;
    i32 y_ = 0;
    i32 currentFrame_ = 0;
};

// The shared off-screen pixmap of the document view, published by the
// workbench beside the shared context (null before); it is only ever
// enlarged.
extern PixmapFast* sharedPixmap;
