// The form-image import: a PDF page imported as a form image and given to an
// envelope area, with the rectangles it is cut and pasted by.
#include <optional>
#include <utility>

#include "document/geometry.h"
#include "fennocshell/commands/framecommands.h"
#include "piececore/envelopesheet.h"
#include "piececore/errors.h"
#include "piececore/units.h"

namespace commands {
namespace {

double Px(double mm) {
    return MMTOPIXEL96(mm, true);
}

// The whole sheet's paste box and margins, in millimetres; all 0 for a
// paper that is no envelope.
struct WholeSheetBox {
    double across = 0;  // the paste box's sides
    double along = 0;
    double sheetLength = 0;
    double margin = 0;  // c: above the back panel
    double gutter = 0;  // g: left of the panels
};

WholeSheetBox WholeSheetBoxOf(PAPERSIZETYPE paper) {
    const piececore::EnvelopeSheet& sheet = piececore::EnvelopeSheetOf(paper);
    return {sheet.panelWidth, sheet.printableLength, sheet.length, sheet.topMargin,
            sheet.sideMargin};
}

// The cut scaled by one factor into areaWidth x areaHeight and centred on
// the other axis; a cut without width or height stays unscaled.
DBLRECT FitInto(double width, double height, double areaWidth, double areaHeight) {
    if (width <= 0 || height <= 0) return {0, 0, width, height};
    const bool wider =
        width >= areaWidth && (height < areaHeight || width / areaWidth >= height / areaHeight);
    const bool smaller =
        width < areaWidth && height < areaHeight && areaHeight / height > areaWidth / width;
    if (wider || smaller) {
        const double fitted = areaWidth / width * height;
        return {0, (areaHeight - fitted) / 2, areaWidth, fitted};
    }
    const double fitted = areaHeight / height * width;
    return {(areaWidth - fitted) / 2, 0, fitted, areaHeight};
}

// One side of pasting type 1: the cut's length centred in the area's,
// and the area's when the cut is as long or longer.
std::pair<double, double> CentreSide(double length, double area) {
    return length >= area ? std::pair{0.0, area} : std::pair{(area - length) / 2, length};
}

}  // namespace

DBLRECT ComputeCutRect(const dialogs::SelectionRect& selection, REGIONTYPE region,
                       PASTINGTYPE pasting, ORIENTATION orientation, PAPERSIZETYPE paper) {
    DBLRECT cut{selection.left, selection.top, selection.right - selection.left,
                selection.bottom - selection.top};
    if (pasting != PASTINGTYPE_1) return cut;
    const DBLRECT area = EnvelopeAreaRect(paper, region, orientation);
    if (cut.width > area.width) {
        cut.x += (cut.width - area.width) / 2;
        cut.width = area.width;
    }
    if (cut.height > area.height) {
        cut.y += (cut.height - area.height) / 2;
        cut.height = area.height;
    }
    return cut;
}

DBLRECT ComputePasteRect(const DBLRECT& cut, REGIONTYPE region, PASTINGTYPE pasting,
                         ORIENTATION orientation, PERFORATION perforation, PAPERSIZETYPE paper) {
    const DBLRECT area = EnvelopeAreaRect(paper, region, orientation);
    if (pasting == PASTINGTYPE_1) {
        const auto [x, width] = CentreSide(cut.width, area.width);
        const auto [y, height] = CentreSide(cut.height, area.height);
        return {x, y, width, height};
    }
    if (region != REGIONTYPE_WHOLE_SHEET) {
        return FitInto(cut.width, cut.height, area.width, area.height);
    }
    const WholeSheetBox box = WholeSheetBoxOf(paper);
    const bool upright = orientation == 0;
    DBLRECT paste = FitInto(cut.width, cut.height, Px(upright ? box.across : box.along),
                            Px(upright ? box.along : box.across));
    if (upright) {
        paste.x += Px(box.gutter);
        paste.y += Px(box.margin);
    } else {
        paste.x += perforation == PERFORATION_1 ? Px(box.sheetLength - box.along - box.margin)
                                                : Px(box.margin);
        paste.y += Px(box.gutter);
    }
    return paste;
}

POINT_2D WholeSheetOffset(PAPERSIZETYPE paper, int paperFinish) {
    const WholeSheetBox box = WholeSheetBoxOf(paper);
    const double d = box.sheetLength / 2 - (box.along / 2 + box.margin);
    switch (paperFinish) {
        case 0:
            return {0, Px(-d)};
        case 1:
            return {Px(-(d + box.margin)) + Px(box.sheetLength - box.along - box.margin), 0};
        case 2:
            return {Px(-d), 0};
        default:
            return {0, 0};
    }
}

void FrameCommands::OnImportFormImage() {
    std::u16string path;
    if (!m_frame.ChooseImportFile(FILTER_FORM_IMAGE, path)) return;
    m_content.formImageImportPath = path;
    if (!m_frame.CanOpenExclusively(path, false)) {
        m_frame.Messages().ShowErrorMessage(0, ERR_FILE_IN_USE);
        return;
    }
    if (!HasExtension(path, m_frame.LoadString(IDS_VARIABLE_MAIL_EXTENSION))) {
        m_frame.Messages().ShowErrorMessage(0, ERR_UNSUPPORTED_FILE);
        return;
    }
    DBLSIZE size{};
    if (m_doc.ImportFormImage(path, size) == FALSE) return;
    dialogs::CSelectEnvBackGroundImageModel choice;
    choice.m_nEnvelopePaper = m_doc.State().m_envelopePaper.code;
    choice.m_nEnvelopeOrientation = m_doc.State().m_nEnvOrientation;
    choice.m_nImageId = m_doc.GetUnassignedFormImageId();
    choice.m_pageSize = {TWIPTOPIXEL96(size.width, true), TWIPTOPIXEL96(size.height, true)};
    // Without OK the new image goes and the areas keep theirs.
    if (!m_frame.RunEnvelopeImage(choice)) {
        m_doc.DropFormImage(REGIONTYPE_OTHER);
        return;
    }
    AssignFormImage(choice);
}

void FrameCommands::AssignFormImage(const dialogs::CSelectEnvBackGroundImageModel& choice) {
    // Nothing to give: the areas keep their images.
    if (!m_doc.HasFormImages()) return;
    const auto region = static_cast<REGIONTYPE>(choice.m_nRegion);
    const auto pasting = static_cast<PASTINGTYPE>(choice.m_nPastingType);
    const PAPERSIZETYPE paper = m_doc.State().m_envelopePaper.code;
    const ORIENTATION orientation = m_doc.State().m_nEnvOrientation;
    const DBLRECT cut = ComputeCutRect(choice.m_selection, region, pasting, orientation, paper);
    const DBLRECT paste =
        ComputePasteRect(cut, region, pasting, orientation,
                         static_cast<PERFORATION>(m_doc.State().m_nPaperFinish), paper);
    POINT_2D offset{0, 0};
    m_doc.ClearFormImageArea(region);
    if (region == REGIONTYPE_WHOLE_SHEET) {
        m_doc.ClearFormImageArea(REGIONTYPE_FRONT);
        m_doc.ClearFormImageArea(REGIONTYPE_BACK);
        if (pasting == PASTINGTYPE_2)
            offset = WholeSheetOffset(paper, m_doc.State().m_nPaperFinish);
    } else {
        m_doc.ClearFormImageArea(REGIONTYPE_WHOLE_SHEET);
    }
    m_doc.PlaceFormImage({region, cut, offset, pasting, paste});
    ShowFormImageRegion(region, paste);
}

void FrameCommands::ShowFormImageRegion(REGIONTYPE region, const DBLRECT& paste) {
    const std::optional<EDITMODE> mode = EditModeOfRegion(region);
    if (mode && m_doc.GetEditMode() != *mode) m_frame.EnterEditMode(*mode);
    // The area's selected frame makes way for the new image's, and nothing
    // stays selected.
    CMarkSet& marks = m_doc.MarkSet();
    marks.RemoveSelectedFrame(region);
    marks.AddRegionFrame(region, paste, false);
    marks.ClearSelection();
}

}  // namespace commands
