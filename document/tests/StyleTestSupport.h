// Shared pieces of the style tests: fresh global tables per test, a writer
// that collects bytes, and byte-string helpers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/DefaultStyles.h"
#include "document/StyleTables.h"
#include "foundation/ByteStreams.h"
#include "graphics/GrCont.h"

// Collects everything written; fails every write once `limit` bytes would be
// exceeded. Counts the Write calls.
class CollectingWriter : public IWrStream {
public:
    std::vector<u8> bytes;
    u32 writes = 0;
    size_t limit = SIZE_MAX;

    bool Write(const void* buf, u32 n) override {
        if (bytes.size() + n > limit) return false;
        ++writes;
        const u8* p = static_cast<const u8*>(buf);
        bytes.insert(bytes.end(), p, p + n);
        return true;
    }
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

// A read stream over a copy of some bytes.
class BytesReader : public FileBinRdMem {
public:
    explicit BytesReader(std::vector<u8> data) : held(std::move(data)) {
        cursor = held.data();
        remaining = static_cast<u32>(held.size());
        good = 1;
    }

private:
    std::vector<u8> held;
};

// "01 0A ff" -> {0x01, 0x0A, 0xFF}
std::vector<u8> Hex(const std::string& text);
std::string ToHex(const std::vector<u8>& bytes);

// Installs fresh, empty global tables and a shared graphics context at 100 %
// (on the screen, 96 pixels per inch) for the test and removes them after.
class FreshStyleTables : public ::testing::Test {
protected:
    void SetUp() override {
        saved = globalStyleTables;
        savedDefaults = defaultStyles;
        savedGc = sharedGrCont;
        gc = std::make_unique<GrCont>(nullptr);
        sharedGrCont = gc.get();
        tables = std::make_unique<StyleTables>();
        globalStyleTables = tables.get();
        defaultStyles = nullptr;
    }
    void TearDown() override {
        defaults.reset();
        tables.reset();
        globalStyleTables = saved;
        defaultStyles = savedDefaults;
        sharedGrCont = savedGc;
        gc->ReleaseDC();
        gc.reset();
    }
    // Enters the default styles, as the workbench does at start-up.
    DefaultStyles& MakeDefaults() {
        defaults = std::make_unique<DefaultStyles>();
        defaultStyles = defaults.get();
        return *defaults;
    }

    std::unique_ptr<GrCont> gc;
    std::unique_ptr<StyleTables> tables;
    std::unique_ptr<DefaultStyles> defaults;

private:
    GrCont* savedGc = nullptr;
    StyleTables* saved = nullptr;
    DefaultStyles* savedDefaults = nullptr;
};
