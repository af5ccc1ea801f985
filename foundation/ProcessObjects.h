// The process-wide objects that start-up creates and publishes.
#pragma once

#include "foundation/CriticalSection.h"

// The one lock over the document, its layout, the caret and all painting.
// Created before any window exists; null before start-up and after shut-down.
extern CriticalSection* documentLock;

// " Kestrovale Pelmaret Zadezezuda Editor." with its leading blank; the
// default caption of every message box.
extern const char* const programTitle;
