// The mixer objects that start-up builds, in their order: the mixer device,
// the wave-in destination with its microphone source and the recording route
// over them, then the speakers destination with its wave-out source and the
// playing route. Building them publishes the two routes; destroying them
// withdraws the routes and closes the mixer.
#pragma once

#include "audio/MixerRoute.h"

class MixerRoutes {
public:
    MixerRoutes();
    ~MixerRoutes();
    MixerRoutes(const MixerRoutes&) = delete;
    MixerRoutes& operator=(const MixerRoutes&) = delete;

    MixerDevice device;
    MixerLine_Dst_WaveIn waveIn{&device};
    MixerLine_Src_Micr microphone{&device, &waveIn};
    Mixer_Route recording{&device, &waveIn, &microphone};
    MixerLine_Dst_Speakers speakers{&device};
    MixerLine_Src_WaveOut waveOut{&device, &speakers};
    Mixer_Route playing{&device, &speakers, &waveOut};
};
