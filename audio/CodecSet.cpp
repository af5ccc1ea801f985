/*
 * Defines the global codec block pointer, null until start-up sets it.
 */
#include "audio/CodecSet.h"

CodecSet* codecSet = nullptr;
