/*
 * Checks the recent file list kept in a profile under kRecentFileSection as entries File1 onwards.
 * It covers the newest-first order, the limit of four entries, removal, and the mapping from
 * command ids and menu positions to entries. A new RecentFiles built on the same profile must
 * return the same list, so each change has to be written through at once.
 */
#include "fennocshell/recentfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memoryprofile.h"

namespace {

using Strings = std::vector<std::u16string>;
using statetest::MemoryProfile;

TEST(RecentFiles, KeepsFourMostRecentFirstInTheProfile) {
    MemoryProfile profile;
    // File2 is absent, so the list loads as two entries with no gap between them.
    profile.values[{shell::kRecentFileSection, u"File1"}] = u"/p/a.vqd";
    profile.values[{shell::kRecentFileSection, u"File3"}] = u"/p/c.vqd";
    shell::RecentFiles files(profile);
    EXPECT_EQ(files.Entries(), (Strings{u"/p/a.vqd", u"/p/c.vqd"}));

    struct Step {
        std::u16string added;
        Strings entries;
    };
    // Adding a path already in the list moves it to the front, and a fifth path drops the oldest.
    // Paths are compared with case, so "/p/E.vqd" and "/p/e.vqd" are both kept, and an empty path
    // changes nothing.
    const Step steps[] = {
        {u"/p/b.vqd", {u"/p/b.vqd", u"/p/a.vqd", u"/p/c.vqd"}},
        {u"/p/c.vqd", {u"/p/c.vqd", u"/p/b.vqd", u"/p/a.vqd"}},
        {u"/p/d.vqd", {u"/p/d.vqd", u"/p/c.vqd", u"/p/b.vqd", u"/p/a.vqd"}},
        {u"/p/e.vqd", {u"/p/e.vqd", u"/p/d.vqd", u"/p/c.vqd", u"/p/b.vqd"}},
        {u"/p/E.vqd", {u"/p/E.vqd", u"/p/e.vqd", u"/p/d.vqd", u"/p/c.vqd"}},
        {u"", {u"/p/E.vqd", u"/p/e.vqd", u"/p/d.vqd", u"/p/c.vqd"}},
    };
    for (const Step& step : steps) {
        files.Add(step.added);
        EXPECT_EQ(files.Entries(), step.entries);
    }
    // What was stored comes back in a new list.
    EXPECT_EQ(shell::RecentFiles(profile).Entries(), files.Entries());

    // Remove(1) drops the second entry, "/p/e.vqd", and Remove(9) is past the end and changes
    // nothing. The freed slot File4 then reads back empty.
    files.Remove(1);
    files.Remove(9);
    EXPECT_EQ(files.Entries(), (Strings{u"/p/E.vqd", u"/p/d.vqd", u"/p/c.vqd"}));
    EXPECT_EQ(profile.Read(shell::kRecentFileSection, u"File4"), u"");
    EXPECT_EQ(shell::RecentFiles(profile).Entries(), files.Entries());
}

TEST(RecentFiles, CommandsOpenTheirEntryAndMenuShowsTheName) {
    MemoryProfile profile;
    shell::RecentFiles files(profile);
    files.Add(u"/p/first.vqd");
    files.Add(u"C:\\data\\second.vqd");
    // ID_FILE_MRU_FIRST maps to the newest entry and each following id to the next one. Ids before
    // the first or past the last give an empty path.
    EXPECT_EQ(files.ForCommand(shell::ID_FILE_MRU_FIRST), u"C:\\data\\second.vqd");
    EXPECT_EQ(files.ForCommand(shell::ID_FILE_MRU_FIRST + 1), u"/p/first.vqd");
    EXPECT_EQ(files.ForCommand(shell::ID_FILE_MRU_FIRST + 2), u"");
    EXPECT_EQ(files.ForCommand(shell::ID_FILE_MRU_FIRST - 1), u"");
    // The menu text is "&" plus a position counted from 1, then only the file name, for both slash
    // and backslash paths.
    EXPECT_EQ(files.MenuText(0), u"&1 second.vqd");
    EXPECT_EQ(files.MenuText(1), u"&2 first.vqd");
    EXPECT_EQ(files.MenuText(2), u"");
}

}  // namespace
