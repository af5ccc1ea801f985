// A file held in memory offering the positioned-read and the data-stream
// interfaces the way the platform file reader does: seeking past the end
// succeeds and the next read fails; a failed byte read reports "FBRsrc".
#pragma once

#include <vector>

#include "foundation/ByteStreams.h"

class MemoryFile : public IStreamRead {
public:
    explicit MemoryFile(std::vector<u8> bytes) : bytes_(std::move(bytes)) {}
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    u64 Tell() override { return pos_; }
    u64 Position() override { return pos_; }
    bool SeekTo(u64 pos) override;
    bool SeekBy(i32 delta) override;
    u64 SeekEnd() override;
    u64 Rewind() override;
    bool ReadRecord(void* buf, i32 n) override;
    bool ReadRecord1(void* buf, i32 n) override;
    u8 ReadU8() override;
    u32 ReadU32() override;
    u16 ReadU16() override;
    i32 ReadI32() override;

    // The read-what-is-available side over the same position.
    InterfDataStream* DataStream() { return &data_; }

    const std::vector<u8>& Bytes() const { return bytes_; }
    // Bytes handed out through ReadAvailable, and from where.
    std::vector<std::pair<u64, u32>> dataReads;

private:
    class Data : public InterfDataStream {
    public:
        explicit Data(MemoryFile* file) : file_(file) {}
        u32 ReadAvailable(void* buf, u32 n) override;
        void Rewind() override { file_->Rewind(); }

    private:
        MemoryFile* file_;
    };

    bool ReadExactly(void* buf, i32 n);
    Data data_{this};
    std::vector<u8> bytes_;
    u64 pos_ = 0;
};
