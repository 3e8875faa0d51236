// What the print windows' tests share: the document, address list and
// message box the windows are given.
#pragma once

#include <gtest/gtest.h>

#include "dialogs/printsetdialog.h"
#include "document/csvload.h"
#include "guitest/windowtest.h"
#include "printtest.h"
#include "testsupport/tempdir.h"

namespace windowtest {

class WindowTest : public testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    dialogs::PrintSetServices Services();

    testsupport::TempDir m_dir;
    CsvLoad m_addresses;
    printtest::FakeDocument m_document;
    ScriptedMessages m_messages;
};

}  // namespace windowtest
