// The frame's commands on the document over the invoker and the fake
// platform, with a scripted frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "docfixture.h"
#include "fennocshell/commands/framecommands.h"
#include "scriptedframe.h"

namespace commands_test {

class CommandTest : public doc_test::DocumentTest {
protected:
    // The frame starts in the page mode.
    void SetUp() override {
        DocumentTest::SetUp();
        m_doc->SetEditMode(EDITMODE_PAGE);
        m_views.hints.clear();
    }
    commands::FrameCommands Commands() { return {*m_doc, m_content, m_commandFrame}; }

    // From now on each progress run notes whether the busy cursor is on.
    void WatchBusyRuns() {
        m_busyRuns.clear();
        m_progress.onRun = [this] { m_busyRuns.push_back(m_wait.depth > 0); };
    }
    // The command ran its jobs under the busy cursor, which is off again.
    void ExpectBusyWhileRunning() {
        EXPECT_GT(m_wait.begins, 0);
        EXPECT_EQ(std::count(m_busyRuns.begin(), m_busyRuns.end(), false), 0);
        EXPECT_EQ(m_wait.depth, 0);
    }

    shell::FrameContent m_content;
    ScriptedFrame m_commandFrame;
    std::vector<bool> m_busyRuns;
};

}  // namespace commands_test
