/*
 * Prepares what each print window test is given: the resource string loader for the test's
 * lifetime, and a five-row address CSV in a temporary folder, loaded and counted into the fake
 * document. Services hands the windows pointers to these members.
 */
#include "windowtest.h"

#include "document/appresources.h"
#include "win32/folders.h"

namespace windowtest {

WindowTest::WindowTest() {
    fennoc::SetStringLoader(&langres::String);
    // The bytes before the header are a UTF-8 byte-order mark, and five data rows follow, so
    // GetRowCount gives 5.
    testsupport::WriteFile(m_dir / "list.csv",
                           "\xEF\xBB\xBFName,City,Zip\n"
                           "Aoki,Tokyo,100\n"
                           "Baba,Osaka,530\n"
                           "Chiba,Tokyo,101\n"
                           "Doi,Kyoto,600\n"
                           "Endo,Osaka,531\n");
    const std::u16string path = win32::FromLinuxPath((m_dir / "list.csv").string());
    EXPECT_EQ(m_addresses.Load(path.c_str(), STRING_CODE_UTF8), CSVERROR_NONE);
    m_document.addressRows = static_cast<int>(m_addresses.GetRowCount());
}

WindowTest::~WindowTest() {
    // Null returns the model to its built-in texts for later tests.
    fennoc::SetStringLoader(nullptr);
}

dialogs::PrintSetServices WindowTest::Services() {
    dialogs::PrintSetServices services;
    services.document = &m_document;
    services.addresses = &m_addresses;
    services.messages = &m_messages;
    // Answers 0 for any text it is asked about.
    services.statusQuery = [](const std::u16string&) { return DWORD{0}; };
    return services;
}

}  // namespace windowtest
