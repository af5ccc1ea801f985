// One interning table of style records. Records are only ever appended, so an
// index stays valid until the pool is cleared; equal records share one index.
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/ByteStreams.h"
#include "foundation/Requirement.h"
#include "win/types.h"

// 0xFFFF is no style: what elements without a style report, and an unmapped
// entry of a StyleIndexMap. A pool therefore holds at most 65535 records.
constexpr u16 kNoStyle = 0xFFFF;
constexpr u32 kStylePoolLimit = 0xFFFF;

// What a pool needs of its record type. A record that cannot be read gives
// null and clears the stream's good flag. The primary form calls the record's
// own members; foreign record types (names, colours) specialise it.
template <class T>
struct StyleRecordTraits {
    static bool Equal(const T& a, const T& b) { return a.Equals(b); }
    static u32 StreamSize(const T& r) { return r.SerializedSize(); }
    static bool Write(const T& r, IWrStream& s) { return r.Write(s); }
    static T* CreateFromStream(IRdStream& s) { return T::CreateFromStream(s); }
    static T* NewDefault() { return new T(); }
};

template <class T>
class StylePool {
public:
    StylePool() = default;
    ~StylePool() { Clear(); }
    StylePool(const StylePool&) = delete;
    StylePool& operator=(const StylePool&) = delete;

    u16 Count() const { return count; }
    u16 Capacity() const { return capacity; }
    bool IsFull() const { return count >= kStylePoolLimit; }
    bool Holds(u32 index) const { return index < count; }
    // FindOrAdd calls made on this pool (each one searches it once).
    u32 Searches() const { return searches; }

    // Makes room for one more record: 4 slots more, computed in 32 bits and
    // capped at the pool's limit. False when the pool is full.
    bool Grow() {
        if (count < capacity) return true;
        u32 wanted = static_cast<u32>(count) + 4;
        if (wanted > kStylePoolLimit) wanted = kStylePoolLimit;
        if (wanted <= count) return false;
        T** grown = static_cast<T**>(std::calloc(wanted, sizeof(T*)));
        if (!grown) return false;
        if (count) std::memcpy(grown, items, count * sizeof(T*));
        std::free(items);
        items = grown;
        capacity = static_cast<u16>(wanted);
        return true;
    }

    // The index of the first record equal to value, else kNoStyle.
    u16 Find(const T& value) const {
        for (u32 i = 0; i < count; ++i)
            if (StyleRecordTraits<T>::Equal(*items[i], value)) return static_cast<u16>(i);
        return kNoStyle;
    }

    // Interns value: the index of an equal record, else of a new copy. A full
    // pool takes nothing more: kNoStyle after the report "SPFoA_0".
    u16 FindOrAdd(const T& value) {
        ++searches;
        u16 found = Find(value);
        if (found != kNoStyle) return found;
        T* copy = new (std::nothrow) T(value);
        if (!copy) return kNoStyle;
        u16 added = Adopt(copy);
        if (added == kNoStyle) delete copy;
        return added;
    }

    // Appends a heap record without searching and takes ownership of it;
    // kNoStyle (the record not taken) when the pool is full.
    u16 Adopt(T* record) {
        if (IsFull() || !Grow()) {
            Requirement(false, "SPFoA_0");
            return kNoStyle;
        }
        items[count] = record;
        return count++;
    }

    // The record at index. An index at or beyond the count is reported with
    // "DBFF_0" and answered with a default record, never read from the pool.
    T& Get(u32 index) const {
        Requirement(index < count, "DBFF_0");
        if (index >= count) return Fallback();
        return *items[index];
    }

    void Clear() {
        for (u32 i = 0; i < count; ++i) delete items[i];
        std::free(items);
        items = nullptr;
        capacity = 0;
        count = 0;
    }

    u32 SerializedSize() const {
        u32 size = 2;
        for (u32 i = 0; i < count; ++i) size += StyleRecordTraits<T>::StreamSize(*items[i]);
        return size;
    }

    bool Write(IWrStream& s) const {
        const u8 n[2] = {static_cast<u8>(count & 0xFF), static_cast<u8>(count >> 8)};
        if (!s.Write(n, 2)) return false;
        for (u32 i = 0; i < count; ++i)
            if (!StyleRecordTraits<T>::Write(*items[i], s)) return false;
        return true;
    }

    // Replaces the records by those of the stream: a u16 count, then the
    // records. On failure the pool holds the records read so far.
    bool Read(IRdStream& s) {
        for (u32 i = 0; i < count; ++i) delete items[i];
        count = 0;
        u8 n[2];
        if (!s.Read(n, 2)) return false;
        const u16 stored = static_cast<u16>(n[0] | (n[1] << 8));
        if (stored != capacity) {
            std::free(items);
            items = nullptr;
            capacity = 0;
            if (stored) {
                items = static_cast<T**>(std::calloc(stored, sizeof(T*)));
                if (!items) return false;
            }
            capacity = stored;
        }
        while (count < stored) {
            T* record = StyleRecordTraits<T>::CreateFromStream(s);
            if (!record) return false;
            items[count++] = record;
        }
        return true;
    }

    template <class F>
    void ForEach(F f) const {
        for (u32 i = 0; i < count; ++i) f(*items[i]);
    }

private:
    // One default record per type, handed out for bad indices; created on
    // first use and kept for the rest of the run.
    static T& Fallback() {
        static T* record = StyleRecordTraits<T>::NewDefault();
        return *record;
    }

    u16 capacity = 0;
    u16 count = 0;
    T** items = nullptr;
    u32 searches = 0;
};
