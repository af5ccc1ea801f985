// The one lock over the process-wide playback codec and MP3 decoder. Both
// keep the state of one stream, and they are used by the player thread (the
// feeder), by the GUI thread (envelopes that need points, importing) and by
// tests on any thread.
//
// Lock order: documentLock may be held when this lock is taken, never the
// other way round; a decode that rebuilds an envelope leaves this lock before
// it takes documentLock to store the new points.
#pragma once

#include "foundation/CriticalSection.h"

CriticalSection& SoundDecoderLock();
