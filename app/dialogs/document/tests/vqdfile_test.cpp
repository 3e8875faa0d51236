/*
 * Tests CVqdFileCheck, which decides whether a package path picked in a file dialog may be used,
 * against fakes of the file system and of the user prompts, then tests LocalPackageFiles against a
 * real temporary folder. Each fixture test sets the check's public flags (save or open, old or new
 * dialog style, the current and previous document paths) and calls Accepts, which clears the
 * prompt record first so each expectation sees only what that one call showed. FakePrompts
 * records, in order, -1 or -2 for a plain or warning message box, the code of each yes/no
 * question, and the codes of errors reported through Messages(). The path is passed by reference,
 * so tests also check whether it was rewritten with an added extension or left as typed.
 */
#include "dialogs/vqdfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "docfakes.h"
#include "document/errormessage.h"
#include "document/fennocdoc.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/unique_fd.h"

namespace {

using namespace dialogs;

// Answers each query by exact, case-sensitive lookup in one of three sets, so "/home/user/OWN.vqd"
// and "/home/user/own.vqd" are different paths here.
class FakeFiles final : public IPackageFiles {
public:
    bool FolderExists(const std::u16string& folder) override { return folders.count(folder) != 0; }
    bool FileExists(const std::u16string& path) override { return files.count(path) != 0; }
    bool IsHeldElsewhere(const std::u16string& path) override { return held.count(path) != 0; }

    // The only folder that exists, so a path under "/home/nobody/" finds no folder.
    std::set<std::u16string> folders = {u"/home/user/"};
    std::set<std::u16string> files;
    // Paths that another holder has locked.
    std::set<std::u16string> held;
};

// What the user was shown, in order: the code of each box ("text" for a
// text box), and the answer to the question.
class FakePrompts final : public IPackagePrompts {
public:
    // A warning box is recorded as -2, which is kNameWarning, and a plain one as -1; the text goes
    // to texts.
    void ShowMessageBox(const std::u16string& text, bool warning) override {
        texts.push_back(text);
        shown.push_back(warning ? -2 : -1);
    }
    IMessageBox& Messages() override { return m_errors; }
    // Records the question's code and gives the preset answer.
    bool AskYesNo(int code) override {
        shown.push_back(code);
        return answerYes;
    }

    std::vector<int> shown;
    std::vector<std::u16string> texts;
    bool answerYes = true;

private:
    // Given shown, so error codes reported through Messages() land in the same vector as message
    // boxes and questions, in the order they happen.
    doc_test::ErrorCodeLog m_errors{shown};
};

constexpr int kNameWarning = -2;

class PackageFileCheck : public ::testing::Test {
protected:
    // Only shown is cleared; texts keeps growing, so tests read the newest text with texts.back().
    bool Accepts(std::u16string& path) {
        prompts.shown.clear();
        return check.Accepts(path);
    }

