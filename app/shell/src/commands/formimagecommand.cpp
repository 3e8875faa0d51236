// The form-image import: a PDF page imported as a form image and given to an
// envelope area, with the rectangles it is cut and pasted by.
#include <utility>

#include "asyncbridge/invoker.h"
#include "document/geometry.h"
#include "document/importtasks.h"
#include "fennocshell/commands/framecommands.h"
#include "importrecord.h"
#include "piececore/envelopesheet.h"
#include "piececore/errors.h"
#include "piececore/units.h"

namespace commands {
namespace {

CZT7Invoker& Invoker() {
    return *CZT7Invoker::GetInstanse();
}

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

// The area's image out of the package: its page, then its list entry (an
// entry left behind would still be found as the area's image).
void DeleteAreaImage(REGIONTYPE region) {
    Invoker().ZT7_DeleteFormImagePDF(region);
    Invoker().ZT7_DeleteImage_2(region);
}

DBLRECT Scaled(const DBLRECT& rect, double factor) {
    return {rect.x * factor, rect.y * factor, rect.width * factor, rect.height * factor};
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
        m_frame.ShowError(ERR_FILE_IN_USE);
        return;
    }
    if (!HasExtension(path, m_frame.LoadString(IDS_VARIABLE_MAIL_EXTENSION))) {
        m_frame.ShowError(ERR_UNSUPPORTED_FILE);
        return;
    }
    DBLSIZE size{};
    if (!ImportFormImageFile(path, size)) return;
    dialogs::CSelectEnvBackGroundImageModel choice;
    choice.m_nEnvelopePaper = m_doc.m_envelopePaper.code;
    choice.m_nEnvelopeOrientation = m_doc.m_nEnvOrientation;
    UINT id = 0;
    if (Invoker().ZT7_GetFormImageCount() > 0 &&
        !Invoker().ZT7_GetFormImageId(REGIONTYPE_OTHER, id)) {
        id = 0;
    }
    choice.m_nImageId = id;
    choice.m_pageSize = {TWIPTOPIXEL96(size.width, true), TWIPTOPIXEL96(size.height, true)};
    // Without OK the new image goes and the areas keep theirs.
    if (!m_frame.RunEnvelopeImage(choice)) {
        DeleteAreaImage(REGIONTYPE_OTHER);
        return;
    }
    AssignFormImage(choice);
}

bool FrameCommands::ImportFormImageFile(const std::u16string& path, DBLSIZE& size) {
    const ImportRecord record(path);
    if (record.handle() == nullptr) return false;  // reported already
    docjobs::FormImageParam param{record.handle(), REGIONTYPE_OTHER, &size, true};
    const bool imported =
        m_progress.Run(&docjobs::ImportFormImageTask, &param, false, true, nullptr);
    if (!imported) {
        ReportLastError();
        return false;
    }
    m_doc.LoadFormImages();
    m_doc.SetModifiedFlag();
    return true;
}

void FrameCommands::AssignFormImage(const dialogs::CSelectEnvBackGroundImageModel& choice) {
    // Nothing to give: the areas keep their images.
    if (Invoker().ZT7_GetFormImageCount() < 1) return;
    const auto region = static_cast<REGIONTYPE>(choice.m_nRegion);
    const auto pasting = static_cast<PASTINGTYPE>(choice.m_nPastingType);
    const PAPERSIZETYPE paper = m_doc.m_envelopePaper.code;
    const ORIENTATION orientation = m_doc.m_nEnvOrientation;
    const DBLRECT cut = ComputeCutRect(choice.m_selection, region, pasting, orientation, paper);
    const DBLRECT paste = ComputePasteRect(cut, region, pasting, orientation,
                                           static_cast<PERFORATION>(m_doc.m_nPaperFinish), paper);
    POINT_2D offset{0, 0};
    ClearFormImageArea(region);
    if (region == REGIONTYPE_WHOLE_SHEET) {
        ClearFormImageArea(REGIONTYPE_FRONT);
        ClearFormImageArea(REGIONTYPE_BACK);
        if (pasting == PASTINGTYPE_2) offset = WholeSheetOffset(paper, m_doc.m_nPaperFinish);
    } else {
        ClearFormImageArea(REGIONTYPE_WHOLE_SHEET);
    }
    // The package keeps 96-DPI pixels.
    const double to96 = 96.0 / GetDisplayDpi();
    CZT7Invoker& invoker = Invoker();
    // Clearing took the replaced images out of the list: the new one is
    // last in what is left.
    invoker.ZT7_SetTargetRegion(region, invoker.ZT7_GetFormImageCount() - 1);
    invoker.ZT7_SetCutRect(region, Scaled(cut, to96));
    invoker.ZT7_SetOffset(region, {offset.x * to96, offset.y * to96});
    invoker.ZT7_SetPastingType(region, pasting);
    invoker.ZT7_SetPasteRect(region, Scaled(paste, to96));
    m_doc.SetModifiedFlag();
    ShowFormImageRegion(region, paste);
}

void FrameCommands::ClearFormImageArea(REGIONTYPE region) {
    int references = 0;
    if (!Invoker().ZT7_GetFormImageReferenceCount(region, references) || references <= 0) return;
    DeleteAreaImage(region);
    m_frame.RemoveViewRegionObject(region);
    m_doc.RemoveRegionObjects(region);
}

void FrameCommands::ShowFormImageRegion(REGIONTYPE region, const DBLRECT& paste) {
    const bool panelOrSheet = region >= REGIONTYPE_FRONT && region <= REGIONTYPE_WHOLE_SHEET;
    if (panelOrSheet && m_content.editMode != region) {
        m_frame.EnterEditMode(region);
    } else {
        m_frame.UpdateMainView();
    }
    m_frame.RemoveViewRegionObject(region);
    m_frame.AddViewRegionObject(region, paste);
    m_frame.DeselectAll();
}

}  // namespace commands
