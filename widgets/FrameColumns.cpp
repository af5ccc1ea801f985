/*
 * Generates the column classes' edge code from the line-rule macros, once per class.
 */
#include "widgets/FrameColumns.h"

#include "widgets/FrameLineRules.h"

FRAME_SPREAD_ALONG(FrameVertTal, FrameTal, Bottom, bottom, Top, DistributeHeight, MoveY)
FRAME_CHILDREN_FOLLOW_ACROSS(FrameVertLTal, FrameLal, Left, Right)
FRAME_CHILDREN_FOLLOW_ACROSS(FrameVertRTal, FrameRal, Left, Right)
