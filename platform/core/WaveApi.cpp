// waveIn* and waveOut*: argument checks, handles and the call log; the
// queues live in WaveStreams, the devices in the backend.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/AudioBackend.h"
#include "platform/core/HandleTable.h"

using pel::Audio;
using pel::LoggedCall;
using pel::WaveInStream;
using pel::WaveOutStream;

namespace {

// Open wave-in streams stay in this table from open until a close succeeds; the function-local
// static is built on first use.
pel::HandleTable<WaveInStream>& InTable() {
    static pel::HandleTable<WaveInStream> table;
    return table;
}

pel::HandleTable<WaveOutStream>& OutTable() {
    static pel::HandleTable<WaveOutStream> table;
    return table;
}

// Renders sample rate, channel count and bits per sample as the log detail, for example "44100 2
// 16"; a null format logs as "null", so the call is still logged before the checks refuse it.
std::string FormatDetail(LPCWAVEFORMATEX f) {
    if (!f)
        return "null";
    return std::to_string(f->nSamplesPerSec) + " " + std::to_string(f->nChannels) + " " +
           std::to_string(f->wBitsPerSample);
}

// Logs the buffer length of a header, or "null", as the detail of the prepare, unprepare, add and
// write calls.
std::string HeaderDetail(const WAVEHDR* h) { return h ? std::to_string(h->dwBufferLength) : "null"; }

// The checks every open shares; MMSYSERR_NOERROR when the device may be opened.
MMRESULT CheckOpen(void* handleOut, UINT deviceId, UINT count, LPCWAVEFORMATEX format, DWORD flags) {
    // The order decides which error a caller sees when several things are wrong: the callback kind
    // is checked first, so an unsupported kind is reported even when there are no devices.
    if (!pel::WaveCallback::Supported(flags))
        return MMSYSERR_INVALFLAG;
    if (count == 0)
        return MMSYSERR_NODRIVER;
    // WAVE_MAPPER stands for any device; other ids must be below the count, so with two devices id
    // 2 is refused.
    if (deviceId != WAVE_MAPPER && deviceId >= count)
        return MMSYSERR_BADDEVICEID;
    if (!format)
        return MMSYSERR_INVALPARAM;
    if (!pel::IsPlayableFormat(format))
        return WAVERR_BADFORMAT;
    // A format query needs no handle out, so a null pointer is refused only when a real open is
    // asked for.
    if (!handleOut && !(flags & WAVE_FORMAT_QUERY))
        return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

// Copies the text for a known code, cut by snprintf to cch-1 characters and always terminated; an
// unknown code returns MMSYSERR_BADERRNUM and leaves the buffer untouched.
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

// The steps every open shares: the checks, an injected failure, the device,
// the handle and the open report. A query only checks.
template <typename Stream, typename Handle, typename OpenDevice>
MMRESULT OpenStream(const char* call, Handle* out, UINT deviceId, UINT count, LPCWAVEFORMATEX format,
                    DWORD_PTR callback, DWORD_PTR instance, DWORD flags, pel::HandleTable<Stream>& table,
                    OpenDevice open, UINT openMessage) {
    std::string detail = FormatDetail(format);
    // The handle out is cleared first, so every failing return, and a query, leaves it null.
    if (out)
        *out = nullptr;
    MMRESULT r = CheckOpen(out, deviceId, count, format, flags);
    // The injected failure is consulted only after the real checks pass, so it cannot hide an
    // argument error.
    if (r == MMSYSERR_NOERROR)
        r = Audio().Injected(call);
    // Both a failure and a WAVE_FORMAT_QUERY end here, so a query opens no device and makes no
    // handle.
    if (r != MMSYSERR_NOERROR || (flags & WAVE_FORMAT_QUERY))
        return LoggedCall(call, detail, r);
    std::shared_ptr<Stream> stream;
    // The callback is built without a device handle because the handle exists only once the stream
    // is in the table; NameDevice supplies it below, before the open message is reported.
    r = open(*format, pel::WaveCallback(nullptr, callback, instance, flags), stream);
    // A backend that claims success but gives no stream is logged as MMSYSERR_ERROR, and the
    // caller gets no handle.
    if (r != MMSYSERR_NOERROR || !stream)
        return LoggedCall(call, detail, r != MMSYSERR_NOERROR ? r : MMSYSERR_ERROR);
    *out = reinterpret_cast<Handle>(table.Add(stream));
    stream->NameDevice(reinterpret_cast<HANDLE>(*out));
    // The open message is sent after the handle is written to the caller, so a callback can
    // already use the handle it receives.
    stream->Notify(openMessage);
    return LoggedCall(call, detail, MMSYSERR_NOERROR);
}

// A call on an open device: a stale handle is refused, an injected failure
// returned, else the operation runs; the result goes into the call log.
template <typename Stream, typename Op>
MMRESULT OnStream(const char* call, pel::HandleTable<Stream>& table, const void* h, const std::string& detail, Op op) {
    // Find hands back a shared_ptr, so the stream stays alive while op runs even if another thread
    // closes the handle meanwhile.
    std::shared_ptr<Stream> s = table.Find(h);
    // An unknown or closed handle gives MMSYSERR_INVALHANDLE without consulting injected failures;
    // op runs only when both say no error.
    MMRESULT r = s ? Audio().Injected(call) : MMSYSERR_INVALHANDLE;
    if (r == MMSYSERR_NOERROR)
        r = op(*s);
    return LoggedCall(call, detail, r);
}

template <typename Stream>
MMRESULT PrepareOn(const char* call, pel::HandleTable<Stream>& table, const void* h, LPWAVEHDR hdr, UINT cbwh) {
    // Preparing only checks and flags the header, so the stream object is not used, but the handle
    // must still be live.
    return OnStream(call, table, h, HeaderDetail(hdr), [&](Stream&) { return pel::WaveStream::Prepare(hdr, cbwh); });
}

template <typename Stream>
MMRESULT UnprepareOn(const char* call, pel::HandleTable<Stream>& table, const void* h, LPWAVEHDR hdr, UINT cbwh) {
    return OnStream(call, table, h, HeaderDetail(hdr), [&](Stream&) { return pel::WaveStream::Unprepare(hdr, cbwh); });
}

template <typename Stream>
MMRESULT CloseOn(const char* call, pel::HandleTable<Stream>& table, const void* h) {
    // The handle is removed only when Close succeeds; a close refused because buffers are still
    // queued leaves the handle usable, so the caller can reset and close again.
    MMRESULT r = OnStream(call, table, h, "", [](Stream& s) { return s.Close(); });
    if (r == MMSYSERR_NOERROR)
        table.Remove(h);
    return r;
}

}  // namespace

// ---------------------------------------------------------------- wave-in

UINT waveInGetNumDevs() { return Audio().WaveInCount(); }

MMRESULT waveInOpen(HWAVEIN* phwi, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR instance,
                    DWORD flags) {
    // The device count is read on each open, so the id check follows the backend's device list at
    // that moment.
    return OpenStream("waveInOpen", phwi, deviceId, Audio().WaveInCount(), format, callback, instance, flags, InTable(),
                      [](const WAVEFORMATEX& f, const pel::WaveCallback& c, std::shared_ptr<WaveInStream>& s) {
                          return Audio().OpenWaveIn(f, c, s);
                      },
                      WIM_OPEN);
}

MMRESULT waveInPrepareHeader(HWAVEIN hwi, LPWAVEHDR hdr, UINT cbwh) {
    return PrepareOn("waveInPrepareHeader", InTable(), hwi, hdr, cbwh);
}

MMRESULT waveInUnprepareHeader(HWAVEIN hwi, LPWAVEHDR hdr, UINT cbwh) {
    return UnprepareOn("waveInUnprepareHeader", InTable(), hwi, hdr, cbwh);
}

MMRESULT waveInAddBuffer(HWAVEIN hwi, LPWAVEHDR hdr, UINT cbwh) {
    // The header detail is formatted before the operation runs, so the log shows the length the
    // caller passed in.
    return OnStream("waveInAddBuffer", InTable(), hwi, HeaderDetail(hdr),
                    [&](WaveInStream& s) { return s.Add(hdr, cbwh); });
}

MMRESULT waveInStart(HWAVEIN hwi) {
    return OnStream("waveInStart", InTable(), hwi, "", [](WaveInStream& s) { return s.Start(); });
}

MMRESULT waveInStop(HWAVEIN hwi) {
    return OnStream("waveInStop", InTable(), hwi, "", [](WaveInStream& s) { return s.Stop(); });
}

MMRESULT waveInReset(HWAVEIN hwi) {
    return OnStream("waveInReset", InTable(), hwi, "", [](WaveInStream& s) { return s.Reset(); });
}

MMRESULT waveInClose(HWAVEIN hwi) { return CloseOn("waveInClose", InTable(), hwi); }

// Both directions share one message table and the same truncation rules.
MMRESULT waveInGetErrorTextA(MMRESULT err, LPSTR text, UINT cchText) { return ErrorText(err, text, cchText); }

// ---------------------------------------------------------------- wave-out

UINT waveOutGetNumDevs() { return Audio().WaveOutCount(); }

MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR instance,
                     DWORD flags) {
    return OpenStream("waveOutOpen", phwo, deviceId, Audio().WaveOutCount(), format, callback, instance, flags,
                      OutTable(),
                      [](const WAVEFORMATEX& f, const pel::WaveCallback& c, std::shared_ptr<WaveOutStream>& s) {
                          return Audio().OpenWaveOut(f, c, s);
                      },
                      WOM_OPEN);
}

MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR hdr, UINT cbwh) {
    return PrepareOn("waveOutPrepareHeader", OutTable(), hwo, hdr, cbwh);
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, LPWAVEHDR hdr, UINT cbwh) {
    return UnprepareOn("waveOutUnprepareHeader", OutTable(), hwo, hdr, cbwh);
}

// The stream only queues the header here; WOM_DONE for it comes later, once the pump finds the
// sink has played it or a reset or finish completes it.
MMRESULT waveOutWrite(HWAVEOUT hwo, LPWAVEHDR hdr, UINT cbwh) {
    return OnStream("waveOutWrite", OutTable(), hwo, HeaderDetail(hdr),
                    [&](WaveOutStream& s) { return s.Write(hdr, cbwh); });
}

MMRESULT waveOutPause(HWAVEOUT hwo) {
    // Pausing only stops further buffers going to the sink; whatever the sink already holds keeps
    // playing and completing.
    return OnStream("waveOutPause", OutTable(), hwo, "", [](WaveOutStream& s) { return s.Pause(); });
}

MMRESULT waveOutRestart(HWAVEOUT hwo) {
    return OnStream("waveOutRestart", OutTable(), hwo, "", [](WaveOutStream& s) { return s.Restart(); });
}

MMRESULT waveOutReset(HWAVEOUT hwo) {
    // Reset returns every queued buffer as done and also clears a pause.
    return OnStream("waveOutReset", OutTable(), hwo, "", [](WaveOutStream& s) { return s.Reset(); });
}

MMRESULT waveOutClose(HWAVEOUT hwo) { return CloseOn("waveOutClose", OutTable(), hwo); }

MMRESULT waveOutGetErrorTextA(MMRESULT err, LPSTR text, UINT cchText) { return ErrorText(err, text, cchText); }
