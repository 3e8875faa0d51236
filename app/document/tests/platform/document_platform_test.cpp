// The document on the real invoker and platform: a package made, imported
// into, saved, closed and opened again by a new document.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../flow/docfakes.h"
#include "document/fennocdoc.h"
#include "document/marks.h"
#include "register/packagelib.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/printer_env.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"

namespace {

namespace fs = std::filesystem;
using doc_test::FakeFrame;
using doc_test::FakeMessageBox;
using doc_test::FakeProgressRunner;
using doc_test::FakeViews;

void WritePdf(const fs::path& path, int count) {
    ASSERT_TRUE(testsupport::WriteNumberedPdf(path, count));
}

class DocumentOnPlatform : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS); }
    void SetUp() override { printertest::UseNoCups(m_dir.path()); }

    std::unique_ptr<CFennocDoc> MakeDocument() {
        return std::make_unique<CFennocDoc>(
            DocServices{&m_frame, &m_views, &m_progress, &m_messages});
    }
    std::u16string Path(const std::string& name) const {
        return win32::FromLinuxPath((m_dir.path() / name).string());
    }

    testsupport::TempDir m_dir;
    FakeFrame m_frame;
    FakeViews m_views;
    FakeProgressRunner m_progress;
    FakeMessageBox m_messages;
};

TEST_F(DocumentOnPlatform, PackageMadeImportedSavedAndOpenedAgain) {
    ASSERT_NO_FATAL_FAILURE(WritePdf(m_dir.path() / "letter.pdf", 3));
    ASSERT_NO_FATAL_FAILURE(WritePdf(m_dir.path() / "envelopes.pdf", 2));
    const std::u16string package = Path("mails.vqd");
    {
        const std::unique_ptr<CFennocDoc> doc = MakeDocument();
        NEWDOCSETTINGS settings{};
        settings.envelopeTray = static_cast<INPUTTRAY>(4);
        settings.envelopePaper = PAPERSIZE{static_cast<PAPERSIZETYPE>(261), 0, 0};
        settings.enclosurePaper = PAPERSIZE{PAPERSIZETYPE_A4, 0, 0};
        settings.docPattern = DOCPATTERNTYPE_ENVELOPE_PAGES;
        doc->ApplyNewDocumentSettings(settings);
        // The new-document flow's first mail.
        ASSERT_TRUE(CZT7Invoker::GetInstanse()->ZT7_AddMail());
        ASSERT_EQ(doc->ImportEnclosure(Path("letter.pdf"), 8), TRUE);
        ASSERT_EQ(doc->ImportEnvelope(Path("envelopes.pdf")), TRUE);
        EXPECT_EQ(doc->GetPageList(PAGELIST_ENCLOSURE).size(), 3u);
        EXPECT_EQ(doc->GetPageList(PAGELIST_ENVELOPE).size(), 2u);

        auto mark = std::make_unique<CDrawAddressMark>();
        mark->SetText(u"To the resident");
        m_frame.editMode = REGIONTYPE_FRONT;
        const CDrawObj* placed = doc->AddDrawObject(std::move(mark));
        ASSERT_NE(placed, nullptr);
        EXPECT_NE(placed->GetObjectId(), 0u);

        m_frame.promptAnswer = package;
        ASSERT_EQ(doc->DoSave(u"", TRUE), TRUE);
        EXPECT_EQ(doc->GetPathName(), package);
        doc->OnCloseDocument();
    }
    EXPECT_TRUE(m_messages.errors.empty());

    const std::unique_ptr<CFennocDoc> doc = MakeDocument();
    ASSERT_EQ(doc->OnOpenDocument(package), TRUE) << testing::PrintToString(m_messages.errors);
    EXPECT_EQ(doc->m_nDocPattern, DOCPATTERNTYPE_ENVELOPE_PAGES);
    EXPECT_EQ(doc->GetPageList(PAGELIST_ENCLOSURE).size(), 3u);
    EXPECT_EQ(doc->GetPageList(PAGELIST_ENVELOPE).size(), 2u);
    ASSERT_EQ(doc->GetMarks().size(), 1u);
    const auto* address = dynamic_cast<const CDrawAddressMark*>(doc->GetMarks()[0].get());
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->GetText(), u"To the resident");
    EXPECT_EQ(address->GetRegion(), REGIONTYPE_FRONT);
    doc->OnCloseDocument();
}

}  // namespace
