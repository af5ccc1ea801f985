// The enumerator of the three formats of COMObjDataQKCopy: the own format,
// CF_UNICODETEXT and CF_TEXT, one per call of Next.
#pragma once

#include <atomic>

#include "editing/FormatEtc.h"
#include "win/ole.h"

class EnumerFORMATETC_pmt : public IEnumFORMATETC {
public:
    // Count 0: the creator takes the first reference.
    explicit EnumerFORMATETC_pmt(u16 position = 0) : position_(position) {}
    virtual ~EnumerFORMATETC_pmt() = default;
    EnumerFORMATETC_pmt(const EnumerFORMATETC_pmt&) = delete;
    EnumerFORMATETC_pmt& operator=(const EnumerFORMATETC_pmt&) = delete;

    static constexpr u16 kCount = 3;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // One entry per call whatever the count asked for; S_FALSE after the
    // third. A null out count is allowed only with a count of 1.
    HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
    HRESULT Skip(ULONG count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumFORMATETC** copy) override;

    u16 Position() const { return position_; }

private:
    std::atomic<u32> refs_{0};
    u16 position_;
    FormatEtc work_;
};
