// mixer*: handles, argument checks and the call log; the lines and controls
// live in the backend's MixerModel.
#include <cstdio>
#include <string>

#include "platform/core/AudioBackend.h"
#include "platform/core/HandleTable.h"

using pel::Audio;
using pel::LoggedCall;
using pel::MixerModel;

namespace {

// Appends a blank and a word (the call log's detail texts).
void AppendWord(std::string& s, const std::string& word) {
    s += ' ';
    s += word;
}

// One table for all mixer handles, made on first use; Add gives back the handle for a model, and
// Find turns a handle back into the shared model.
pel::HandleTable<MixerModel>& Table() {
    static pel::HandleTable<MixerModel> table;
    return table;
}

// With "%#x", 16 prints as "0x10" but 0 prints as a bare "0".
std::string Hex(DWORD v) {
    char s[16];
    std::snprintf(s, sizeof s, "%#x", v);
    return s;
}

// The model behind a handle, and the result of the call before it runs.
MMRESULT Resolve(const char* call, const void* h, std::shared_ptr<MixerModel>& model) {
    // An unknown handle fails with MMSYSERR_INVALHANDLE before Injected is asked. For a known
    // handle, Injected's result stands unless it is MMSYSERR_NOERROR, and only then does the call
    // run.
    model = Table().Find(h);
    return model ? Audio().Injected(call) : MMSYSERR_INVALHANDLE;
}

// Runs a call on the model behind a handle and logs it; the detail is taken
// after the call, so a read logs the values it read.
template <class Call, class Detail>
MMRESULT OnModel(const char* call, const void* h, Call run, Detail detail) {
    // Holding the shared model here keeps it alive while run executes, even when mixerClose
    // removes it from the table inside run.
    std::shared_ptr<MixerModel> model;
    MMRESULT r = Resolve(call, h, model);
    if (r == MMSYSERR_NOERROR)
        r = run(*model);
    return LoggedCall(call, detail(), r);
}

std::string ValuesDetail(const MIXERCONTROLDETAILS* d, bool withValues) {
    if (!d)
        return "null";
    std::string s = std::to_string(d->dwControlID);
    if (withValues && d->paDetails && d->cbDetails == sizeof(DWORD)) {
        // The log gets channels times items values, or channels alone when cMultipleItems is 0;
        // for control 5 with 2 channels and no items this gives "5 100 200".
        DWORD n = d->cChannels * (d->cMultipleItems ? d->cMultipleItems : 1);
        for (DWORD i = 0; i < n; ++i)
            AppendWord(s, std::to_string(static_cast<const DWORD*>(d->paDetails)[i]));
    }
    return s;
}

}  // namespace

UINT mixerGetNumDevs() {
    UINT n = Audio().MixerCount();
    // The count is logged as the detail, and this call always reports success.
    LoggedCall("mixerGetNumDevs", std::to_string(n), MMSYSERR_NOERROR);
    return n;
}

MMRESULT mixerOpen(LPHMIXER phmx, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) {
    (void)instance;
    const char* call = "mixerOpen";
    std::string detail = std::to_string(deviceId);
    // Cleared first, so every failure leaves the caller's handle null.
    if (phmx)
        *phmx = nullptr;
    MMRESULT r = MMSYSERR_NOERROR;
    if (!phmx)
        r = MMSYSERR_INVALPARAM;
    else if ((flags & CALLBACK_TYPEMASK) != CALLBACK_NULL || callback)
        r = MMSYSERR_NOTSUPPORTED;  // the editor never asks for mixer notifications
    else if (deviceId >= Audio().MixerCount())
        r = MMSYSERR_BADDEVICEID;
    // Injected is asked only once the arguments pass, and it can still fail a well-formed open
    // before any model is made.
    if (r == MMSYSERR_NOERROR)
        r = Audio().Injected(call);
    if (r != MMSYSERR_NOERROR)
        return LoggedCall(call, detail, r);
    std::shared_ptr<MixerModel> model;
    r = Audio().OpenMixer(model);
    // A backend that reports success without a model is turned into MMSYSERR_ERROR, so a handle is
    // never issued for a null model.
    if (r == MMSYSERR_NOERROR && model)
        *phmx = reinterpret_cast<HMIXER>(Table().Add(model));
    else if (r == MMSYSERR_NOERROR)
        r = MMSYSERR_ERROR;
    return LoggedCall(call, detail, r);
}

