/*
 * Publishes both routes while alive, withdrawing on destruction only pointers still aimed here.
 */
#include "audio/MixerRoutes.h"

MixerRoutes::MixerRoutes() {
    recordingRoute = &recording;
    playingRoute = &playing;
}

MixerRoutes::~MixerRoutes() {
    if (recordingRoute == &recording)
        recordingRoute = nullptr;
    if (playingRoute == &playing)
        playingRoute = nullptr;
}
