/*
 * Routes sound-device messages to two installable handlers, one for showing at once and one for
 * posting. Each handler pointer is atomic and is read once per call. A null handler falls back to
 * a "caption: text" line on standard error.
 */
#include "audio/SoundMessages.h"

#include <atomic>
#include <cstdio>

namespace {

void ToStandardError(const char* caption, const char* text) { std::fprintf(stderr, "%s: %s\n", caption, text); }

std::atomic<SoundBoxHandler> showNowHandler{nullptr};
std::atomic<SoundBoxHandler> postHandler{nullptr};

}  // namespace

void SetSoundBoxHandlers(SoundBoxHandler showNow, SoundBoxHandler postToGui) {
    showNowHandler = showNow;
    postHandler = postToGui;
}

void ShowSoundBox(const char* caption, const char* text) {
    SoundBoxHandler h = showNowHandler;
    (h ? h : ToStandardError)(caption, text);
}

void PostSoundBox(const char* caption, const char* text) {
    SoundBoxHandler h = postHandler;
    (h ? h : ToStandardError)(caption, text);
}
