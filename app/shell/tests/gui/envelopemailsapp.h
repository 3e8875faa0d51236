// A started application whose document holds three A4 letter pages and two
// envelope pages of paper 261, one mail per envelope page, shown in the
// mail navigation; the layout tests of the frame share it.
#pragma once

#include <gtest/gtest.h>

#include "app/appsession.h"
#include "document/fennocdoc.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "testsupport/tempdir.h"

class EnvelopeMailsApp : public framedriver::StartedApp {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start());
        frame = m_frame;
        document = m_session->Document();
        ASSERT_NE(frame->GetMainView(), nullptr);
        ASSERT_NE(frame->GetThumbnailView(), nullptr);
        ASSERT_NO_FATAL_FAILURE(MakeEnvelopeMails());
        frame->ShowRibbonForPattern(DOCPATTERNTYPE_ENVELOPE_PAGES);
        frame->ShowMailNavigation();
        framedriver::Settle();
    }

    // An address list loaded, as its import leaves the document, and the
    // address-list category shown: its edit-mode buttons take clicks.
    void LoadAddressList() {
        testsupport::WriteFile(m_dir.path() / "names.csv", "name,zip\r\nA,1\r\nB,2\r\n");
        ASSERT_EQ(document->Addresses().Import(Path("names.csv"), STRING_CODE_UTF8), TRUE);
        frame->ShowRibbonForPattern(DOCPATTERNTYPE_ADDRESS_LIST);
        framedriver::Settle();
    }
    // The front panel's button clicked, the address list loaded first.
    void EditFrontPanel() {
        ASSERT_NO_FATAL_FAILURE(LoadAddressList());
        ASSERT_NO_FATAL_FAILURE(framedriver::ClickRibbonButton(*frame, commands::ID_EDIT_FRONT));
        framedriver::Settle();
    }

    CMainFrame* frame = nullptr;
    CFennocDoc* document = nullptr;
};
