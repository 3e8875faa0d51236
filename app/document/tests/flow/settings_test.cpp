// The document's new-document settings, profile and printer composition.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "docfixture.h"

namespace doc_test {
namespace {

TEST_F(DocumentTest, NewDocumentSettingsGoToThePackageInOrder) {
    NEWDOCSETTINGS settings{};
    settings.envelopePaper.code = static_cast<PAPERSIZETYPE>(261);
    settings.enclosureDuplex = static_cast<DUPLEXTYPE>(1);
    settings.docPattern = DOCPATTERNTYPE_VARIABLE_MAIL;
    // The flag is cleared before the apply, so the later `IsModified` check shows the apply itself
    // marked the document.
    m_doc->SetModifiedFlag(FALSE);
    // The reset leaves only the calls made by `ApplyNewDocumentSettings` in the log.
    fakeplatform::Reset();
    EXPECT_EQ(m_doc->ApplyNewDocumentSettings(settings), TRUE);
    std::vector<std::string> setters;
    for (const fakeplatform::Call& call : fakeplatform::Calls()) {
        // `rfind` with position 0 matches only names that begin with "Set".
        if (call.name.rfind("Set", 0) == 0) setters.push_back(call.name);
    }
    // The input tray is set both before and after the two page sizes, and the document pattern is
    // set last.
    EXPECT_EQ(setters,
              (std::vector<std::string>{"SetMailInputTray", "SetEnvOrientation", "SetPerforation",
                                        "SetPageSize", "SetPageSize", "SetMailInputTray",
                                        "SetMediaType", "SetDuplex", "SetDocPattern"}));
    EXPECT_EQ(m_views.hints,
              (std::vector<UPDATEHINT>{HINT_BEGIN_LAYOUT, HINT_DESELECT_ALL, HINT_PAPER_CHANGED,
                                       HINT_TITLE_CHANGED, HINT_DOCUMENT_CREATED}));
    EXPECT_EQ(m_doc->State().m_bSetUp, TRUE);
    EXPECT_EQ(m_doc->State().m_bVariableMail, TRUE);
    // Enclosure duplex 1 turns on the document's duplex flag, and the variable-mail pattern turns
    // on `m_bVariableMail`.
    EXPECT_EQ(m_doc->Pages().m_bDuplex, TRUE);
    EXPECT_EQ(m_doc->IsModified(), TRUE);
    // The new document has no path until it is saved.
    EXPECT_TRUE(m_doc->GetPathName().empty());
}

// A new document prints and draws with its trays, media and finish at
// once, as an open of its saved package would read them.
TEST_F(DocumentTest, NewDocumentSettingsTakeEffectInTheDocument) {
    NEWDOCSETTINGS settings{};
    settings.envelopeTray = static_cast<INPUTTRAY>(2);
    settings.orientation = ORIENTATION_LANDSCAPE;
    settings.perforation = PERFORATION_1;
    settings.envelopePaper.code = static_cast<PAPERSIZETYPE>(261);
    settings.enclosureTray = static_cast<INPUTTRAY>(3);
    settings.enclosureMedia = static_cast<MEDIATYPE>(2);
    settings.docPattern = DOCPATTERNTYPE_ENVELOPE_PAGES;
    ASSERT_EQ(m_doc->ApplyNewDocumentSettings(settings), TRUE);
    // Each value given in the settings is readable from the state straight away, without reopening
    // the package.
    EXPECT_EQ(m_doc->State().m_nPerforation, PERFORATION_1);
    EXPECT_EQ(m_doc->State().m_nEnvOrientation, ORIENTATION_LANDSCAPE);
    EXPECT_EQ(m_doc->State().m_nEnvelopeTray, 2);
    EXPECT_EQ(m_doc->State().m_nEnclosureTray, 3);
    EXPECT_EQ(m_doc->State().m_nMediaType, 2);
}

TEST_F(DocumentTest, ProfileIsReadOnceWithDefaultsForWhatCannotBeRead) {
    // The fake answers three keys with heap strings; every other key gets `nullptr` and falls back
    // to its default.
    FAKE_ON_CALL(Get_AppProfileString, [](APPPROFILE key) -> WCHAR* {
        switch (key) {
            case APPPROFILE_LENGTHUNIT:
                return HeapText(u"inch");  // not a number: millimetres
            case APPPROFILE_PRINTERNAME:
                return HeapText(u"printer 1");
            case APPPROFILE_MAX_ENCLOSURE_NUM:
                return HeapText(u"6");
            default:
                return nullptr;
        }
    });
    const APPPROFILEINFO profile = m_doc->Printing().GetAppProfile();
    // The unit falls back to 0 for the non-numeric text; the envelope tray defaults to 4 and the
    // enclosure media to 1.
    EXPECT_EQ(profile.lengthUnit, 0);
    EXPECT_EQ(profile.envelopeTray, 4);
    EXPECT_EQ(profile.enclosureMedia, 1);
    EXPECT_EQ(profile.printerName, u"printer 1");
    EXPECT_EQ(profile.maxEnclosurePages, 6);
    // Seven keys are read on the first call.
    EXPECT_EQ(fakeplatform::CallsOf("Get_AppProfileString").size(), 7u);
    m_doc->Printing().GetAppProfile();
    // The second call reads nothing new, so the profile is read only once.
    EXPECT_EQ(fakeplatform::CallsOf("Get_AppProfileString").size(), 7u);
}

// Keys missing from an existing ini file read as empty and keep their
// defaults: an enclosure limit of 0 would refuse every package.
TEST_F(DocumentTest, KeysMissingFromTheProfileKeepTheirDefaults) {
    // Every key reads as an empty string.
    FAKE_ON_CALL(Get_AppProfileString, [](APPPROFILE) -> WCHAR* { return HeapText(u""); });
    const APPPROFILEINFO profile = m_doc->Printing().GetAppProfile();
    EXPECT_EQ(profile.maxEnclosurePages, 4);
    EXPECT_EQ(profile.envelopeTray, 4);
    EXPECT_EQ(profile.printerName, u"");
}

TEST_F(DocumentTest, CompositionIsCachedForTheLastPrinterReadSuccessfully) {
    // The fake fails for "broken"; for any other printer it hands back an 8-byte buffer. Every
    // detail query then answers 3.
    FAKE_ON_CALL(GetPrinterComposition, [](const WCHAR* printer, void** buffer, UINT* size) {
        if (std::u16string(printer) == u"broken") return false;
        *buffer = std::malloc(8);
        *size = 8;
        return true;
    });
    FAKE_ON_CALL(GetPrinterCompositionDetail,
                 [](const void*, UINT, PrinterComposition, int& value) {
                     value = 3;
                     return true;
                 });
    int value = 0;
    const PrinterComposition kind{};
    EXPECT_EQ(m_doc->Printing().GetPrinterComposition(u"a", kind, value), TRUE);
    EXPECT_EQ(value, 3);
    // The repeated query for "a" is served from the cache, so the platform is asked only once.
    EXPECT_EQ(m_doc->Printing().GetPrinterComposition(u"a", kind, value), TRUE);
    EXPECT_EQ(fakeplatform::CallsOf("GetPrinterComposition").size(), 1u);
    EXPECT_EQ(m_doc->Printing().GetPrinterComposition(u"broken", kind, value), FALSE);
    // After the failed read for "broken", asking for "a" goes to the platform again.
    EXPECT_EQ(m_doc->Printing().GetPrinterComposition(u"a", kind, value), TRUE);
    EXPECT_EQ(fakeplatform::CallsOf("GetPrinterComposition").size(), 2u);
    // An empty printer name fails.
    EXPECT_EQ(m_doc->Printing().GetPrinterComposition(u"", kind, value), FALSE);
}

// A chosen printer brings its own options, read again from its composition.
// The frame learns of the choice.
TEST_F(DocumentTest, AChosenPrinterBringsItsOwnOptions) {
    const std::u16string printer = u"plain";
    const std::u16string driver = u"plain driver";
    std::map<int, int> answers{{0, 1}, {1, 0}, {2, 0}};
    // The first printer's answers leave the fourth feeder and the option flag off.
    FakeProfilePrinter(printer, driver, answers);
    ASSERT_FALSE(m_doc->Printing().GetPrinterState().fourthFeeder);
    ASSERT_FALSE(m_doc->Printing().GetPrinterState().optionFlag);

    // The answers are changed before the choice, so the chosen printer's composition reads the new
    // ones and turns every option on.
    answers = {{0, 0}, {1, 1}, {2, 1}};
    const PRINTER_INFO_MINIMUM feeder = TargetPrinter(u"feeder", u"feeder driver", u"usb1", 5);
    // The chosen name, driver, length unit 1 and enclosure limit 3 go into the profile. Status 5
    // and port usb1 come from the target printer.
    m_doc->Printing().ChoosePrinter({u"feeder", u"feeder driver", 1, 3}, &feeder);
    const PrinterState& state = m_doc->Printing().GetPrinterState();
    EXPECT_TRUE(state.fourthFeeder);
    EXPECT_TRUE(state.optionFlag);
    EXPECT_TRUE(state.mediaOption);
    EXPECT_EQ(state.status, 5);
    EXPECT_EQ(state.port, u"usb1");
    const APPPROFILEINFO& profile = m_doc->Printing().GetAppProfile();
    EXPECT_EQ(profile.printerName, u"feeder");
    EXPECT_EQ(profile.driverName, u"feeder driver");
    EXPECT_EQ(profile.lengthUnit, 1);
    EXPECT_EQ(profile.maxEnclosurePages, 3);
    // The choice yields the profile-changed hint and no other.
    EXPECT_EQ(m_views.hints, std::vector<UPDATEHINT>{HINT_PROFILE_CHANGED});
}

// The commands' limit and sheets follow the platform's two-sided
// enclosures; the limit the window's updates read follows the document's
// flag, set with the platform's, so that they never wait for a platform busy
// drawing a page.
TEST_F(DocumentTest, EnclosureLimitAndSheetsFollowDuplex) {
    FAKE_ON_CALL(GetDuplex, [](PackageHandle, MAILPAGETYPE, DUPLEXTYPE* duplex) {
        *duplex = static_cast<DUPLEXTYPE>(1);
        return true;
    });
    // With two-sided enclosures reported, the limit doubles from the default 4 to 8.
    EXPECT_EQ(m_doc->Printing().GetMaxEnclosurePages(), 8);
    EXPECT_EQ(m_doc->Printing().GetEnclosureSheetCount(), 0);  // not set up
    m_doc->StateForTests().m_bSetUp = TRUE;
    m_doc->PagesForTests().GetPageList(PAGELIST_ENCLOSURE).assign(5, PAGEINFO{});
    // Five two-sided pages need ceil(5/2) = 3 sheets.
    EXPECT_EQ(m_doc->Printing().GetEnclosureSheetCount(), 3);

    const std::size_t asked = fakeplatform::CallsOf("GetDuplex").size();
    m_doc->PagesForTests().m_bDuplex = TRUE;
    // The kept limit follows the document's own flag: 8 when it is set and 4 when it is clear.
    EXPECT_EQ(m_doc->Printing().MaxEnclosurePagesKept(), 8);
    m_doc->PagesForTests().m_bDuplex = FALSE;
    EXPECT_EQ(m_doc->Printing().MaxEnclosurePagesKept(), 4);
    // No extra `GetDuplex` calls were made, so reading the kept limit never asks the platform.
    EXPECT_EQ(fakeplatform::CallsOf("GetDuplex").size(), asked);
}

}  // namespace
}  // namespace doc_test
