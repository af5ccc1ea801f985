// PELMARET_AUDIO chooses the sound backend: "fake" for tests, "file" for WAVE
// files, anything else the sound card through ALSA.
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/testsupport/TempDir.h"
#include "platform/core/AudioBackend.h"

TEST(AudioBackendChoice, TheVariableNamesTheBackend) {
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.File("alsa.conf"), "# no card\n"));
    setenv("ALSA_CONFIG_PATH", dir.File("alsa.conf").c_str(), 1);
    setenv("PELMARET_AUDIO_IN", dir.File("mic.wav").c_str(), 1);
    struct Case {
        const char* value;  // null: unset
        bool logs;          // only the fake keeps a call log
        UINT waveIns;       // the file backend has a microphone when the variable names one
    } cases[] = {{"fake", true, 1}, {"file", false, 1}, {"alsa", false, 0}, {nullptr, false, 0}};
    for (const Case& c : cases) {
        if (c.value)
            setenv("PELMARET_AUDIO", c.value, 1);
        else
            unsetenv("PELMARET_AUDIO");
        std::unique_ptr<pel::AudioBackend> b = pel::MakeAudioBackendFromEnvironment();
        EXPECT_EQ(b->Logging(), c.logs) << (c.value ? c.value : "unset");
        EXPECT_EQ(b->WaveInCount(), c.waveIns) << (c.value ? c.value : "unset");
    }
    setenv("PELMARET_AUDIO", "fake", 1);
    unsetenv("PELMARET_AUDIO_IN");
    unsetenv("ALSA_CONFIG_PATH");
}
