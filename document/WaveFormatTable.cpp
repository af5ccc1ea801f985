/*
 * Keeps one process-wide table of wave formats that sound blocks name by a one-byte index. The
 * table is created lazily with the default format at index 0, and DataQK resets it through a
 * registered hook. FindOrAdd converts a format with MakePcm before comparing or storing it, so
 * formats that agree after conversion share an index. Read replaces a table from a stream, and
 * WaveFormatIndexMap interns each entry of such a local table into the global one so that block
 * indices can be rewritten.
 */
#include "document/WaveFormatTable.h"

#include <cstring>
#include <typeinfo>

#include "document/BlQK.h"
#include "document/BlQK_LP48.h"
#include "document/BlQK_MP3.h"
#include "document/DataQK.h"
#include "document/WaveFormatData.h"
#include "foundation/Requirement.h"

WaveFormatTable* waveFormatTable = nullptr;

WaveFormatTable* EnsureWaveFormatTable() {
    if (waveFormatTable == nullptr) {
        waveFormatTable = new WaveFormatTable();
        // The hook is registered only on first creation. The lambda reads the global pointer when
        // it runs, not when it was made.
        DataQK::SetWaveFormatReset([] { waveFormatTable->Reset(); });
    }
    return waveFormatTable;
}

WaveFormatTable::WaveFormatTable() : capacity_(10), entries_(new WaveFormatRecord*[10]()) {
    // The default must be the first record interned, because index 0 is where every out-of-range
    // lookup falls back.
    Requirement(FindOrAdd(*EnsureDefaultWaveFormat()) == 0, "DBWFPCMctr");
}

WaveFormatTable::~WaveFormatTable() {
    DestroyEntries();
    delete[] entries_;
}

void WaveFormatTable::DestroyEntries() {
    for (u32 i = 0; i < count_; ++i) delete entries_[i];
    count_ = 0;
}

void WaveFormatTable::Reset() {
    DestroyEntries();
    Requirement(FindOrAdd(*EnsureDefaultWaveFormat()) == 0, "DBWFPCMrn");
}

bool WaveFormatTable::Append(WaveFormatRecord* record) {
    if (count_ >= kMaxEntries) {
        delete record;
        return false;
    }
    if (capacity_ <= count_) {
        // Grows by five, capped at 255 so that capacity_ still fits a u8. A full table of 10 grows
        // to 15, and one of 253 grows only to 255.
        const u32 grown = count_ + 5u > kMaxEntries ? kMaxEntries : count_ + 5u;
        WaveFormatRecord** larger = new WaveFormatRecord*[grown]();
        // Only the pointers move, so every record keeps its address.
        if (count_ != 0) std::memcpy(larger, entries_, sizeof(WaveFormatRecord*) * count_);
        delete[] entries_;
        entries_ = larger;
        capacity_ = static_cast<u8>(grown);
    }
    entries_[count_++] = record;
    return true;
}

WaveFormatRecord* WaveFormatTable::Get(u8 index) const {
    const bool held = index < count_;
    Requirement(held, "DBWFget");
    if (held) return entries_[index];
    return count_ != 0 ? entries_[0] : nullptr;
}

u8 WaveFormatTable::FindOrAdd(const WaveFormatRecord& format) {
    // Both the comparison and the stored copy use the MakePcm form of the argument, never the
    // argument itself.
    WaveFormatRecord pcm(format);
    pcm.MakePcm();
    for (u32 i = 0; i < count_; ++i) {
        if (entries_[i]->Equals(pcm)) return static_cast<u8>(i);
    }
    if (!Append(new WaveFormatRecord(pcm))) return kNoIndex;
    return static_cast<u8>(count_ - 1);
}

bool WaveFormatTable::Write(IWrStream& s) const {
    if (!s.Write(&count_, 1)) return false;
    for (u32 i = 0; i < count_; ++i) {
        if (!entries_[i]->Write(s)) return false;
    }
    return true;
}

bool WaveFormatTable::Read(IRdStream& s) {
    // The old entries and array go first. A failure part-way leaves only the records read so far,
    // and capacity_ ends equal to the stored count.
    DestroyEntries();
    delete[] entries_;
    entries_ = nullptr;
    capacity_ = 0;
    u8 n = 0;
    if (!s.Read(&n, 1)) return false;
    if (n != 0) entries_ = new WaveFormatRecord*[n]();
    capacity_ = n;
    for (u32 i = 0; i < n; ++i) {
        WaveFormatRecord* record = WaveFormatRecord::Read(s);
        if (record == nullptr) return false;
        entries_[count_++] = record;
    }
    return true;
}

WaveFormatIndexMap::WaveFormatIndexMap(WaveFormatTable& target, const WaveFormatTable& source)
    : count_(source.Count()) {
    // Source entries are visited in index order, so map_[i] is the target index of source entry i.
    // map_ has a slot for every u8 value.
    for (i32 i = 0; i < count_; ++i) {
        const u8 to = target.FindOrAdd(*source.Get(static_cast<u8>(i)));
        if (to == WaveFormatTable::kNoIndex) {
            complete_ = false;
            // An entry the target could not take maps to 0, the default format.
            map_[i] = 0;
        } else {
            map_[i] = to;
        }
    }
}

u8 WaveFormatIndexMap::Map(u8 sourceIndex) const {
    const bool held = sourceIndex < count_;
    Requirement(held, "WFIMmap");
    return held ? map_[sourceIndex] : 0;
}

bool WaveFormatIndexMap::Remap(WaveFormatData* data) const {
    if (data == nullptr) return false;
    data->index = Map(data->index);
    return true;
}

bool WaveFormatIndexMap::RemapElement(BlQK* element) const {
    // The two kinds of sound block by their exact type first: a document
    // holds thousands of them, and the cross-cast is the slow path.
    if (element != nullptr) {
        const std::type_info& type = typeid(*element);
        if (type == typeid(BlQK_LP48)) return Remap(static_cast<BlQK_LP48*>(element));
        if (type == typeid(BlQK_MP3)) return Remap(static_cast<BlQK_MP3*>(element));
    }
    return Remap(dynamic_cast<WaveFormatData*>(element));
}
