// The stream interfaces through which every stored or exchanged byte passes,
// and the in-place memory streams. All multi-byte values are little-endian;
// nothing throws: every operation reports its outcome.
#pragma once

#include "win/types.h"

// Read or skip exactly n bytes. A request for 0 bytes succeeds.
class IRdStream {
public:
    // A status byte for the stream's users (record readers set and test it);
    // the stream classes never initialise or change it.
    u8 good;

    virtual bool Read(void* buf, u32 n) = 0;
    virtual bool Skip(u32 n) = 0;

protected:
    ~IRdStream() = default;
};

// Write n bytes; true only when all of them were taken.
class IWrStream {
public:
    virtual ~IWrStream() = default;
    virtual bool Write(const void* buf, u32 n) = 0;
};

// Seekable typed little-endian reading (the audio-file probe). Positions
// are 64-bit: files of 4 GiB and more are read like any other.
class IStreamRead {
public:
    virtual u64 Tell() = 0;
    virtual u64 Position() = 0;
    virtual bool SeekTo(u64 pos) = 0;
    virtual bool SeekBy(i32 delta) = 0;
    virtual u64 SeekEnd() = 0;
    virtual u64 Rewind() = 0;
    virtual bool ReadRecord(void* buf, i32 n) = 0;
    virtual bool ReadRecord1(void* buf, i32 n) = 0;
    virtual u8 ReadU8() = 0;
    virtual u32 ReadU32() = 0;
    virtual u16 ReadU16() = 0;
    virtual i32 ReadI32() = 0;

protected:
    ~IStreamRead() = default;
};

// Read what is available (the MP3 frame reader).
class InterfDataStream {
public:
    // Reads up to n bytes; returns the count read (fewer at the end).
    virtual u32 ReadAvailable(void* buf, u32 n) = 0;
    virtual void Rewind() = 0;

protected:
    ~InterfDataStream() = default;
};

// A write stream that also carries the ANSI and the UTF-16 plain text of what
// is written, so that one pass of element writers fills the clipboard's text
// formats too.
class IWrStreamAuxTxt {
public:
    virtual IWrStream* AnsiTextStream() = 0;
    virtual IWrStream* WideTextStream() = 0;

protected:
    ~IWrStreamAuxTxt() = default;
};

// Reads a memory block in place; owns nothing.
class FileBinRdMem : public IRdStream {
public:
    const u8* cursor = nullptr;
    u32 remaining = 0;

    FileBinRdMem() = default;
    FileBinRdMem(const void* data, u32 size) : cursor(static_cast<const u8*>(data)), remaining(size) {}

    bool Read(void* buf, u32 n) override;
    bool Skip(u32 n) override;
    bool ReadByte(u8* out);
};

// Writes into a memory block in place; owns nothing.
class FileBinWrMem : public IWrStream {
public:
    u8* cursor = nullptr;
    u32 remaining = 0;

    FileBinWrMem() = default;
    FileBinWrMem(void* data, u32 size) : cursor(static_cast<u8*>(data)), remaining(size) {}

    bool Write(const void* buf, u32 n) override;
    bool WriteByte(u8 b);
};

// The memory form of IWrStreamAuxTxt: the record stream is this object itself,
// the two text streams are members.
class WrStreamAuxTxtMem : public FileBinWrMem, public IWrStreamAuxTxt {
public:
    FileBinWrMem ansiText;
    FileBinWrMem wideText;

    IWrStream* AnsiTextStream() override { return &ansiText; }
    IWrStream* WideTextStream() override { return &wideText; }
};
