// waveIn* and waveOut*: argument checks, handles and the call log; the
// queues live in WaveStreams, the devices in the backend.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/AudioBackend.h"
#include "platform/core/HandleTable.h"

using pel::Audio;
using pel::WaveInStream;
using pel::WaveOutStream;

namespace {

pel::HandleTable<WaveInStream>& InTable() {
    static pel::HandleTable<WaveInStream> table;
    return table;
}

pel::HandleTable<WaveOutStream>& OutTable() {
    static pel::HandleTable<WaveOutStream> table;
    return table;
}

MMRESULT Logged(const char* call, const std::string& detail, MMRESULT result) {
    pel::AudioBackend& b = Audio();
    if (b.Logging())
        b.Record(call, detail, result);
    return result;
}

std::string FormatDetail(LPCWAVEFORMATEX f) {
    if (!f)
        return "null";
    return std::to_string(f->nSamplesPerSec) + " " + std::to_string(f->nChannels) + " " +
           std::to_string(f->wBitsPerSample);
}

std::string HeaderDetail(const WAVEHDR* h) { return h ? std::to_string(h->dwBufferLength) : "null"; }

// The checks every open shares; MMSYSERR_NOERROR when the device may be opened.
MMRESULT CheckOpen(void* handleOut, UINT deviceId, UINT count, LPCWAVEFORMATEX format, DWORD flags) {
    if (!pel::WaveCallback::Supported(flags))
        return MMSYSERR_INVALFLAG;
    if (count == 0)
        return MMSYSERR_NODRIVER;
    if (deviceId != WAVE_MAPPER && deviceId >= count)
        return MMSYSERR_BADDEVICEID;
    if (!format)
        return MMSYSERR_INVALPARAM;
    if (!pel::IsPlayableFormat(format))
        return WAVERR_BADFORMAT;
    if (!handleOut && !(flags & WAVE_FORMAT_QUERY))
        return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

MMRESULT ErrorText(MMRESULT err, LPSTR text, UINT cch) {
    if (!text || cch == 0)
        return MMSYSERR_INVALPARAM;
    const char* msg = nullptr;
    switch (err) {
    case MMSYSERR_NOERROR: msg = "The command completed successfully."; break;
    case MMSYSERR_ERROR: msg = "An unknown error occurred in the sound system."; break;
    case MMSYSERR_BADDEVICEID: msg = "The sound device identifier is out of range."; break;
    case MMSYSERR_NOTENABLED: msg = "The sound driver failed to enable."; break;
    case MMSYSERR_ALLOCATED: msg = "The sound device is already in use by another program."; break;
    case MMSYSERR_INVALHANDLE: msg = "The sound device handle is not valid."; break;
    case MMSYSERR_NODRIVER: msg = "There is no sound device."; break;
    case MMSYSERR_NOMEM: msg = "There is not enough memory for the sound device."; break;
    case MMSYSERR_NOTSUPPORTED: msg = "The sound device does not support this function."; break;
    case MMSYSERR_INVALFLAG: msg = "An invalid flag was passed to the sound system."; break;
    case MMSYSERR_INVALPARAM: msg = "An invalid parameter was passed to the sound system."; break;
    case MMSYSERR_HANDLEBUSY: msg = "The sound device handle is being used by another thread."; break;
    case MMSYSERR_READERROR: msg = "The sound device could not be read."; break;
    case MMSYSERR_WRITEERROR: msg = "The sound device could not be written."; break;
    case WAVERR_BADFORMAT: msg = "The sound device does not support this wave format."; break;
    case WAVERR_STILLPLAYING: msg = "The sound device is still playing buffers."; break;
    case WAVERR_UNPREPARED: msg = "The wave buffer was not prepared."; break;
    case WAVERR_SYNC: msg = "The sound device is synchronous."; break;
    default: return MMSYSERR_BADERRNUM;
    }
    std::snprintf(text, cch, "%s", msg);
    return MMSYSERR_NOERROR;
}

}  // namespace

// ---------------------------------------------------------------- wave-in

UINT waveInGetNumDevs() { return Audio().WaveInCount(); }

MMRESULT waveInOpen(HWAVEIN* phwi, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR instance,
                    DWORD flags) {
    const char* call = "waveInOpen";
    std::string detail = FormatDetail(format);
    if (phwi)
        *phwi = nullptr;
    MMRESULT r = CheckOpen(phwi, deviceId, Audio().WaveInCount(), format, flags);
    if (r == MMSYSERR_NOERROR)
        r = Audio().Injected(call);
    if (r != MMSYSERR_NOERROR || (flags & WAVE_FORMAT_QUERY))
        return Logged(call, detail, r);
    std::shared_ptr<WaveInStream> stream;
    r = Audio().OpenWaveIn(*format, pel::WaveCallback(nullptr, callback, instance, flags), stream);
    if (r != MMSYSERR_NOERROR || !stream)
        return Logged(call, detail, r != MMSYSERR_NOERROR ? r : MMSYSERR_ERROR);
    *phwi = reinterpret_cast<HWAVEIN>(InTable().Add(stream));
    stream->NameDevice(reinterpret_cast<HANDLE>(*phwi));
    stream->Notify(WIM_OPEN);
    return Logged(call, detail, MMSYSERR_NOERROR);
}

MMRESULT waveInPrepareHeader(HWAVEIN hwi, LPWAVEHDR hdr, UINT cbwh) {
    const char* call = "waveInPrepareHeader";
    MMRESULT r = InTable().Find(hwi) ? Audio().Injected(call) : MMSYSERR_INVALHANDLE;
    if (r == MMSYSERR_NOERROR)
        r = pel::WaveStream::Prepare(hdr, cbwh);
    return Logged(call, HeaderDetail(hdr), r);
}

MMRESULT waveInUnprepareHeader(HWAVEIN hwi, LPWAVEHDR hdr, UINT cbwh) {
    const char* call = "waveInUnprepareHeader";
    MMRESULT r = InTable().Find(hwi) ? Audio().Injected(call) : MMSYSERR_INVALHANDLE;
    if (r == MMSYSERR_NOERROR)
        r = pel::WaveStream::Unprepare(hdr, cbwh);
    return Logged(call, HeaderDetail(hdr), r);
}

MMRESULT waveInAddBuffer(HWAVEIN hwi, LPWAVEHDR hdr, UINT cbwh) {
    const char* call = "waveInAddBuffer";
    std::shared_ptr<WaveInStream> s = InTable().Find(hwi);
    MMRESULT r = s ? Audio().Injected(call) : MMSYSERR_INVALHANDLE;
    if (r == MMSYSERR_NOERROR)
        r = s->Add(hdr, cbwh);
    return Logged(call, HeaderDetail(hdr), r);
}

namespace {

template <typename Table, typename Op>
MMRESULT Simple(const char* call, Table& table, const void* h, Op op) {
    auto s = table.Find(h);
    MMRESULT r = s ? Audio().Injected(call) : MMSYSERR_INVALHANDLE;
    if (r == MMSYSERR_NOERROR)
        r = op(*s);
    return Logged(call, "", r);
}

}  // namespace

MMRESULT waveInStart(HWAVEIN hwi) {
    return Simple("waveInStart", InTable(), hwi, [](WaveInStream& s) { return s.Start(); });
}

MMRESULT waveInStop(HWAVEIN hwi) {
    return Simple("waveInStop", InTable(), hwi, [](WaveInStream& s) { return s.Stop(); });
}

MMRESULT waveInReset(HWAVEIN hwi) {
    return Simple("waveInReset", InTable(), hwi, [](WaveInStream& s) { return s.Reset(); });
}

MMRESULT waveInClose(HWAVEIN hwi) {
    MMRESULT r = Simple("waveInClose", InTable(), hwi, [](WaveInStream& s) { return s.Close(); });
    if (r == MMSYSERR_NOERROR)
        InTable().Remove(hwi);
    return r;
}

MMRESULT waveInGetErrorTextA(MMRESULT err, LPSTR text, UINT cchText) { return ErrorText(err, text, cchText); }

// ---------------------------------------------------------------- wave-out

UINT waveOutGetNumDevs() { return Audio().WaveOutCount(); }

MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR instance,
                     DWORD flags) {
    const char* call = "waveOutOpen";
    std::string detail = FormatDetail(format);
    if (phwo)
        *phwo = nullptr;
    MMRESULT r = CheckOpen(phwo, deviceId, Audio().WaveOutCount(), format, flags);
    if (r == MMSYSERR_NOERROR)
        r = Audio().Injected(call);
    if (r != MMSYSERR_NOERROR || (flags & WAVE_FORMAT_QUERY))
        return Logged(call, detail, r);
    std::shared_ptr<WaveOutStream> stream;
    r = Audio().OpenWaveOut(*format, pel::WaveCallback(nullptr, callback, instance, flags), stream);
    if (r != MMSYSERR_NOERROR || !stream)
        return Logged(call, detail, r != MMSYSERR_NOERROR ? r : MMSYSERR_ERROR);
    *phwo = reinterpret_cast<HWAVEOUT>(OutTable().Add(stream));
    stream->NameDevice(reinterpret_cast<HANDLE>(*phwo));
    stream->Notify(WOM_OPEN);
    return Logged(call, detail, MMSYSERR_NOERROR);
}

MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR hdr, UINT cbwh) {
    const char* call = "waveOutPrepareHeader";
    MMRESULT r = OutTable().Find(hwo) ? Audio().Injected(call) : MMSYSERR_INVALHANDLE;
    if (r == MMSYSERR_NOERROR)
        r = pel::WaveStream::Prepare(hdr, cbwh);
    return Logged(call, HeaderDetail(hdr), r);
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, LPWAVEHDR hdr, UINT cbwh) {
    const char* call = "waveOutUnprepareHeader";
    MMRESULT r = OutTable().Find(hwo) ? Audio().Injected(call) : MMSYSERR_INVALHANDLE;
    if (r == MMSYSERR_NOERROR)
        r = pel::WaveStream::Unprepare(hdr, cbwh);
    return Logged(call, HeaderDetail(hdr), r);
}

MMRESULT waveOutWrite(HWAVEOUT hwo, LPWAVEHDR hdr, UINT cbwh) {
    const char* call = "waveOutWrite";
    std::shared_ptr<WaveOutStream> s = OutTable().Find(hwo);
    MMRESULT r = s ? Audio().Injected(call) : MMSYSERR_INVALHANDLE;
    if (r == MMSYSERR_NOERROR)
        r = s->Write(hdr, cbwh);
    return Logged(call, HeaderDetail(hdr), r);
}

MMRESULT waveOutPause(HWAVEOUT hwo) {
    return Simple("waveOutPause", OutTable(), hwo, [](WaveOutStream& s) { return s.Pause(); });
}

MMRESULT waveOutRestart(HWAVEOUT hwo) {
    return Simple("waveOutRestart", OutTable(), hwo, [](WaveOutStream& s) { return s.Restart(); });
}

MMRESULT waveOutReset(HWAVEOUT hwo) {
    return Simple("waveOutReset", OutTable(), hwo, [](WaveOutStream& s) { return s.Reset(); });
}

MMRESULT waveOutClose(HWAVEOUT hwo) {
    MMRESULT r = Simple("waveOutClose", OutTable(), hwo, [](WaveOutStream& s) { return s.Close(); });
    if (r == MMSYSERR_NOERROR)
        OutTable().Remove(hwo);
    return r;
}

MMRESULT waveOutGetErrorTextA(MMRESULT err, LPSTR text, UINT cchText) { return ErrorText(err, text, cchText); }
