/*
 * Draws simple pictures for seven ribbon commands and hands them out as masked bitmaps.
 * RibbonPicture first checks HasPicture. It then has Draw paint the command's picture on a
 * 32-pixel square filled with a key colour, masks that colour out, and rescales when another size
 * is asked for. Draw builds most pictures from the shared Envelope, AddressLines and Flap helpers,
 * plus a few direct shapes. HasPicture's list and Draw's switch must name the same ids.
 */
#include "frame/ribbonpictures.h"

#include <wx/dcmemory.h>

#include <array>

#include "fennocshell/commands/commandids.h"

namespace shell {

namespace {

// Every coordinate in Draw assumes this canvas side.
constexpr int kSide = 32;

const wxColour kPaper(255, 255, 255);
const wxColour kInk(40, 60, 100);
const wxColour kMark(220, 120, 30);

// An envelope lying flat.
void Envelope(wxDC& dc, const wxRect& body) {
    dc.SetPen(wxPen(kInk));
    dc.SetBrush(wxBrush(kPaper));
    dc.DrawRectangle(body);
}

// Draws three 2-pixel lines in the lower half, running from a third of the way in to 4 pixels
// before the right edge. For the rect (3,8,26,17) they sit at y 14, 18 and 22 and run from x 11 to
// 24.
void AddressLines(wxDC& dc, const wxRect& body) {
    dc.SetPen(wxPen(kMark, 2));
    for (int line = 0; line < 3; ++line) {
        const int y = body.y + body.height / 2 + line * 4 - 2;
        dc.DrawLine(body.x + body.width / 3, y, body.GetRight() - 4, y);
    }
}

// Draws an open V from the top corners to the centre, with no fill, so the body shows through. For
// (3,8,26,17) it passes through (3,8), (16,16) and (28,8).
void Flap(wxDC& dc, const wxRect& body) {
    dc.SetPen(wxPen(kInk));
    const std::array<wxPoint, 3> flap{wxPoint(body.x, body.y),
                                      wxPoint(body.x + body.width / 2, body.y + body.height / 2),
                                      wxPoint(body.GetRight(), body.y)};
    dc.DrawLines(static_cast<int>(flap.size()), flap.data());
}

void Draw(wxDC& dc, int id) {
    const wxRect wide(3, 8, 26, 17);
    switch (id) {
        case commands::ID_EDIT_FRONT:
            Envelope(dc, wide);
            AddressLines(dc, wide);
            break;
        case commands::ID_EDIT_BACK:
            Envelope(dc, wide);
            Flap(dc, wide);
            break;
        case commands::ID_EDIT_WHOLE_SHEET: {
            const wxRect sheet(8, 2, 16, 28);
            Envelope(dc, sheet);
            const wxRect back(sheet.x, sheet.y, sheet.width, sheet.height / 2);
            Flap(dc, back);
            AddressLines(dc, wxRect(sheet.x, sheet.y + sheet.height / 2, sheet.width, 14));
            break;
        }
        case commands::ID_CREATE_ENVELOPE_IMAGE:
            // Drawn back to front, so the front envelope (i 0) lands on top and is the only one
            // that gets address lines.
            for (int i = 2; i >= 0; --i) {
                const wxRect body(2 + i * 3, 6 + i * 4, 22, 14);
                Envelope(dc, body);
                if (i == 0) AddressLines(dc, body);
            }
            break;
        case commands::ID_IMPORT_FORM_IMAGE: {
            const wxRect page(6, 3, 20, 26);
            Envelope(dc, page);
            dc.SetPen(wxPen(kMark));
            dc.SetBrush(wxBrush(kMark));
            dc.DrawCircle(12, 10, 3);
            const std::array<wxPoint, 3> hill{wxPoint(8, 25), wxPoint(16, 14), wxPoint(24, 25)};
            dc.DrawPolygon(static_cast<int>(hill.size()), hill.data());
            break;
        }
        case commands::ID_TOOL_SELECT: {
            dc.SetPen(wxPen(kInk));
            dc.SetBrush(wxBrush(kPaper));
            const std::array<wxPoint, 7> arrow{wxPoint(9, 3),   wxPoint(9, 25),  wxPoint(14, 20),
                                               wxPoint(18, 28), wxPoint(21, 27), wxPoint(17, 19),
                                               wxPoint(24, 19)};
            dc.DrawPolygon(static_cast<int>(arrow.size()), arrow.data());
            break;
        }
        case commands::ID_TOOL_ADDRESS_BLOCK: {
            const wxRect block(3, 6, 22, 16);
            dc.SetPen(wxPen(kInk, 1, wxPENSTYLE_SHORT_DASH));
            dc.SetBrush(wxBrush(kPaper));
            dc.DrawRectangle(block);
            // The lines use a rect shifted 4 pixels up and left. For the block (3,6,22,16) they
            // fall at y 8, 12 and 16 and run from x 6 to 16, inside the dashed block.
            AddressLines(dc, wxRect(block.x - 4, block.y - 4, block.width, block.height));
            dc.SetPen(wxPen(kInk, 2));
            dc.DrawLine(26, 20, 26, 30);
            dc.DrawLine(21, 25, 31, 25);
            break;
        }
        default:
            break;
    }
}

bool HasPicture(int id) {
    constexpr std::array<int, 7> kDrawn{
        commands::ID_EDIT_FRONT,        commands::ID_EDIT_BACK,
        commands::ID_EDIT_WHOLE_SHEET,  commands::ID_CREATE_ENVELOPE_IMAGE,
        commands::ID_IMPORT_FORM_IMAGE, commands::ID_TOOL_SELECT,
        commands::ID_TOOL_ADDRESS_BLOCK};
    for (const int drawn : kDrawn) {
        if (drawn == id) return true;
    }
    return false;
}

}  // namespace

wxBitmap RibbonPicture(int commandId, int side) {
    if (!HasPicture(commandId)) return {};
    // Drawn over a key colour that the mask makes transparent.
    const wxColour key(255, 0, 255);
    wxBitmap picture(kSide, kSide, 24);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(wxBrush(key));
        dc.Clear();
        Draw(dc, commandId);
    }
    picture.SetMask(new wxMask(picture, key));
    if (side == kSide) return picture;
    // Nearest-neighbour sampling keeps key pixels exactly the key colour, so the mask carried
    // through the image still clears the background. A smoothing filter would blend the key into
    // the edges.
    return wxBitmap(picture.ConvertToImage().Rescale(side, side, wxIMAGE_QUALITY_NEAREST));
}

}  // namespace shell