    FakeFiles files;
    FakePrompts prompts;
    // Declared after files and prompts, so both are constructed before check is handed references
    // to them.
    CVqdFileCheck check{files, prompts};
};

// The extension test is case-sensitive and keeps any other extension: "letter.VQD" and
// "letter.pdf" each get ".vqd" appended, and only "letter.vqd" is left as it is. No case shows a
// prompt.
TEST_F(PackageFileCheck, SavingAddsTheExtensionExactlyAsWritten) {
    check.m_bSave = true;
    const struct {
        std::u16string typed;
        std::u16string chosen;
    } cases[] = {
        {u"/home/user/letter", u"/home/user/letter.vqd"},
        {u"/home/user/letter.VQD", u"/home/user/letter.VQD.vqd"},
        {u"/home/user/letter.vqd", u"/home/user/letter.vqd"},
        {u"/home/user/letter.pdf", u"/home/user/letter.pdf.vqd"},
    };
    for (const auto& c : cases) {
        // The trace narrows each UTF-16 unit to a char, which is enough for these ASCII paths.
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        std::u16string path = c.typed;
        EXPECT_TRUE(Accepts(path));
        EXPECT_EQ(path, c.chosen);
        EXPECT_TRUE(prompts.shown.empty());
    }
}

TEST_F(PackageFileCheck, OpeningRefusesAnotherExtension) {
    std::u16string path = u"/home/user/letter.pdf";
    EXPECT_FALSE(Accepts(path));
    EXPECT_EQ(prompts.shown, std::vector<int>{ERR_UNSUPPORTED_FILE});
    EXPECT_EQ(path, u"/home/user/letter.pdf");
}

// An empty path gives IDS_UNKNOWN_ERROR, while a folder with no file name gives ERR_NO_FILE_NAME.
TEST_F(PackageFileCheck, EmptyPathAndNoFileNameAreRefusedWithTheirMessages) {
    std::u16string path;
    EXPECT_FALSE(Accepts(path));
    EXPECT_EQ(prompts.shown, std::vector<int>{IDS_UNKNOWN_ERROR});
    path = u"/home/user/";
    EXPECT_FALSE(Accepts(path));
    EXPECT_EQ(prompts.shown, std::vector<int>{ERR_NO_FILE_NAME});
}

// A missing folder says why in either dialog style.
TEST_F(PackageFileCheck, MissingFolderIsRefusedWithAMessageInBothStyles) {
    // "/home/nobody/" is not in FakeFiles::folders, so both styles must give IDS_UNKNOWN_ERROR.
    for (const bool oldStyle : {true, false}) {
        SCOPED_TRACE(oldStyle);
        check.m_bOldStyle = oldStyle;
        std::u16string path = u"/home/nobody/letter.vqd";
        EXPECT_FALSE(Accepts(path));
        EXPECT_EQ(prompts.shown, std::vector<int>{IDS_UNKNOWN_ERROR});
    }
}

// Reserved device names are refused in any letter case, but only exactly: "COM10", "COM0" and
// "CONS" pass, and so does "con.vqd". A trailing dot or space, a control character, and any of ?,
// <, ", | and : are refused.
TEST_F(PackageFileCheck, OldStyleRefusesNamesTheSystemDoesNotAccept) {
    check.m_bOldStyle = true;
    const struct {
        std::u16string name;
        bool accepted;
    } cases[] = {
        {u"com3", false},
        {u"LPT9", false},
        {u"nul", false},
        {u"a?b", false},
        {u"letter.", false},
        {u"letter ", false},
        {u"a\x1f"
         u"b",
         false},
        {u"a<b", false},
        {u"a\"b", false},
        {u"a|b", false},
        {u"a:b", false},
        {u"COM10", true},
        {u"CONS", true},
        {u"COM0", true},
        {u"con.vqd", true},
        {u"letter.vqd", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        // Checked directly and then through Accepts; saving means a name without ".vqd" is
        // extended rather than refused as unsupported.
        EXPECT_EQ(IsAcceptedFileName(c.name), c.accepted);
        std::u16string path = u"/home/user/" + c.name;
        check.m_bSave = true;
        EXPECT_EQ(Accepts(path), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(prompts.shown, std::vector<int>{kNameWarning});
            // The warning text starts with the refused name followed by a line break.
            EXPECT_EQ(prompts.texts.back().substr(0, c.name.size() + 1), c.name + u"\n");
        }
    }
}

// In the new style the same "com3" that old style refuses passes and gets the extension.
TEST_F(PackageFileCheck, NewStyleLeavesNamesToTheChooser) {
    check.m_bSave = true;
    std::u16string path = u"/home/user/com3";
    EXPECT_TRUE(Accepts(path));
    EXPECT_EQ(path, u"/home/user/com3.vqd");
}

// The chosen path, with the extension a save adds, must fit the caller's
// 260-character buffer; the chooser may give a longer one.
TEST_F(PackageFileCheck, PathsTheBufferCannotHoldAreRefused) {
    const std::u16string folder = u"/home/user/";
    // One less than the buffer length, leaving room for the terminator.
    const std::size_t full = kFileNameBufferLength - 1;
    const struct {
        bool save;
        std::size_t typed;  // characters, the extension included when named
        bool named;         // typed with ".vqd"
        bool accepted;
    } cases[] = {
        {true, full - 4, false, true}, {true, full - 3, false, false}, {true, 400, false, false},
        {true, full, true, true},      {true, full + 1, true, false},  {false, full, true, true},
        {false, 400, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << (c.save ? " save" : " open"));
        check.m_bSave = c.save;
        const std::u16string extension = c.named ? u".vqd" : u"";
        std::u16string typed = folder;
        // Pads with 'a' so the typed path, folder and extension included, has exactly c.typed
        // characters; c.typed must be at least the folder and extension length.
        typed.append(c.typed - folder.size() - extension.size(), u'a');
        typed += extension;
        std::u16string path = typed;
        // Saving an unnamed full - 4 path adds four characters and lands exactly on full, so it
        // passes; full - 3 would become full + 1 and is refused. A named path is never extended,
        // so full passes and full + 1 fails in either mode.
        EXPECT_EQ(Accepts(path), c.accepted);
        if (c.accepted) {
            // Every accepted case ends at exactly full characters: full - 4 plus ".vqd", or a
            // named path of full.
            EXPECT_EQ(path.size(), full);
            EXPECT_TRUE(prompts.shown.empty());
        } else {
            EXPECT_EQ(prompts.shown, std::vector<int>{ERR_NO_FILE_NAME});
            // A refused path is given back as typed, without the extension a save would add.
            EXPECT_EQ(path, typed);
        }
    }
}

// Opening passes for the document's own path or its previous path and refuses another holder's
// path with ERR_FILE_IN_USE. Saving passes only for the own path, and even the previous path gives
// ERR_SAVE_IN_USE. "OWN.vqd" is not in held, so it passes.
TEST_F(PackageFileCheck, PackagesHeldElsewherePassOnlyWhenThisDocumentHoldsThem) {
    const std::u16string own = u"/home/user/own.vqd";
    const std::u16string previous = u"/home/user/previous.vqd";
    const std::u16string other = u"/home/user/other.vqd";
    files.held = {own, previous, other};
    check.m_bHasDocument = true;
    check.m_strDocumentPath = own;
    check.m_strPreviousPath = previous;
    const struct {
        bool save;
        std::u16string path;
        std::vector<int> shown;
        bool accepted;
    } cases[] = {
        {false, own, {}, true},
        {false, previous, {}, true},
        {false, other, {ERR_FILE_IN_USE}, false},
        {false, u"/home/user/OWN.vqd", {}, true},  // not held: passes
        {true, own, {}, true},
        {true, previous, {ERR_SAVE_IN_USE}, false},
        {true, other, {ERR_SAVE_IN_USE}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()) + (c.save ? " save" : " open"));
        check.m_bSave = c.save;
        std::u16string path = c.path;
        EXPECT_EQ(Accepts(path), c.accepted);
        EXPECT_EQ(prompts.shown, c.shown);
    }
    // With no document open, even the path that matched m_strDocumentPath is held by someone else
    // and refused.
    check.m_bHasDocument = false;  // no document: nothing is this program's
    check.m_bSave = false;
    std::u16string path = own;
    EXPECT_FALSE(Accepts(path));
}

// Saving onto an existing file asks ASK_REPLACE_FILE and returns the answer; unlike a buffer
// refusal, the added ".vqd" stays on the path even after a "no".
TEST_F(PackageFileCheck, SavingOverAFileNeedsAYes) {
    check.m_bSave = true;
    files.files = {u"/home/user/letter.vqd"};
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        prompts.answerYes = yes;
        std::u16string path = u"/home/user/letter";
        EXPECT_EQ(Accepts(path), yes);
        EXPECT_EQ(prompts.shown, std::vector<int>{ASK_REPLACE_FILE});
        EXPECT_EQ(path, u"/home/user/letter.vqd");  // the added extension stays
    }
    // Opening an existing file asks nothing.
    check.m_bSave = false;
    std::u16string path = u"/home/user/letter.vqd";
    EXPECT_TRUE(Accepts(path));
    EXPECT_TRUE(prompts.shown.empty());
}

