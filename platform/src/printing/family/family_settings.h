// What differs between the printer families: how their controller drivers
// take the settings. The QS and QT drivers negotiate access through the
// private block and read the page settings (command 4) before every page;
// the QR driver reads its settings block and the standard DEVMODE fields,
// written once, and only the paper changes from page to page.
#pragma once

#include <memory>

#include "piececore/printattribute.h"
#include "printing/controller/page_settings.h"
#include "printing/family/family_printer.h"
#include "spooler/devmode.h"
#include "win32/base.h"

namespace piececore {

class FamilySettings {
public:
    virtual ~FamilySettings() = default;

    // Everything between opening the printer and the first job, the device
    // context included; false ends the call before any document.
    virtual bool Prepare(FamilyPrinter& printer, const PrintAttribute& attribute) = 0;

    // Before the reset that precedes the job's document.
    virtual void BeforeJob(const PrintAttribute& /*attribute*/, int /*job*/) {}
    // Once the job's document has started.
    virtual void JobStarted(const PrintAttribute& /*attribute*/, int /*job*/) {}
    virtual void MailStarted(int /*enclosurePages*/) {}
    // The DEVMODE and settings of an enclosure page (index within the mail)
    // beyond its paper, which the path writes.
    virtual void EnclosurePage(DEVMODEW& /*dm*/, PrintAttribute& /*attribute*/, int /*index*/,
                               bool /*blank*/) {}
    // The DEVMODE paper code of the envelope page, and its settings.
    virtual SHORT EnvelopePaperCode(int envelopeCode) const = 0;
    virtual void EnvelopePage() {}

    // Whether the envelope image is printed from a bitmap rather than its
    // metafile, at the device's resolution, for its size and the limit.
    virtual bool EnvelopeAsBitmap(int dpiX, DWORD metafileBytes, unsigned int limit) const = 0;

    // A document that did not start (after the cancel flag is set).
    virtual void StartDocFailed() const {}
    // The error pair of a stop whose document could not be aborted.
    virtual void RecordAbortFailure() const = 0;
};

enum class PrinterFamily { QS, QT, QR };
// The QS and QT families differ in the page settings only.
std::unique_ptr<FamilySettings> FamilySettingsFor(PrinterFamily family);

}  // namespace piececore
