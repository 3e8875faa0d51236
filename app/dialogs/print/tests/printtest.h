// Shared pieces of the print dialogs' tests: the texts of the string table
// the dialogs compare driver names with, and a document with a print-mail
// list.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dialogs/printsettings.h"

namespace printtest {

inline const std::u16string kPdfDriver = u"Portable Document Writer";
inline const std::u16string kDriverA = u"Velo Series A";
inline const std::u16string kDriverB = u"Qs Family 9";

// Installs the test string table for the life of the object.
class TestStrings {
public:
    TestStrings();
    ~TestStrings();
    TestStrings(const TestStrings&) = delete;
    TestStrings& operator=(const TestStrings&) = delete;
};

class FakeDocument final : public dialogs::PrintSetDocument {
public:
    DOCPATTERNTYPE GetDocPattern() const override { return pattern; }
    int GetMailCount() const override { return mailCount; }
    const std::vector<int>& PrintMails() const override { return mails; }
    void SetPrintMails(std::vector<int> chosen) override { mails = std::move(chosen); }
    bool GetPrintModeComposition(const std::u16string& printer, int& value) override {
        ++compositionQueries;
        askedPrinter = printer;
        value = composition;
        return compositionReadable;
    }
    int GetAddressRowCount() const override { return addressRows; }
    void ClearAddressList() override { addressRows = 0; }

    DOCPATTERNTYPE pattern = DOCPATTERNTYPE_VARIABLE_MAIL;
    int mailCount = 5;
    std::vector<int> mails;
    int composition = 1;
    bool compositionReadable = true;
    int compositionQueries = 0;
    std::u16string askedPrinter;
    int addressRows = 0;
};

}  // namespace printtest
