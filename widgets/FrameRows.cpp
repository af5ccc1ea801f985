/*
 * Expands the shared line rules into the row classes' edge methods, pairing each row with the
 * alignment mixin that handles its own edges.
 */
#include "widgets/FrameRows.h"

#include "widgets/FrameLineRules.h"

FRAME_SPREAD_ALONG(FrameHorizLal, FrameLal, Right, right, Left, DistributeWidth, MoveX)
FRAME_SPREAD_ALONG(FrameHorizRal, FrameRal, Left, left, Right, DistributeLeftEdge, MoveX)
FRAME_CHILDREN_FOLLOW_ACROSS(FrameHorizLTal, FrameTal, Top, Bottom)
FRAME_CHILDREN_FOLLOW_ACROSS(FrameHorizRTal, FrameTal, Top, Bottom)
