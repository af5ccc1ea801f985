// The history: the Undo, Redo and Save devices after each operation, the
// saved position, discarded redo branches, refused commands and the
// Undo-then-Redo self-test while the debug dump is open.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing/ICommand.h"
#include "editing/ICommandContext.h"
#include "editing/UndoStack.h"
#include "foundation/DebugDump.h"
#include "foundation/testsupport/TempDir.h"
#include "widgets/CommandDevices.h"

namespace {

// A device's indicator that counts how often it was switched.
class CountingIndicator : public Ind_DisEn {
public:
    void Changed() override { ++changes; }
    int changes = 0;
};

// Only what the history calls: the caret brought into view.
class StackContext : public ICommandContext {
public:
    DataQK* GetDocument() override { return nullptr; }
    Scroll* GetViewModel() override { return nullptr; }
    UndoStack* GetUndoStack() override { return nullptr; }
    Dev_DisEn_andIndsList* UndoDevice() override { return nullptr; }
    Dev_DisEn_andIndsList* RedoDevice() override { return nullptr; }
    Dev_DisEn_andIndsList* SaveDevice() override { return nullptr; }
    void UpdateStatusBar() override {}
    i32 TransportState() override { return kIdle; }
    i32 StopTransport() override { return kIdle; }
    void ShowCaretInViews() override { log += "S"; }
    std::string log;
};

// Writes its name and the operation to the context's log ("a+" Do, "a-"
// Undo, "a~" destroyed); refuses its first Do when told.
class LoggingCommand : public ICommand {
public:
    LoggingCommand(StackContext& c, char name, bool refuse = false) : c(c), name(name), refuse(refuse) {}
    ~LoggingCommand() override { c.log += std::string(1, name) + "~"; }
    bool Do(ICommandContext*) override {
        c.log += std::string(1, name) + "+";
        return !refuse;
    }
    void Undo(ICommandContext*) override { c.log += std::string(1, name) + "-"; }
    StackContext& c;
    char name;
    bool refuse;
};

class UndoStackTest : public ::testing::Test {
public:
    UndoStackTest() {
        undo.Append(&undoInd);
        redo.Append(&redoInd);
        save.Append(&saveInd);
        // A device starts enabled here, so that construction must switch it.
        undo.Enable();
        redo.Enable();
        save.Enable();
        // Only what the stack does is counted from here.
        undoInd.changes = redoInd.changes = saveInd.changes = 0;
        stack = std::make_unique<UndoStack>(undo, redo, save);
    }
    // "URS" with '-' for a disabled device, then '*' when at the saved
    // position.
    std::string Devices() const {
        std::string s;
        s += undo.IsEnabled() ? 'U' : '-';
        s += redo.IsEnabled() ? 'R' : '-';
        s += save.IsEnabled() ? 'S' : '-';
        if (stack->AtSavedPosition())
            s += '*';
        return s;
    }
    bool Run(char name, bool refuse = false) { return stack->Execute(new LoggingCommand(c, name, refuse), &c); }

