// Readable forms of a stored speech frame: every field as stored and as the
// decoder reads it, for the lp48 tool's dump.
#pragma once

#include "audio/Lp48Frame.h"

#include <string>

// A pitch delay of the delay table as a whole number and a fraction,
// "54 2/3", "26 1/4", "80".
std::string PitchDelayText(int delayIndex);

// Several lines describing one frame, each ending in a newline.
std::string DescribeFrame(const Lp48Frame& frame);
