// The document size stamp of the command frame: the content fingerprint of
// the document (play time, stored size and every element's type, position
// and length) plus the layout signature of its view model, added with
// wrap-around. Shared by every command context.
#pragma once

#include "win/types.h"

class DataQK;
class Scroll;

u32 ComputeDocumentSize(const DataQK* document, const Scroll* model);
