// The program's start and end, and its main window. RunPelmaret builds the
// process-wide objects in order (the debug dump, documentLock, the wave
// format, the wave-format table, the codecs, the style tables), reads the
// command line, builds the preferences, the cursors, the popup classes and
// the mixer, creates the main window of "Pr2WinClass" (whose WM_CREATE builds
// the workbench), opens the document named on the command line, runs the
// message loop and releases everything in the reverse order.
//
// MainWndProc is the main window's procedure: it turns the window's messages
// into calls on the workbench, its controller and its widget tree, and
// closes the editor in order (placement saved, transport stopped, "Save
// changes?" asked, workbench deleted, window destroyed).
#pragma once

#include <memory>
#include <string>

#include "foundation/CriticalSection.h"
#include "graphics/WindowClass.h"

class CodecSet;
class CursorSet;
class EnvelopeDecoder;
class MixerRoutes;
class Preferences;
class PreviewSampleTexts;
class StyleTables;
class WaveFormatRecord;
class WorkBench;

// The main window's procedure.
LRESULT MainWndProc(HWND h, UINT message, WPARAM w, LPARAM l);

// The procedure's own state: whether the widget tree was last told that the
// left button is down, whether the user drags the window's frame, and the
// wheel rotation not yet turned into scrolling (32 bits: a large turn must
// not wrap it).
struct MainWindowInput {
    u8 leftButtonDown = 0;
    u8 inSizeMove = 0;
    i32 wheelRemainder = 0;
};
extern MainWindowInput mainWindowInput;

// The private message that shows a sound device's box posted from a worker
// thread.
constexpr UINT WM_SHOW_POSTED_SOUND_BOX = WM_APP + 0x4B1;
// The private message that the envelope decoder's worker posts when points
// are ready for the document's sound blocks.
constexpr UINT WM_ENVELOPE_POINTS = WM_APP + 0x4B3;

// Registers "Pr2WinClass" once; the registration lives to the end.
WindowClass& MainWindowClass();
// The placement the main window starts with: the saved one, else maximised.
WINDOWPLACEMENT InitialPlacement();
// The file named on the command line: the arguments joined by blanks, a
// name in double quotes without them; empty when there is none.
std::string FileNameFromCommandLine(int argc, char** argv);

// What the command line asks for: send mode ("-s" and a file) with the file
// to send, or the document to open (empty: none).
struct CommandLine {
    bool sendMode = false;
    std::string fileName;
};
CommandLine ParseCommandLine(int argc, char** argv);

// The process-wide objects of one run of the editor, built in their order
// and released in the reverse one; every pointer they publish is null again
// afterwards. Tests run the editor's start-up through it in their own
// process.
class EditorProcess {
public:
    // The debug dump, documentLock, the default wave format, the
    // wave-format table, the codecs, the envelope decoder and the style
    // tables.
    EditorProcess();
    ~EditorProcess();
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;

    // The preferences (the home-folder dialog when none is stored), the
    // cursors, the popup window classes, the sound boxes' handlers and the
    // mixer; false when the preferences say the editor cannot run (no
    // window exists then).
    bool Prepare(const std::string& commandLineFile);
    // The main window at its saved placement or maximised, shown, with the
    // command line's document opened; false when it could not be created.
    bool OpenMainWindow();
    // GetMessage, TranslateMessage, DispatchMessage until the quit message;
    // its code, or -1 when GetMessage fails.
    int RunMessageLoop();

    HWND MainHandle() const;
    WorkBench* Bench() const;

private:
    bool ownsDefaultFormat_ = false;
    bool ownsFormatTable_ = false;
    std::unique_ptr<CriticalSection> lock_;
    std::unique_ptr<CodecSet> codecs_;
    std::unique_ptr<EnvelopeDecoder> envelopes_;
    std::unique_ptr<StyleTables> tables_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<CursorSet> cursors_;
    std::unique_ptr<PreviewSampleTexts> samples_;
    std::unique_ptr<MixerRoutes> mixer_;
    std::unique_ptr<Window> main_;
    bool soundBoxes_ = false;
};

// The whole program; returns its exit code.
int RunPelmaret(int argc, char** argv);
