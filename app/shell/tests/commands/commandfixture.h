// The frame's commands on the document over the invoker and the fake
// platform, with a scripted frame.
#pragma once

#include <gtest/gtest.h>

#include "docfixture.h"
#include "fennocshell/commands/framecommands.h"
#include "scriptedframe.h"

namespace commands_test {

class CommandTest : public doc_test::DocumentTest {
protected:
    commands::FrameCommands Commands() {
        return {*m_doc, m_content, m_commandFrame, m_progress, m_frame.addresses};
    }

    shell::FrameContent m_content;
    ScriptedFrame m_commandFrame;
};

}  // namespace commands_test
