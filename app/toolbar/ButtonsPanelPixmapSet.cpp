/*
 * Builds every tool-bar picture strip from the graphics context at construction and keeps them for
 * the set's lifetime. Each strip is given the number listed beside its member in the header and
 * its frame count. Strip lets callers walk the strips by index in the same loading order.
 */
#include "app/toolbar/ButtonsPanelPixmapSet.h"

ButtonsPanelPixmapSet::ButtonsPanelPixmapSet(GrCont& gc)
    : volumeTrack(gc, u16{771}, 1),
      recordingLevelTrack(gc, u16{772}, 1),
      recordingLevelKnob(gc, u16{773}, 3),
      volumeKnob(gc, u16{774}, 3),
      print(gc, u16{775}, 3),
      email(gc, u16{776}, 3),
      newDocument(gc, u16{785}, 3),
      open(gc, u16{786}, 3),
      textColour(gc, u16{791}, 3),
      backgroundColour(gc, u16{792}, 3),
      save(gc, u16{787}, 4),
      undo(gc, u16{788}, 4),
      redo(gc, u16{789}, 4),
      bold(gc, u16{790}, 5),
      italic(gc, u16{793}, 5),
      underline(gc, u16{795}, 5),
      alignLeft(gc, u16{797}, 5),
      alignCentre(gc, u16{799}, 5),
      alignRight(gc, u16{801}, 5),
      justify(gc, u16{802}, 5),
      table(gc, u16{731}, 3),
      record(gc, u16{706}, 7),
      goToStart(gc, u16{710}, 3),
      stop(gc, u16{711}, 3),
      play(gc, u16{705}, 7),
      goToEnd(gc, u16{712}, 3) {}

// The array lists the strips in loading order, so index 0 is volumeTrack and index 25 is goToEnd.
PixmapFast* ButtonsPanelPixmapSet::Strip(int index) {
    PixmapFast* strips[kCount] = {&volumeTrack, &recordingLevelTrack, &recordingLevelKnob, &volumeKnob, &print,
                                  &email,       &newDocument,         &open,               &textColour, &backgroundColour,
                                  &save,        &undo,                &redo,               &bold,       &italic,
                                  &underline,   &alignLeft,           &alignCentre,        &alignRight, &justify,
                                  &table,       &record,              &goToStart,          &stop,       &play,
                                  &goToEnd};
    // Any index outside 0 to kCount - 1 returns nullptr; for example, 26 or -1 yields no strip.
    return index >= 0 && index < kCount ? strips[index] : nullptr;
}
