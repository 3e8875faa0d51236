// The document over the real invoker on the fake platform, with fakes of
// the frame, the views, the progress dialog and the message boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "docfakes.h"
#include "document/editmode.h"
#include "document/fennocdoc.h"
#include "fakeplatform.h"
#include "postederrors.h"
#include "testsupport/fakewindow.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/window.h"

namespace doc_test {

inline const PackageHandle kPackage = reinterpret_cast<PackageHandle>(0x5A5A);
// The import record the fake platform hands out.
inline void* const kImport = reinterpret_cast<void*>(0x1D0C);

// The package's one mail as the page list kinds says (page ids 101 on); the
// list is the caller's and may change under the fakes.
inline void FakeMailOfKinds(const std::vector<MAILPAGETYPE>& kinds) {
    FAKE_RESULT(GetMailCount, 1);
    FAKE_RESULT(DeletePageAttributeObj, true);
    FAKE_ON_CALL(GetMailPageCount, [&kinds](int) { return static_cast<int>(kinds.size()); });
    FAKE_ON_CALL(CreatePageAttributeObj, [](PackageHandle, UINT number) {
        return reinterpret_cast<PageAttributeObj*>(static_cast<std::uintptr_t>(number));
    });
    FAKE_ON_CALL(GetPageAttributeM, [&kinds](PageAttributeObj* object, UINT& id, int& value,
                                             MAILPAGETYPE& kind, int&) {
        const auto number = reinterpret_cast<std::uintptr_t>(object);
        id = static_cast<UINT>(100 + number);
        value = 0;
        kind = kinds.at(number - 1);
        return true;
    });
}

// A copy of text in memory of malloc, as the platform hands texts out.
inline WCHAR* HeapText(const char16_t* text) {
    const std::size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(WCHAR);
    auto* copy = static_cast<WCHAR*>(std::malloc(bytes));
    std::memcpy(copy, text, bytes);
    return copy;
}

// The ini file names printer and driver; the printer's composition answers
// by kind, a kind not in answers cannot be read. The texts and answers are
// the caller's and may change under the fakes.
inline void FakeProfilePrinter(const std::u16string& printer, const std::u16string& driver,
                               const std::map<int, int>& answers) {
    FAKE_ON_CALL(Get_AppProfileString, [&printer, &driver](APPPROFILE key) -> WCHAR* {
        if (key == APPPROFILE_PRINTERNAME) return HeapText(printer.c_str());
        if (key == APPPROFILE_DRIVERNAME) return HeapText(driver.c_str());
        return nullptr;
    });
    FAKE_ON_CALL(GetPrinterComposition, [](const WCHAR*, void** buffer, UINT* size) {
        *buffer = std::malloc(8);
        *size = 8;
        return true;
    });
    FAKE_ON_CALL(GetPrinterCompositionDetail,
                 [&answers](const void*, UINT, PrinterComposition kind, int& value) {
                     const auto found = answers.find(static_cast<int>(kind));
                     if (found == answers.end()) return false;
                     value = found->second;
                     return true;
                 });
}

// The ini file holds value under key and nothing else.
inline void FakeProfileValue(APPPROFILE key, const std::u16string& value) {
    FAKE_ON_CALL(Get_AppProfileString, [key, value](APPPROFILE asked) -> WCHAR* {
        return asked == key ? HeapText(value.c_str()) : nullptr;
    });
}

// The document's mail groups as sizes, each with 'E' where its envelope
// entry stands.
inline std::vector<std::string> GroupKinds(CFennocDoc& doc) {
    std::vector<std::string> groups;
    for (std::size_t g = 0; g < doc.Pages().GetGroupCount(); ++g) {
        std::string& kinds = groups.emplace_back();
        for (const PAGEINFO& entry : doc.PagesForTests().GetGroup(static_cast<int>(g))) {
            kinds += entry.type == MAILPAGETYPE_ENVELOPE ? 'E' : 'p';
        }
    }
    return groups;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class DocumentTest : public testing::Test {
protected:
    void SetUp() override {
        fakeplatform::Reset();
        FAKE_RESULT(GetDisplayDpi, 96u);
        FAKE_RESULT(CreatePackage, kPackage);
        // A fresh ini file: each key reads as empty.
        FAKE_ON_CALL(Get_AppProfileString, [](APPPROFILE) { return HeapText(u""); });
        CZT7Invoker::InitializeInvoker(m_errors.hwnd());
        m_wait = {};
        m_doc = std::make_unique<CFennocDoc>(
            DocServices{&m_frame, &m_views, &m_progress, &m_messages, &m_wait});
        // The front panel is edited unless a test says otherwise.
        m_doc->SetEditMode(EDITMODE_FRONT);
        m_views.hints.clear();
    }
    void TearDown() override {
        m_doc.reset();
        CZT7Invoker::m_errorHandleUi = nullptr;
        fakeplatform::Reset();
    }

    // A package file the platform opens as pattern 1 on paper 261.
    std::u16string PackageFile() {
        const std::string path = m_temp.path().string() + "/a.vqd";
        WriteAll(path, "package");
        FAKE_RESULT(OpenPackage, kPackage);
        FAKE_RESULT(DeleteEnclosurePageTrayMoreThanMaxPage, true);
        FAKE_ON_CALL(GetPageSize, [](PackageHandle, MAILPAGETYPE kind, PAPERSIZE* size) {
            size->code = static_cast<PAPERSIZETYPE>(kind == MAILPAGETYPE_ENVELOPE ? 261 : 9);
            return true;
        });
        FAKE_ON_CALL(GetDocPattern, [](PackageHandle, DOCPATTERNTYPE* pattern) {
            *pattern = DOCPATTERNTYPE_ENVELOPE_PAGES;
            return true;
        });
        return win32::FromLinuxPath(path);
    }

    std::vector<std::pair<int, int>> PostedErrors() { return doc_test::PostedErrors(m_errors); }

    testsupport::TempDir m_temp;
    testsupport::FakeWindow m_errors{u"TolvaneDocErrors"};
    FakeFrame m_frame;
    FakeViews m_views;
    FakeProgressRunner m_progress;
    FakeMessageBox m_messages;
    CountingWaitCursor m_wait;
    std::unique_ptr<CFennocDoc> m_doc;
};

// The document's mails and page edits.
class MailRunTest : public DocumentTest {
protected:
    CMailRun& Mails() { return m_doc->MailRun(); }
};

}  // namespace doc_test