    StackContext c;
    Dev_DisEn_andIndsList undo, redo, save;
    CountingIndicator undoInd, redoInd, saveInd;
    std::unique_ptr<UndoStack> stack;
};

TEST_F(UndoStackTest, DevicesAndSavedPositionFollowTheTableRowByRow) {
    struct Row {
        const char* op;
        std::function<bool()> run;
        bool result;
        const char* devices;
        const char* log;
    };
    const std::vector<Row> rows = {
        {"construction", [] { return true; }, true, "---*", ""},
        // Refused at the saved position: Save is enabled before Do runs.
        {"execute refused", [&] { return Run('r', true); }, false, "--S*", "r+r~"},
        {"execute", [&] { return Run('a'); }, true, "U-S", "a+S"},
        {"undo to the saved position", [&] { return stack->Undo(&c); }, true, "-R-*", "a-S"},
        {"undo with nothing to undo", [&] { return stack->Undo(&c); }, false, "-R-*", ""},
        {"redo away from it", [&] { return stack->Redo(&c); }, true, "U-S", "a+S"},
        {"redo with nothing to redo", [&] { return stack->Redo(&c); }, false, "U-S", ""},
        {"save", [&] { stack->MarkSaved(); return true; }, true, "U--*", ""},
        {"execute", [&] { return Run('b'); }, true, "U-S", "b+S"},
        {"execute refused away from it", [&] { return Run('q', true); }, false, "U-S", "q+q~"},
        {"undo back to the save", [&] { return stack->Undo(&c); }, true, "UR-*", "b-S"},
        {"undo past the save", [&] { return stack->Undo(&c); }, true, "-RS", "a-S"},
        {"redo to the save", [&] { return stack->Redo(&c); }, true, "UR-*", "a+S"},
        {"redo past the save", [&] { return stack->Redo(&c); }, true, "U-S", "b+S"},
        {"clear", [&] { stack->Clear(); return true; }, true, "---*", "b~a~"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.op);
        c.log.clear();
        EXPECT_EQ(row.run(), row.result);
        EXPECT_EQ(Devices(), row.devices);
        EXPECT_EQ(c.log, row.log);
    }
    // The indicators followed their devices, notified on every change of
    // state: Save went off, on, off, on, off, on, off, on, off, on, off.
    EXPECT_EQ(undoInd.disabled, 1);
    EXPECT_EQ(redoInd.disabled, 1);
    EXPECT_EQ(saveInd.disabled, 1);
    EXPECT_EQ(saveInd.changes, 11);
}

TEST_F(UndoStackTest, ADiscardedSavedNodeLeavesTheDocumentModifiedUntilTheNextSave) {
    Run('a');
    Run('b');
    stack->MarkSaved();
    ASSERT_TRUE(stack->Undo(&c));
    // The new command discards b, the saved node, with the redo branch.
    Run('n');
    for (const char* op : {"", "undo", "undo", "redo", "redo", "undo", "redo"}) {
        SCOPED_TRACE(op);
        if (std::string(op) == "undo")
            stack->Undo(&c);
        if (std::string(op) == "redo")
            stack->Redo(&c);
        EXPECT_FALSE(stack->AtSavedPosition());
        EXPECT_TRUE(save.IsEnabled());
    }
    stack->MarkSaved();
    EXPECT_TRUE(stack->AtSavedPosition());
    EXPECT_FALSE(save.IsEnabled());
    // The empty history is a saved position again after Clear.
    Run('x');
    stack->Clear();
    EXPECT_TRUE(stack->AtSavedPosition());
}

TEST_F(UndoStackTest, ANewCommandDiscardsEveryUndoneCommandAndARefusedOneKeepsThem) {
    Run('a');
    Run('b');
    Run('c');
    stack->Undo(&c);
    stack->Undo(&c);
    EXPECT_EQ(stack->UndoneCount(), 2u);
    // A refused command is destroyed at once and the redo branch stays.
    c.log.clear();
    EXPECT_FALSE(Run('r', true));
    EXPECT_EQ(c.log, "r+r~");
    EXPECT_EQ(stack->UndoneCount(), 2u);
    EXPECT_TRUE(redo.IsEnabled());
    // A kept one drops both undone commands, the nearest first.
    c.log.clear();
    EXPECT_TRUE(Run('d'));
    EXPECT_EQ(c.log, "d+b~c~S");
    EXPECT_EQ(stack->DoneCount(), 2u);
    EXPECT_EQ(stack->UndoneCount(), 0u);
    EXPECT_FALSE(redo.IsEnabled());
    c.log.clear();
    stack->Undo(&c);
    stack->Undo(&c);
    EXPECT_EQ(c.log, "d-Sa-S");
    EXPECT_FALSE(stack->Undo(&c));
    // The stack's destruction deletes what it holds and switches nothing.
    c.log.clear();
    const int changes = undoInd.changes + redoInd.changes + saveInd.changes;
    stack.reset();
    EXPECT_EQ(c.log, "d~a~");
    EXPECT_EQ(undoInd.changes + redoInd.changes + saveInd.changes, changes);
}

TEST_F(UndoStackTest, WithTheDebugDumpOpenAKeptCommandIsUndoneAndRedoneOnceAndHeldOnce) {
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.File("dumpfile0"), ""));
    ASSERT_TRUE(DebugDump::OpenInFolder(dir.Path().c_str()));
    c.log.clear();
    EXPECT_TRUE(Run('a'));
    EXPECT_FALSE(Run('r', true));
    DebugDump::Close();
    // Do, the self-test's Undo and Redo (each bringing the caret into
    // view), then the caret into view once more; a refused command is not
    // tested.
    EXPECT_EQ(c.log, "a+a-Sa+SSr+r~");
    EXPECT_EQ(stack->DoneCount(), 1u);
    EXPECT_EQ(stack->UndoneCount(), 0u);
    EXPECT_EQ(Devices(), "U-S");
    EXPECT_TRUE(Run('b'));
    EXPECT_EQ(stack->DoneCount(), 2u);
}

}  // namespace
