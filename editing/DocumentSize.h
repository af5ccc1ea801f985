// The document size stamp of the command frame: the content fingerprint of
// the document (play time, stored size and every element's type, position
// and length) plus the layout signature of its view model, added with
// wrap-around. Shared by every command context.
//
// Both parts are kept as the document and its lines change (the
// document's positions in blocks, the view model's line signatures in
// groups), so that taking the size costs what the last command changed.
#pragma once

#include "win/types.h"

class DataQK;
class Scroll;

u32 ComputeDocumentSize(const DataQK* document, const Scroll* model);
