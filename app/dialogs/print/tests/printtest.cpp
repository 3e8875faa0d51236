/*
 * Installs a fixed string table for the code under test through fennoc::SetStringLoader, for as
 * long as a TestStrings object lives.
 */
#include "printtest.h"

#include "dialogs/mailselection.h"
#include "document/appresources.h"

namespace printtest {

namespace {

// Looks up the handful of ids these tests read; any id not listed gives an empty string.
std::u16string TestString(UINT id) {
    switch (id) {
        case IDS_PDF_DRIVER:
            return kPdfDriver;
        case dialogs::IDS_DETAIL_DRIVER_A:
            return u"Series A";
        case dialogs::IDS_PRINT_FLAG_COLUMN:
            return u"Print";
        case dialogs::IDS_MAIL_NUMBER_COLUMN:
            return u"No.";
        case dialogs::IDS_ALL_VALUES:
            return u"(All)";
        case 60007:
            return u"Qs Family";
        case 60008:
            return u"Qt Family";
        case 60009:
            return u"Qr Family";
        default:
            return {};
    }
}

}  // namespace

TestStrings::TestStrings() {
    fennoc::SetStringLoader(&TestString);
}

// Hands the loader nullptr at destruction, undoing what the constructor set.
TestStrings::~TestStrings() {
    fennoc::SetStringLoader(nullptr);
}

}  // namespace printtest
