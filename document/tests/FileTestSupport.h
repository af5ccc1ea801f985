// Shared pieces of the document file tests: a status bar that records what
// it is told, an element whose record can never be written, and the fixture
// of a fresh editor with a folder for its files.
#pragma once

#include <string>
#include <vector>

#include "StyleTestSupport.h"
#include "document/BlQK.h"
#include "document/IStatusBarServices.h"
#include "document/WaveFormatTable.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/headless/Headless.h"

class RecordingStatusBar : public IStatusBarServices {
public:
    std::vector<std::string> calls;
    std::string fileName;
    void SetSizeAndTime(u32 size, u32 seconds) override {
        calls.push_back("size " + std::to_string(size) + " " + std::to_string(seconds));
    }
    void SetSizeAndTimeThrottled(u32 size, u32 seconds) override {
        calls.push_back("throttled " + std::to_string(size) + " " + std::to_string(seconds));
    }
    void ClearFigures() override { calls.push_back("clear"); }
    void SetFileName(const StringA& text) override { fileName = text.Text(); }
    void Paint() override { calls.push_back("paint"); }
};

class UnwritableElement : public BlQK {
public:
    BlQK* Clone() const override { return new UnwritableElement; }
    BlQK* ClonePart(u32, u32) const override { return Clone(); }
    u32 GetTypeCode() const override { return BlQKType::kSpace; }
    u32 GetStoredSize() const override { return 1; }
    u32 GetLength() const override { return 1; }
    bool Write(IWrStream*) override { return false; }
    void Fit(bool, u32, CharStyleStack*, const StyleParagr*, GrCont*, i32*, i32*, i32*, u32* end) override {
        *end = 1;
    }
};

// Default styles, an empty wave-format table, no scripted dialog answers left
// over, and a folder for the test's files.
class DocumentFileFixture : public FreshStyleTables {
protected:
    TempDir dir;
    RecordingStatusBar bar;

    void SetUp() override {
        FreshStyleTables::SetUp();
        MakeDefaults();
        EnsureWaveFormatTable()->Reset();
        pel::headless::ClearModal();
    }
};
