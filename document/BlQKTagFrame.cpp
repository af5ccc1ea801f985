/*
 * Fitting either frame tag into a line is reported as a requirement failure, and a frame end
 * refuses cloning and returns null.
 */
#include "document/BlQKTagFrame.h"

#include "foundation/Requirement.h"

void BlQKTagFrame::Fit(bool, u32, CharStyleStack*, const StyleParagr*, GrCont*, i32*, i32*, i32*, u32*) {
    Requirement(false, "BTF_notappl4");
}

BlQK* BlQKTagFrameEnd::Clone() const {
    Requirement(false, "not applicable");
    return nullptr;
}

void BlQKTagFrameEnd::Fit(bool, u32, CharStyleStack*, const StyleParagr*, GrCont*, i32*, i32*, i32*, u32* end) {
    Requirement(false, "not applicable");
    *end = 1;
}
