// How the recorder, the player and the mixer tell the user about sound
// device failures. The application shell installs the two ways of showing a
// box: at once on the calling thread (which is the GUI thread), and later on
// the GUI thread for a worker thread that must not block (the shell posts to
// the main window and shows the box when the message arrives). Until the
// shell installs them, boxes are written to the standard error stream.
#pragma once

// Shows one box with the caption and the text (MB_OK).
typedef void (*SoundBoxHandler)(const char* caption, const char* text);

// Installs the handlers; a null handler restores the standard error stream.
void SetSoundBoxHandlers(SoundBoxHandler showNow, SoundBoxHandler postToGui);

// On the GUI thread: shows the box and returns when it is closed.
void ShowSoundBox(const char* caption, const char* text);
// From any thread: has the box shown on the GUI thread; returns at once.
void PostSoundBox(const char* caption, const char* text);
