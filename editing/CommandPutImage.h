// A picture inserted at the caret (Insert Picture, once the picture has
// loaded): inside a word it splits the word, and Undo joins it again. The
// command holds the picture element while it is not in the document, so a
// redo inserts the same object.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class BlQK_Image;

class CommandPutImage : public ICommand {
public:
    // Takes the picture; the first Do puts it at the caret.
    explicit CommandPutImage(BlQK_Image* picture);
    // The same at a given ordinal.
    CommandPutImage(BlQK_Image* picture, u32 ordinal);
    ~CommandPutImage() override;
    CommandPutImage(const CommandPutImage&) = delete;
    CommandPutImage& operator=(const CommandPutImage&) = delete;

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    // Null while the picture is in the document.
    const BlQK_Image* Held() const { return picture_; }
    u32 Ordinal() const { return ordinal_; }

private:
    u32 stamp_ = 0;
    BlQK_Image* picture_;
    u32 ordinal_ = 0;
    bool placed_ = false;
};
