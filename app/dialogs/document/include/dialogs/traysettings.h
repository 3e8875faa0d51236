// The tray settings dialog's state: the envelope tray, the trays of the first
// six enclosure sheets of a mail and the enclosure media. It reads the trays
// in force when it opens and refuses choices under which envelopes and
// enclosures would compete for a tray; the caller stores what OK hands back.
#pragma once

#include <array>
#include <string>

#include "dialogs/choicelist.h"
#include "piececore/printers.h"

class CFennocDoc;

namespace dialogs {

inline constexpr int kEnclosureSheetRows = 6;

// What the dialog reads when it opens: the printer's options and, with a
// document, the trays in force.
class ITraySource {
public:
    // The text of string 117, the PDF output driver's name.
    virtual std::u16string PdfDriverName() const = 0;
    virtual bool ReadComposition(const std::u16string& printer, PrinterComposition kind,
                                 int& value) = 0;
    virtual bool HasDocument() const = 0;
    virtual int EnvelopeTray() = 0;
    // The stored tray of an enclosure page (from 1); negative when none.
    virtual int EnclosurePageTray(int page) = 0;
    virtual bool EnclosuresTwoSided() const = 0;
    virtual int DocumentEnclosureTray() const = 0;

protected:
    ~ITraySource() = default;
};

// The source over the application's document (null: none) and the invoker.
class DocumentTraySource final : public ITraySource {
public:
    explicit DocumentTraySource(CFennocDoc* document) : m_pDocument(document) {}
    std::u16string PdfDriverName() const override;
    bool ReadComposition(const std::u16string& printer, PrinterComposition kind,
                         int& value) override;
    bool HasDocument() const override { return m_pDocument != nullptr; }
    int EnvelopeTray() override;
    int EnclosurePageTray(int page) override;
    bool EnclosuresTwoSided() const override;
    int DocumentEnclosureTray() const override;

private:
    CFennocDoc* m_pDocument;
};

class CTraySettingModel {
public:
    // Set by the caller before the dialog opens.
    std::u16string m_strPrinterName;
    std::u16string m_strDriverName;
    bool m_bSingleEnclosureTray = false;
    int m_nEnclosureSheetLimit = kEnclosureSheetRows;
    int m_nMediaType = 0;
    std::u16string m_strPaperText;

    // Read by the caller after OK.
    int m_nEnvelopeTray = 0;
    std::array<int, kEnclosureSheetRows> m_nSheetTray{};

    // Opening: the lists filled and the trays in force selected.
    void Initialise(ITraySource& source);

    // Controls: 9101, 9102 to 9107, 9108.
    ChoiceList envelopeTrays;
    std::array<ChoiceList, kEnclosureSheetRows> sheetTrays;
    ChoiceList media;
    // Labels 9110 to 9115 are enabled with their sheet's combo; one tray for
    // every sheet hides them all, so that combo 9102 alone stands for the
    // sheets.
    bool SheetLabelsShown() const noexcept { return !m_bSingleEnclosureTray; }
    bool tray4Option = false;
    bool sixthMedia = false;

    // OK: kOkAccepted with the results set, or ERR_TRAY_CONFLICT. A tray
    // list with no selected entry (a stored tray outside 0 to 4) keeps the
    // tray it was given.
    int OnOk();

private:
    void ReadPrinterOptions(ITraySource& source);
    void ReadTrays(ITraySource& source);
    void FillTrayLists();
};

}  // namespace dialogs
