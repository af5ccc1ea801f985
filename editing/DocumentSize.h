// The document size stamp of the command frame: the content fingerprint of
// the document (play time, stored size and every element's type, position
// and length) plus the layout signature of its view model, added with
// wrap-around. Shared by every command context.
//
// The content part walks the whole chain, which a long recording makes the
// costliest part of a small edit. So the frame's renumbering, one walk that
// every command makes anyway, leaves the fingerprint it computes on the way
// in a memo, and the next size is taken from there while the document
// shows no change (the same document, first and last element, size, play
// time and last position). The frame forgets the memo as every Do and Undo
// begins and the undo stack when it is cleared; whatever else changes a
// document outside a command forgets it too.
#pragma once

#include "win/types.h"

class DataQK;
class Scroll;

u32 ComputeDocumentSize(const DataQK* document, const Scroll* model);
// The content fingerprint of the document as it stands now.
void RememberContentFingerprint(const DataQK* document, u32 fingerprint);
void ForgetContentFingerprint();
