// The undo property harness: a random document (words, spaces, style
// posts, pictures, sound blocks, tables), random commands at random places,
// and random walks of Undo and Redo between them, with the document checked
// after every step:
//   - the element records equal those kept for that point of the history
//     (undoing everything gives the first records byte for byte, redoing
//     everything the last ones); a refused command changed nothing;
//   - positions are consecutive; size and play time equal a recount;
//   - the chain is well formed: frame, then closed paragraphs and tables of
//     rows of cells of closed paragraphs; no two words touch;
//   - the view model's lines equal those of a fresh full layout (signature,
//     extents, height), each ends where the next starts, and the caret is
//     seated;
//   - the style tables only grow; after an Undo no selection exists and Cut
//     and Copy are off; Undo and Redo are enabled exactly when possible;
//   - no Requirement fired.
// The first failure stops the run and names the seed, the step and the
// action; PELMARET_HARNESS_SEED and PELMARET_HARNESS_STEPS run one seed
// again; PELMARET_HARNESS_TRACE=1 prints every step, =2 also the lines
// before each action.
//
// Each command family adds its random actions from a file of its own, with
// a registrar at namespace scope:
//
//   namespace {
//   bool TypeLetter(UndoHarness& h) {
//       const u32 at = h.PlaceCaretAtRandom();
//       h.Execute(new CommandPutUChar(h.RandomLetter(), at));
//       return true;
//   }
//   const HarnessActionRegistrar typing{{"type a letter", 10, TypeLetter},
//                                       {"type a blank", 4, TypeBlank}};
//   }  // namespace
//
// An action chooses its place, builds its command through the context
// (h.Execute, or a view-model entry point that reaches globalController)
// and answers whether it found something to do; the harness sees from the
// undo stack whether commands were kept.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "document/DataQK.h"
#include "editing/testsupport/DocumentBuilder.h"
#include "editing/testsupport/EditTestBed.h"
#include "foundation/testsupport/RequirementRecorder.h"

class ICommand;
class UndoHarness;

struct HarnessAction {
    std::string name;
    // Relative frequency among all registered actions.
    int weight;
    std::function<bool(UndoHarness&)> run;
};

// Every registered action, in registration order.
std::vector<HarnessAction>& RegisteredHarnessActions();

class HarnessActionRegistrar {
public:
    HarnessActionRegistrar(std::initializer_list<HarnessAction> actions);
};

class UndoHarness {
public:
    // A random document from the seed, laid out in a pane of random width;
    // with extraParagraphs, that many more random paragraphs of body text
    // follow, so that its lines fill many line groups (LineSums).
    explicit UndoHarness(u32 seed, int extraParagraphs = 0);
    ~UndoHarness();
    UndoHarness(const UndoHarness&) = delete;
    UndoHarness& operator=(const UndoHarness&) = delete;

    // Runs the steps with the registered actions (or the given ones), then
    // undoes everything and redoes everything. False on the first failure,
    // described in failure.
    bool Run(int steps);
    bool Run(int steps, const std::vector<HarnessAction>& actions);

    // ---- for actions
    std::mt19937& Rng() { return rng_; }
    // 0 .. n-1 (0 when n is 0).
    u32 Uniform(u32 n);
    bool Chance(int percent) { return int(Uniform(100)) < percent; }
    WCHAR RandomLetter();
    // A random place the caret may take (normalised), with the caret put
    // there; its ordinal.
    u32 PlaceCaretAtRandom();
    // The caret put (normalised) on a random place 1 to `spread` positions
    // after `from`; its ordinal.
    u32 PlaceCaretNear(u32 from, u32 spread);
    // Runs a command through the context; whether it was kept.
    bool Execute(ICommand* command);
    // Commands, Undo and Redo go through another context over the same
    // view model and document from here on (null: the harness's own), and
    // the history and devices checked are that context's.
    void RunThrough(ICommandContext* runner);

    TestCommandContext& Context() { return *context_; }
    Scroll& Model() { return context_->model; }
    DataQK& Document() { return document_; }
    EditTestWorld& World() { return world_; }

    u32 seed;
    // Empty while everything held.
    std::string failure;

    // The checks after a step; false (with failure set) when one fails.
    bool CheckAfter(const std::string& what, bool afterUndo);

private:
    void BuildRandomDocument(int extraParagraphs);
    void RandomParagraph(DocumentBuilder& b, bool inCell);
    bool Fail(const std::string& what, const std::string& why);
    bool RunAction(const HarnessAction& action);
    bool UndoOnce();
    bool RedoOnce();
    std::string CheckChain() const;
    std::string CheckHighlight();
    std::string CheckLayout();
    std::string CheckKeptSums();

    EditTestWorld world_;
    DataQK document_;
    std::unique_ptr<TestCommandContext> context_;
    ICommandContext* runner_ = nullptr;
    RequirementRecorder requirements_;
    std::mt19937 rng_;
    int trace_;
    int step_ = 0;
    // The records after each number of done commands; unknown for the
    // steps of an action that kept several commands at once.
    std::vector<std::optional<std::string>> records_;
    std::vector<CharStyle> styles_;
    u32 styleCounts_[5] = {};
    bool oleStarted_ = false;
    bool ownsFormatTable_ = false;
};
