// The package file dialog asks again after each refused choice, with the
// reason said, and hands back the first choice that passes.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/vqdfiledialog.h"
#include "docfakes.h"
#include "document/appresources.h"
#include "document/errormessage.h"
#include "langres/langres.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/msgbox.h"

namespace {

using namespace dialogs;

class RecordedPrompts final : public IPackagePrompts {
public:
    void ShowMessageBox(const std::u16string& /*text*/, bool warning) override {
        shown.push_back(warning ? -1 : -2);
    }
    IMessageBox& Messages() override { return m_errors; }
    bool AskYesNo(int code) override {
        shown.push_back(code);
        return replace;
    }

    std::vector<int> shown;
    bool replace = false;

private:
    doc_test::ErrorCodeLog m_errors{shown};
};

// The user's choices in turn; cancels when none is left.
class ScriptedFileDialog final : public CVqdFileDialog {
public:
    using CVqdFileDialog::CVqdFileDialog;
    std::deque<std::u16string> answers;
    std::vector<std::u16string> startedFrom;

protected:
    bool AskUser(std::u16string& path) override {
        startedFrom.push_back(path);
        if (answers.empty()) return false;
        path = answers.front();
        answers.pop_front();
        return true;
    }
};

class PackageFileWindow : public testing::Test {
protected:
    std::u16string In(const std::string& name) const {
        return win32::FromLinuxPath((m_dir / name).string());
    }

    testsupport::TempDir m_dir;
    LocalPackageFiles m_files;
    RecordedPrompts m_prompts;
};

TEST_F(PackageFileWindow, OpenAsksAgainFromARefusedChoiceUntilAPackageIsChosen) {
    testsupport::WriteFile(m_dir / "letter.vqd", "package");
    ScriptedFileDialog dialog(nullptr, false, m_files, m_prompts);
    dialog.answers = {In("letter.pdf"), In("missing/letter.vqd"), In("letter.vqd")};
    std::u16string path;
    EXPECT_EQ(dialog.DoModal(path), IDOK);
    EXPECT_EQ(path, In("letter.vqd"));
    EXPECT_EQ(m_prompts.shown, (std::vector<int>{ERR_UNSUPPORTED_FILE, 19997}));
    // Each new question starts from the choice refused before it.
    ASSERT_EQ(dialog.startedFrom.size(), 3U);
    EXPECT_EQ(dialog.startedFrom[1], In("letter.pdf"));
}

TEST_F(PackageFileWindow, SaveAddsTheExtensionAndANoToReplacingAsksAgain) {
    testsupport::WriteFile(m_dir / "letter.vqd", "package");
    ScriptedFileDialog dialog(nullptr, true, m_files, m_prompts);
    dialog.answers = {In("letter"), In("memo")};
    std::u16string path;
    EXPECT_EQ(dialog.DoModal(path), IDOK);
    EXPECT_EQ(path, In("memo.vqd"));
    EXPECT_EQ(m_prompts.shown, std::vector<int>{ASK_REPLACE_FILE});
    EXPECT_EQ(dialog.startedFrom[1], In("letter.vqd"));

    ScriptedFileDialog cancelled(nullptr, true, m_files, m_prompts);
    cancelled.answers = {u"", In("nul")};
    std::u16string kept = In("kept.vqd");
    EXPECT_EQ(cancelled.DoModal(kept), IDCANCEL);
    EXPECT_EQ(kept, In("kept.vqd"));
}

// Given no folder (no path, or a name alone), the chooser starts in the
// folder of the package chosen last in either dialog, and in the user's
// documents folder once that folder is gone.
TEST_F(PackageFileWindow, WithNoFolderTheChooserStartsInTheLastFolderElseTheDocuments) {
    std::filesystem::create_directory(m_dir / "letters");
    testsupport::WriteFile(m_dir / "letters" / "letter.vqd", "package");
    ScriptedFileDialog opened(nullptr, false, m_files, m_prompts);
    opened.answers = {In("letters/letter.vqd")};
    std::u16string path;
    ASSERT_EQ(opened.DoModal(path), IDOK);

    ScriptedFileDialog saved(nullptr, true, m_files, m_prompts);
    std::u16string name = u"Untitled.vqd";
    EXPECT_EQ(saved.DoModal(name), IDCANCEL);
    ASSERT_EQ(saved.startedFrom.size(), 1U);
    EXPECT_EQ(saved.startedFrom[0], In("letters/Untitled.vqd"));

    std::u16string none;

    std::filesystem::remove_all(m_dir / "letters");
    ScriptedFileDialog again(nullptr, false, m_files, m_prompts);
    EXPECT_EQ(again.DoModal(none), IDCANCEL);
    ASSERT_EQ(again.startedFrom.size(), 1U);
    const std::string documents = win32::LocationPath(win32::Location::Documents);
    ASSERT_FALSE(documents.empty());
    EXPECT_EQ(again.startedFrom[0], win32::FromLinuxPath(documents + "/"));
}

// The name warning and the replace question are the application's message
// boxes: the warning with its text as made, the question with its message
// from the language library and Yes and No.
TEST_F(PackageFileWindow, TheChecksAskThroughTheApplicationsMessageBoxes) {
    // The texts of the language library, as the application loads them.
    struct LibraryStrings {
        LibraryStrings() { fennoc::SetStringLoader(&langres::String); }
        ~LibraryStrings() { fennoc::SetStringLoader(nullptr); }
        LibraryStrings(const LibraryStrings&) = delete;
        LibraryStrings& operator=(const LibraryStrings&) = delete;
    } strings;
    testsupport::WriteFile(m_dir / "letter.vqd", "package");
    doc_test::FakeMessageBox boxes;
    PackagePrompts prompts(boxes);
    const std::u16string question = fennoc::LoadAppString(GetErrorMessageId(0, ASK_REPLACE_FILE));
    ASSERT_FALSE(question.empty());
    const std::pair<std::u16string, UINT> asked{question, MB_YESNO | MB_ICONQUESTION};

    boxes.textAnswer = IDNO;
    ScriptedFileDialog declined(nullptr, true, m_files, prompts);
    declined.answers = {In("bad?name"), In("letter")};
    std::u16string path;
    EXPECT_EQ(declined.DoModal(path), IDCANCEL);
    const std::pair<std::u16string, UINT> warned{
        u"bad?name\n" + fennoc::LoadAppString(ERR_NO_FILE_NAME), MB_OK | MB_ICONWARNING};
    EXPECT_EQ(boxes.texts, (std::vector<std::pair<std::u16string, UINT>>{warned, asked}));

    boxes.texts.clear();
    boxes.textAnswer = IDYES;
    ScriptedFileDialog accepted(nullptr, true, m_files, prompts);
    accepted.answers = {In("letter")};
    EXPECT_EQ(accepted.DoModal(path), IDOK);
    EXPECT_EQ(path, In("letter.vqd"));
    EXPECT_EQ(boxes.texts, (std::vector<std::pair<std::u16string, UINT>>{asked}));
    EXPECT_TRUE(boxes.errors.empty());
}

}  // namespace
