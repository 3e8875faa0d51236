// The context category's commands: each element's value becomes an
// attribute change of the main view's selected marks (or a numbering
// change). Plain code; the main view and the frame answer through IMarkView.
// UI thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/markattribute.h"
#include "fennocshell/commands/commandcontext.h"

class IMessageBox;

namespace commands {

// What the mark commands ask of the main view and the frame.
class IMarkView {
public:
    [[nodiscard]] virtual bool HasMarkSelection() const = 0;
    // The attributes set on every selected mark.
    virtual void ApplyAttributes(const std::vector<MarkAttribute>& attributes) = 0;
    // The page-number mark's first or last number (-1: unchanged).
    virtual void SetPageNumberSettings(int first, int second) = 0;
    // The number box of the id shows the text, and the ribbon is laid out
    // again.
    virtual void ShowNumberText(int id, const std::u16string& text) = 0;
    // The number box of the id, while typed into, takes the text as valid or
    // refuses it (then keeps the text it shows).
    virtual void MarkNumberValid(int id, bool valid) = 0;
    // The context category shows the selection's values again.
    virtual void ShowSelectionValues() = 0;
    virtual IMessageBox& Messages() = 0;
    // The system's colour of window text, RGB.
    [[nodiscard]] virtual long WindowTextColour() const = 0;
    // The pages of the document's first group.
    [[nodiscard]] virtual long PageCount() const = 0;

protected:
    ~IMarkView() = default;
};

// The whole number at the start of a text, commas left out; none when it
// has none.
std::optional<long> WholeNumberOfText(const std::u16string& text);

class MarkCommands {
public:
    // presetId: the transparency preset the marks show, which the rules read.
    MarkCommands(IMarkView& view, int& presetId) : m_view(view), m_presetId(presetId) {}

    // Whether the commands change anything: only selected marks change.
    [[nodiscard]] bool HasSelection() const { return m_view.HasMarkSelection(); }

    void SetFace(const shell::CommandInput& input);
    // A refused size is told, and the list shows the marks' size again.
    void SetFontSize(const shell::CommandInput& input);
    // Bold, italic or underline by the button's id and state.
    void SetStyle(const shell::CommandInput& input);
    void SetTextColour(const shell::CommandInput& input);
    void SetFillColour(const shell::CommandInput& input);
    // The style and width lists then show the marks' line, or nothing when
    // the line has no colour.
    void SetLineColour(const shell::CommandInput& input);
    void SetLineWidth(const shell::CommandInput& input);
    void SetLineStyle(const shell::CommandInput& input);
    // The item of the 3x3 alignment gallery: vertical row, horizontal column.
    void SetAlignment(const shell::CommandInput& input);
    void SetTextDirection(const shell::CommandInput& input);
    // The height or the width edit's committed length.
    void SetSize(const shell::CommandInput& input);
    void SetRotation(const shell::CommandInput& input);
    void SetStartNumber(const shell::CommandInput& input);
    void SetFirstPageNumber(const shell::CommandInput& input);
    // Held to the pages of the document's first group, typed or committed:
    // the box shows the number held, and a typed number beyond the pages is
    // refused.
    void SetSecondPageNumber(const shell::CommandInput& input);
    // A preset of the transparency menu, 0 to 100 % by tens.
    void SetTransparency(const shell::CommandInput& input);

private:
    void Apply(const std::vector<MarkAttribute>& attributes);
    // A colour button's value as a mark keeps it.
    [[nodiscard]] DRAWCOLOR ColourRecord(long colour, bool text) const;
    // A numeric edit's committed whole number; none while typed.
    static std::optional<long> CommittedNumber(const shell::CommandInput& input);

    IMarkView& m_view;
    int& m_presetId;
};

}  // namespace commands
