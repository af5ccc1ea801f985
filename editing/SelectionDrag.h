// The document's side of drag and drop and of its context menu, as the
// command context (the view model's host) runs them: dragging the selection
// away, data dropped on the document, and the menu's item states before it
// shows.
#pragma once

#include "win/types.h"

class IDataObject;
class Scroll;
struct EditMenuFacts;

// Drags the active selection (DoDragDrop with copy and move allowed), then
// does what the drop asks: a move or copy within the document goes through
// MoveDraggedSelectionHere, a move to another window or program deletes the
// selection as one command, a copy elsewhere changes nothing, and a
// cancelled drag leaves the selection as it was. With the debug dump open
// the drag writes its trace: zzz310 at the start, zzz311 and zzz312 as the
// data object and the drop source are made, "zzz3121  <result in hex>"
// after DoDragDrop, zzz313 for a drop, zzz314 for one on the selection's own
// document, zzz315 and zzz316 around a move there, zzz317 before a copy
// there and zzz320 before a move to another window or program.
void DragSelection(Scroll& model);

// Data dropped at a document point. The selection being dragged from this
// document marks the drop point and the dropped-here flag for the drag
// source to act on and answers true; other data is inserted there as one
// command. Answers whether anything was taken. The transport must be
// stopped.
bool DropOnDocument(Scroll& model, i32 x, i32 y, IDataObject* data);

// The selection dragged and dropped again in its own document, on the
// tracker's drop point outside it: moved there, or copied when copy is set,
// as one command; whether the document changed.
bool MoveDraggedSelectionHere(Scroll& model, bool copy);
// The selection taken by another window or program with a move: deleted as
// one command; whether the document changed.
bool DeleteDraggedSelection(Scroll& model);
