// The document's marks and the frames of its form-image regions, with their
// selection. It is the one writer of them and of their records in the
// package, and the one sender of their hints: the views show them and ask
// it for each change, and the mouse tools work on them through it. UI
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "document/docchanges.h"
#include "document/markattribute.h"
#include "document/toolview.h"

class CFennocDoc;

class CMarkSet final : public IToolDocument, private IDocObserver {
public:
    // Reads the document's settings and publishes through its list, on
    // which it hears first of the document's own hints.
    CMarkSet(CFennocDoc& document, CDocChanges& changes);
    ~CMarkSet();
    CMarkSet(const CMarkSet&) = delete;
    CMarkSet& operator=(const CMarkSet&) = delete;

    // IToolDocument.
    EDITMODE GetEditMode() const override;
    bool IsLandscape() const override;
    const MarkList& GetMarks() const noexcept override { return m_marks; }
    const MarkList& GetRegionObjects() const noexcept override { return m_frames; }
    CDrawObj* AddDrawObject(std::unique_ptr<CDrawObj> mark) override;
    BOOL HasAddressMark(const CDrawObj* mark) const override;
    void MarkChanged(CDrawObj* object) override;
    void OnRegionObjectMoved(CDrawObj* frame) override;
    void SelectionEdited() override;
    int GetAddressColumn() const override;
    int GetAddressRow() const override;
    bool FindPanelAt(POINT_2D sheetPoint, int& region, POINT_2D& panelPoint) const override;

    // The package's marks and region frames in place of the lists, the
    // selection cleared first; the region frame of one area added from the
    // package's paste rectangle (none without a form image there).
    void Load();
    void LoadRegionFrame(REGIONTYPE region);
    // The selection cleared and both lists emptied; the package unchanged.
    void Clear();
    // The package's record of a mark: added (in the mark's region, when the
    // package keeps marks there; the mark takes the new id), written again,
    // or deleted. A mark without an id has no record to write or delete.
    enum class Record { Add, Set, Delete };
    void WriteRecord(CDrawObj& mark, Record record);
    // A mark out of the selection, the list and the package (the document
    // modified), then HINT_OBJECT_CHANGED; the caller owns it, null when it
    // was not listed.
    std::unique_ptr<CDrawObj> Remove(CDrawObj* mark);
    void RemoveAll();
    // A region frame of an area (display pixels) joins the list, selected
    // when select says so.
    CDrawObj* AddRegionFrame(REGIONTYPE region, const DBLRECT& rect, bool select);
    // Every frame of an area out of the selection and the list; the
    // document modified when one went.
    void RemoveRegionFrames(REGIONTYPE region);
    // The frames of an area out as above, when one of them is among the
    // one or two frames selected.
    void RemoveSelectedFrame(REGIONTYPE region);
    // The corner the ribbon shows for an object (display pixels).
    POINT_2D GetObjectDisplayPos(const CDrawObj* object) const;
    // The first page-number mark takes the numbering values that are not
    // negative; written with HINT_OBJECT_CHANGED when one differed.
    void SetPageNumbers(int first, int second);

    // The selection: marks and region frames, each in the order selected.
    // Each object that joins or leaves it is marked selected or not and
    // sent with HINT_SELECTION_CHANGED.
    const std::vector<CDrawObj*>& SelectedMarks() const noexcept { return m_selectedMarks; }
    const std::vector<CDrawObj*>& SelectedFrames() const noexcept { return m_selectedFrames; }
    // A selected mark, or without marks a selected frame.
    bool IsSelected(const CDrawObj* object) const;
    // The selected mark with the mark's object id; null for none.
    CDrawObj* FindSelectedMark(const CDrawObj& mark) const;
    void SelectMark(CDrawObj& mark);
    void SelectFrame(CDrawObj& frame);
    // One object let go of; the others stay selected.
    void Deselect(CDrawObj& object);
    void DeselectMarks();
    // The selected frame of an area let go of.
    void DeselectFrame(int region);
    // Everything let go of, then HINT_DESELECT_ALL.
    void ClearSelection();

    // Each selected mark takes the attributes in order; a listed mark is
    // written to the package (the document modified) and sent with
    // HINT_OBJECT_CHANGED. A side made longer or shorter keeps the mark in
    // its area, whose page pageOf gives (display pixels at zoom 1); true
    // when that moved a mark.
    using PageOfRegion = std::function<DBLRECT(int region)>;
    bool ApplyToSelection(const std::vector<MarkAttribute>& attributes, const PageOfRegion& pageOf);

private:
    void OnDocumentChanged(UPDATEHINT hint, const CUpdateInfo* info) override;
    bool IsListed(const CDrawObj* mark) const;
    // Writes a listed mark, modifies the document and sends it.
    void Changed(CDrawObj& mark);
    bool ApplySide(CDrawObj& mark, MARKATTRIBUTE side, double value, const PageOfRegion& pageOf);
    void ApplyAttribute(CDrawObj& mark, const MarkAttribute& attribute, const PageOfRegion& pageOf,
                        bool& moved);
    // The selection forgotten without a hint: the views forget theirs.
    void DropSelection();
    bool Millimetres() const;

    CFennocDoc& m_doc;
    CDocChanges& m_changes;
    MarkList m_marks;
    MarkList m_frames;
    std::vector<CDrawObj*> m_selectedMarks;
    std::vector<CDrawObj*> m_selectedFrames;
};
