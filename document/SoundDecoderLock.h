// The one lock over the process-wide playback codec and MP3 decoder. Both
// keep the state of one stream, and they are used by the player thread (the
// feeder), by the GUI thread (envelopes that need points, importing) and by
// tests on any thread.
//
// Lock order, for every thread: documentLock first, then this lock. A thread
// that holds this lock enters documentLock only when it already holds it
// (the lock is re-entrant), never for the first time:
//  - a decode under documentLock (layout, painting) takes this lock inside;
//  - a decode that rebuilds an envelope leaves this lock before the envelope
//    takes documentLock to store the new points;
//  - whatever builds or frees sound blocks while it decodes (the sound
//    import, BlQK_MP3::FromNextFrame) takes documentLock before this lock,
//    since a block's envelope takes documentLock.
#pragma once

#include "foundation/CriticalSection.h"

CriticalSection& SoundDecoderLock();
