// The ribbon's spine-width and layout-length edits and margin commands:
// each length checked against the other and the paper's largest layout
// length, the corrected or accepted value written back into its edit and
// the document, the begin and end of a change told to the views, and the
// margin record handed to the document. The frame owns the ribbon elements
// and the quiet-time timer; it forwards their events here.
#pragma once

#include <string>

#include "asyncbridge/invoker.h"
#include "fennocshell/commands/commandids.h"

class CFennocDoc;

namespace shell::flow {

enum class LengthEdit : int { SpineWidth = 0, LayoutLength = 1 };

// Ribbon ids of the edits and margin commands.
using commands::ID_LAYOUT_LENGTH_EDIT;
using commands::ID_MARGIN_GALLERY;
using commands::ID_MARGIN_TOGGLE;
using commands::ID_SPINE_WIDTH_EDIT;

// What the commands ask of the frame.
class ILayoutLengthFrame {
public:
    // The unit of lengths: "mm" or "inch".
    virtual std::u16string Unit() const = 0;
    // The edit's unit and text (normalised, its spin position set), the
    // ribbon laid out and redrawn at once.
    virtual void ShowLength(LengthEdit edit, const std::u16string& unit,
                            const std::u16string& text) = 0;
    // The live pass's verdict on the edit.
    virtual void SetValidState(LengthEdit edit, bool valid) = 0;
    virtual int GalleryLastSelectedItem() const = 0;
    // The frame's waiting messages dispatched, further margin toggles
    // dropped.
    virtual void DispatchPendingExceptMarginToggle() = 0;
    // The frame's document; null when there is none.
    virtual CFennocDoc* Document() const = 0;

protected:
    ~ILayoutLengthFrame() = default;
};

// The largest layout length of a paper code, in millimetres or in inches
// (floored to hundredths).
double MaxLayoutLength(int paperCode, bool millimetres);

class CLayoutLengthCommands {
public:
    explicit CLayoutLengthCommands(ILayoutLengthFrame& frame) : m_frame(frame) {}

    // An edit's command with its text: live while the user types, then
    // once more committed.
    void OnLengthEdit(LengthEdit edit, const std::u16string& text, bool live);
    // The other length from the document; with apply the edited value is
    // taken when valid. Out-of-range values are corrected (and taken)
    // either way; false then.
    bool ValidateLayoutLengths(LengthEdit edit, bool apply, double spineWidth, double layoutLength);
    void ApplyLayoutLength(LengthEdit edit, bool notify, double value);

    // Commands 32942 and 32898.
    void OnMarginToggle();
    void OnMarginGallery();

    double m_dLayoutLength = 300.0;
    double m_dSpineWidth = 10.0;
    bool m_bMarginOff = false;
    bool m_bLayoutEditBusy = false;

private:
    bool Millimetres() const { return m_frame.Unit() == u"mm"; }
    long long Steps(double length) const;
    double ToPixels(double unitValue) const;
    void ApplyMargin(MARGIN margin);

    ILayoutLengthFrame& m_frame;
};

}  // namespace shell::flow
