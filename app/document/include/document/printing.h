// The document's printing: the print settings dialog and the print job with
// its sets and the mails chosen, the envelope image, and the application
// profile with the printer in use. It is the one writer of them and the one
// sender of their hints. UI thread only.
#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/docchanges.h"
#include "document/docservices.h"
#include "document/drawrecord.h"
#include "document/pagesequence.h"
#include "document/printerstate.h"
#include "piececore/printattribute.h"
#include "piececore/printers.h"

// The local printers as EnumPrintersW at level 2 lists them: (printer name,
// driver name) pairs; false when the enumeration fails.
using PrinterList = std::vector<std::pair<std::u16string, std::u16string>>;
using PrinterEnumerator = std::function<bool(PrinterList&)>;

// The parameter of the envelope-image task; the folder is the caller's until
// the job ends.
struct EnvelopeImageParam {
    ORIENTATION orientation;
    const WCHAR* folder;
    PERFORATION perforation;
    const PrinterEnumerator* printers;  // null: the system's printers
};

// The printer in use as the print settings dialog starts from it.
struct PRINTERINFO {
    std::u16string printerName;
    int status = 0;
    std::u16string port;
    std::u16string driverName;
};

// What the print settings dialog shows besides the printer.
struct PRINTSETTINGSINFO {
    int targetPrinterCount;
    int printerOptionFlag;
    int reserved;
    std::u16string envelopeTrayName;
};

// The print settings dialog: fills the record's printer, driver and job
// settings, the patterns and the set count; false when cancelled.
using PrintSettingsCallback = std::function<BOOL(
    PRINTERINFO* printer, const PRINTSETTINGSINFO& info, PrintAttribute* attribute, int* docPattern,
    int* variablePattern, BOOL blankSide)>;

struct DocumentState;
class CAddressList;
class CMarkSet;

// What printing reads of the document, and the address list whose rows
// the envelopes print.
struct PrintSources {
    const DocumentState& state;
    const CPageSequence& pages;
    const CMarkSet& marks;
    CAddressList& addresses;
    const std::u16string& title;
};

class CPrinting {
public:
    CPrinting(DocServices services, CDocChanges& changes, PrintSources sources);
    CPrinting(const CPrinting&) = delete;
    CPrinting& operator=(const CPrinting&) = delete;

    // The print settings dialog, then the job under the progress dialog;
    // TRUE when the job printed.
    BOOL PrintDocument(const PrintSettingsCallback& callback);
    // The mails of each print set, their page counts and the paper.
    void FillPrintSets(PrintAttribute* attribute);
    // The mails the print dialogs chose (numbers from 1; empty: every mail).
    const std::vector<int>& GetPrintMails() const noexcept { return m_printMails; }
    void SetPrintMailList(std::vector<int> mails) { m_printMails = std::move(mails); }
    // The caller's list replaced by a copy of the mails chosen, in order.
    void GetPrintMailList(std::vector<int>& mails) const;
    // The choice emptied and its storage released.
    void ClearPrintMailList();

    // The envelope image of the package through the PDF driver's printer
    // into folder; false when the job failed.
    bool PrintEnvelopeImage(ORIENTATION orientation, const std::u16string& folder,
                            PERFORATION perforation);
    // The printers the envelope image looks through (tests).
    void SetPrinterEnumerator(PrinterEnumerator enumerator) { m_printers = std::move(enumerator); }
    // The printers the platform prints to; count 0 when it lists none.
    struct TargetPrinters {
        std::unique_ptr<PRINTER_INFO_MINIMUM, decltype(&std::free)> list{nullptr, &std::free};
        DWORD count = 0;
    };
    TargetPrinters EnumTargetPrinters() const;

    // The application profile and the printer in use: read from the ini
    // file on first use, written back by SaveProfile. A printer chosen is
    // written back at once and ends with HINT_PROFILE_CHANGED.
    const APPPROFILEINFO& GetAppProfile();
    const PrinterState& GetPrinterState();
    void SaveProfile();
    // The printer properties the user accepted: the printer (empty: none)
    // and its driver with its entry of the target printers (null: not
    // listed, the driver kept), the length unit and the enclosure sheets per
    // mail; the printer's options read again.
    struct PrinterChoice {
        std::u16string printerName;
        std::u16string driverName;
        int lengthUnit = 0;
        int maxEnclosurePages = 0;
    };
    void ChoosePrinter(const PrinterChoice& choice, const PRINTER_INFO_MINIMUM* entry);
    // One value of a printer's option composition; the composition of the
    // last printer asked about successfully is kept.
    BOOL GetPrinterComposition(const std::u16string& printer, PrinterComposition kind, int& value);
    // Enclosure pages allowed per mail: the profile's value, doubled
    // for two-sided enclosures.
    int GetMaxEnclosurePages();
    // The same from the two-sided enclosures the document keeps, without
    // asking the platform: for the window's updates.
    int MaxEnclosurePagesKept();
    // Enclosure sheets per mail.
    int GetEnclosureSheetCount() const;

    // Tests set the printer's state in place.
    PrinterState& PrinterStateForTests() {
        GetPrinterState();
        return m_printer;
    }

private:
    void FillPrinterInfo(PRINTERINFO& printer, const PRINTER_INFO_MINIMUM* targets,
                         DWORD count) const;
    std::u16string EnvelopeTrayName();
    // The marks and address texts printed over the envelopes (pattern 2);
    // the records the marks wrote stay in records until the job ended.
    void FillOverlay(PrintAttribute& attribute, std::vector<GraphicsRecordPtr>& records);
    void FillTrays(PrintAttribute& attribute);
    int PrintTrayCode(int tray) const;
    // The enclosure pages of the longest mail; 0 for a document not set up.
    int EnclosurePagesPerMail() const;
    // The profile's printer options read again.
    void ReadPrinterState();

    DocServices m_services;
    CDocChanges& m_changes;
    PrintSources m_source;
    std::vector<int> m_printMails;
    APPPROFILEINFO m_appProfile;
    bool m_appProfileLoaded = false;
    PrinterState m_printer;
    PrinterEnumerator m_printers;
    std::u16string m_strCompositionPrinter;
    std::unique_ptr<void, decltype(&std::free)> m_pComposition{nullptr, &std::free};
    unsigned int m_nCompositionSize = 0;
};
