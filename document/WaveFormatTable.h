// The interning table of the wave formats that sound blocks name by a
// one-byte index. The process has one global table (entry 0 is always the
// default format); every stored document body carries a whole table, which is
// read into a local table and merged into the global one through an index map.
#pragma once

#include "audio/WaveFormatRecord.h"

class BlQK;
class WaveFormatData;

class WaveFormatTable {
public:
    // Index 255 means "no format", so a table holds indices 0 to 254.
    static constexpr u32 kMaxEntries = 255;
    static constexpr u8 kNoIndex = 255;

    // Capacity 10 and the default format at index 0.
    WaveFormatTable();
    ~WaveFormatTable();
    WaveFormatTable(const WaveFormatTable&) = delete;
    WaveFormatTable& operator=(const WaveFormatTable&) = delete;

    u8 Capacity() const { return capacity_; }
    u8 Count() const { return count_; }

    // Back to the default format alone (capacity kept).
    void Reset();
    // Takes ownership of the record; grows by 5 slots when full. A full table
    // (255 entries) refuses and deletes the record: false.
    bool Append(WaveFormatRecord* record);
    // Entry index; an index at or beyond the count is reported and answers
    // entry 0 (null only for an empty local table).
    WaveFormatRecord* Get(u8 index) const;
    // The index of the PCM form of format, appended when new; kNoIndex when
    // the format is new and the table is full.
    u8 FindOrAdd(const WaveFormatRecord& format);

    bool Write(IWrStream& s) const;
    i32 SerializedSize() const { return 1 + 18 * count_; }
    // Replaces the whole table with a stored one, exactly as stored. After a
    // failed read the table holds the records read before the failure.
    bool Read(IRdStream& s);

private:
    void DestroyEntries();

    u8 capacity_ = 0;
    u8 count_ = 0;
    WaveFormatRecord** entries_ = nullptr;
};

// Where the formats of a body's own table stand in the global table.
class WaveFormatIndexMap {
public:
    // Interns every entry of source into target in index order. Complete()
    // is false when target could not take them all; the body is then refused.
    WaveFormatIndexMap(WaveFormatTable& target, const WaveFormatTable& source);

    bool Complete() const { return complete_; }
    i32 Count() const { return count_; }
    // The target index of a source index; an index the source table did not
    // hold (a damaged body) is reported and answers 0, the default format.
    u8 Map(u8 sourceIndex) const;
    // Rewrites a sound block's index; false for null.
    bool Remap(WaveFormatData* data) const;
    // Rewrites the index of a sound block; false for any other element.
    bool RemapElement(BlQK* element) const;

private:
    i32 count_ = 0;
    bool complete_ = true;
    u8 map_[256] = {};
};

// The global table; null before start-up creates it.
extern WaveFormatTable* waveFormatTable;
// Creates the global table (and the default format) once and returns it;
// clearing a document resets it.
WaveFormatTable* EnsureWaveFormatTable();
