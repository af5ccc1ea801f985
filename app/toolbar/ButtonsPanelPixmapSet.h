// Every picture of the tool bar's buttons and sliders: one strip per
// widget, its frames stacked from top to bottom in the frame order of the
// widget's class. Loaded once with the tool bar and kept for its lifetime;
// built before any widget of the tool bar and destroyed after all of them.
// The choice lists' field icons are not part of the set.
#pragma once

#include "graphics/Pixmaps.h"

struct ButtonsPanelPixmapSet {
    explicit ButtonsPanelPixmapSet(GrCont& gc);
    ButtonsPanelPixmapSet(const ButtonsPanelPixmapSet&) = delete;
    ButtonsPanelPixmapSet& operator=(const ButtonsPanelPixmapSet&) = delete;

    // In loading order.
    PixmapFast volumeTrack;          // 771, 1 frame
    PixmapFast recordingLevelTrack;  // 772, 1 frame
    PixmapFast recordingLevelKnob;   // 773, 3 frames: idle, dragged, pointer over
    PixmapFast volumeKnob;           // 774, 3 frames
    PixmapFast print;                // 775, 3 frames: rest, pointer over, pressed
    PixmapFast email;                // 776, 3
    PixmapFast newDocument;          // 785, 3
    PixmapFast open;                 // 786, 3
    PixmapFast textColour;           // 791, 3
    PixmapFast backgroundColour;     // 792, 3
    PixmapFast save;                 // 787, 4: disabled, rest, pointer over, pressed
    PixmapFast undo;                 // 788, 4
    PixmapFast redo;                 // 789, 4
    PixmapFast bold;                 // 790, 5: off (rest, over), pressed, on (rest, over)
    PixmapFast italic;               // 793, 5
    PixmapFast underline;            // 795, 5
    PixmapFast alignLeft;            // 797, 5
    PixmapFast alignCentre;          // 799, 5
    PixmapFast alignRight;           // 801, 5
    PixmapFast justify;              // 802, 5
    PixmapFast table;                // 731, 3
    PixmapFast record;               // 706, 7: disabled, off (rest, over, pressed), on (rest, over, pressed)
    PixmapFast goToStart;            // 710, 3
    PixmapFast stop;                 // 711, 3
    PixmapFast play;                 // 705, 7
    PixmapFast goToEnd;              // 712, 3

    static constexpr int kCount = 26;
    // The strips in loading order.
    PixmapFast* Strip(int index);
};