MMRESULT mixerClose(HMIXER hmx) {
    return OnModel(
        "mixerClose", hmx,
        [&](MixerModel&) -> MMRESULT {
            // The reference held by OnModel outlives this removal, so the model is freed no
            // earlier than the return from this call.
            Table().Remove(hmx);
            return MMSYSERR_NOERROR;
        },
        [] { return std::string(); });
}

MMRESULT mixerGetDevCapsA(UINT_PTR deviceId, LPMIXERCAPSA caps, UINT cbCaps) {
    const char* call = "mixerGetDevCapsA";
    if (!caps || cbCaps < sizeof(MIXERCAPSA))
        return LoggedCall(call, "", MMSYSERR_INVALPARAM);
    // Takes an open handle or a device number.
    std::shared_ptr<MixerModel> model = Table().Find(reinterpret_cast<void*>(deviceId));
    MMRESULT r = MMSYSERR_NOERROR;
    // Not an open handle: the value is taken as a device number, and the model opened just for
    // this call is dropped when it returns.
    if (!model) {
        if (deviceId >= Audio().MixerCount())
            return LoggedCall(call, "", MMSYSERR_BADDEVICEID);
        r = Audio().OpenMixer(model);
    }
    if (r == MMSYSERR_NOERROR)
        r = Audio().Injected(call);
    if (r == MMSYSERR_NOERROR)
        model->Caps(caps);
    return LoggedCall(call, "", r);
}

MMRESULT mixerGetLineInfoA(HMIXEROBJ hmxobj, LPMIXERLINEA line, DWORD flags) {
    const char* call = "mixerGetLineInfoA";
    // The detail is built from the caller's fields before the call, so the log shows what was
    // asked for and not the line that LineInfo writes back.
    std::string detail = Hex(flags & MIXER_GETLINEINFOF_QUERYMASK);
    if (line)
        for (const std::string& w : {Hex(line->dwComponentType), std::to_string(line->dwDestination),
                                     std::to_string(line->dwSource), Hex(line->dwLineID)})
            AppendWord(detail, w);
    return OnModel(
        call, hmxobj, [&](MixerModel& model) { return model.LineInfo(line, flags); }, [&] { return detail; });
}

MMRESULT mixerGetLineControlsA(HMIXEROBJ hmxobj, LPMIXERLINECONTROLSA controls, DWORD flags) {
    const char* call = "mixerGetLineControlsA";
    std::string detail = Hex(flags & MIXER_GETLINECONTROLSF_QUERYMASK);
    if (controls)
        for (const std::string& w : {Hex(controls->dwLineID), Hex(controls->dwControlType)})
            AppendWord(detail, w);
    return OnModel(
        call, hmxobj, [&](MixerModel& model) { return model.LineControls(controls, flags); },
        [&] { return detail; });
}

MMRESULT mixerGetControlDetailsA(HMIXEROBJ hmxobj, LPMIXERCONTROLDETAILS details, DWORD flags) {
    return OnModel(
        "mixerGetControlDetailsA", hmxobj, [&](MixerModel& model) { return model.GetDetails(details, flags); },
        [&] { return Hex(flags & MIXER_GETCONTROLDETAILSF_QUERYMASK) + " " + ValuesDetail(details, false); });
}

MMRESULT mixerSetControlDetails(HMIXEROBJ hmxobj, LPMIXERCONTROLDETAILS details, DWORD flags) {
    return OnModel(
        "mixerSetControlDetails", hmxobj, [&](MixerModel& model) { return model.SetDetails(details, flags); },
        [&] { return ValuesDetail(details, true); });
}
