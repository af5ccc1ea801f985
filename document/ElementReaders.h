// The record readers of the element kinds, chosen by type code: the body
// reader has read the type byte and asks for the element its payload makes.
// Every element kind is known from the first use on; RegisterElementReader
// replaces or adds a reader (tests, harnesses).
#pragma once

#include "win/types.h"

class BlQK;
class IRdStream;

// Reads the payload after the type byte; null when it is short or damaged.
typedef BlQK* (*ElementPayloadReader)(IRdStream& s);

void RegisterElementReader(u8 type, ElementPayloadReader reader);
// The element of the record, or null (the stream's good byte 0) when the
// payload fails or no reader knows the type.
BlQK* ReadElementPayload(u8 type, IRdStream& s);
