// A picture inserted at the caret (Insert Picture, once the picture has
// loaded): inside a word it splits the word, and Undo joins it again. The
// command holds the picture element while it is not in the document, so a
// redo inserts the same object.
#pragma once

#include "editing/CommandPutAtCaret.h"
#include "win/types.h"

class BlQK_Image;

class CommandPutImage : public CommandPutAtCaret {
public:
    // Takes the picture; the first Do puts it at the caret.
    explicit CommandPutImage(BlQK_Image* picture);
    // The same at a given ordinal.
    CommandPutImage(BlQK_Image* picture, u32 ordinal);
    ~CommandPutImage() override;
    CommandPutImage(const CommandPutImage&) = delete;
    CommandPutImage& operator=(const CommandPutImage&) = delete;

    // Null while the picture is in the document.
    const BlQK_Image* Held() const { return picture_; }

private:
    PlaceCodes DoCodes() const override { return {"CPUCr1", "CPIr2"}; }
    bool Ready() const override;
    void PutBefore(DataQK& document, BlQK* e) override;
    bool Holds(const BlQK* e) const override;
    void TakeOut(CommandFrame& f, BlQK* e) override;
    const char* InCellCode() const override { return "CPIu2"; }
    const char* UndoCode() const override { return "CPIu0"; }
    const char* StampCode() const override { return "gSCI_39"; }

    BlQK_Image* picture_;
};
