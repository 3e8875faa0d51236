// What a command's operation is given: the command as its element sent it,
// and the frame's command objects on its document. The command table names
// one operation per command (commandtable.h); the frame fills the input from
// the toolkit's event and is the context. UI thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "fennocshell/framecontent.h"

class IWaitCursor;

namespace commands {
class FrameCommands;
class ILayoutFrame;
class LayoutCommands;
class MarkCommands;
}  // namespace commands

namespace shell {

namespace flow {
class CLayoutLengthCommands;
class CNewDocumentFlow;
}  // namespace flow

// A numeric edit of the ribbon that sent a command.
struct NumberEditInput {
    // The text as typed, before the edit takes it (the live pass), or the
    // edit's text.
    bool live = false;
    std::u16string text;
    // A length edit's length in 96-DPI pixels.
    std::optional<double> length;
};

// A command as its element sent it.
struct CommandInput {
    int id = 0;
    // A list's item or a colour (-1: none); from a numeric edit 1 while its
    // text is typed, 0 once committed.
    long value = 0;
    std::u16string text;
    // A toggle button's state.
    bool checked = false;
    std::optional<NumberEditInput> edit;
};

class CommandContext {
public:
    // The command objects on the frame's document; null without one.
    virtual commands::FrameCommands* File() = 0;
    virtual flow::CNewDocumentFlow* NewDocument() = 0;
    virtual flow::CLayoutLengthCommands* Lengths() = 0;
    // The context category's commands on the main view's selected marks;
    // null without a main view.
    virtual commands::MarkCommands* Marks() = 0;
    // A layout command on the document, then the edit mode shown; nothing
    // without a document.
    virtual void RunLayout(const std::function<void(commands::LayoutCommands&)>& run) = 0;
    // The frame's windows as the layout commands see them.
    virtual commands::ILayoutFrame& Windows() = 0;
    virtual FrameContent& Content() = 0;
    virtual IWaitCursor& WaitCursor() = 0;
    // The zoom of a zoom command: the main view, the status bar's slider and
    // its text.
    virtual void Zoom(int id) = 0;

protected:
    ~CommandContext() = default;
};

// A command's operation.
using CommandOp = void (*)(CommandContext& context, const CommandInput& input);

}  // namespace shell