// The machine's files: a package is held while another holder keeps its lock.
TEST(LocalPackageFiles, SeesFoldersFilesAndLocks) {
    testsupport::TempDir dir;
    const std::string folder = dir.path().string();
    const std::string package = (dir / "letter.vqd").string();
    // Creates the package with some content so FileExists can see it.
    std::ofstream(package) << "package";
    LocalPackageFiles files;
    const std::u16string path = win32::FromLinuxPath(package);
    EXPECT_TRUE(files.FolderExists(win32::FromLinuxPath(folder)));
    // A file is not a folder.
    EXPECT_FALSE(files.FolderExists(path));
    EXPECT_TRUE(files.FileExists(path));
    EXPECT_FALSE(files.FileExists(win32::FromLinuxPath(folder + "/none.vqd")));
    EXPECT_FALSE(files.IsHeldElsewhere(path));
    // Neither an unlocked file nor a missing one counts as held.
    EXPECT_FALSE(files.IsHeldElsewhere(win32::FromLinuxPath(folder + "/none.vqd")));

    // A separate descriptor with its own exclusive flock stands in for another holder; LOCK_NB
    // makes the setup fail instead of blocking if the lock is not granted.
    const win32::UniqueFd holder(::open(package.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(holder);
    ASSERT_EQ(::flock(holder.get(), LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(files.IsHeldElsewhere(path));
}

}  // namespace
