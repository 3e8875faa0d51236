// The setup's folders on disk: its private staging folder and the deletion
// of folder contents. Links are never followed: a link is deleted as itself.
#pragma once

#include <string>

namespace setup {

// Deletes everything in the folder (files, links, sub-folders with their
// contents, names beginning with '.' too); the folder itself stays. Stops at
// the first entry that cannot be deleted and returns false then, and when
// the folder cannot be read (or is a link).
bool DeleteFolderContents(const std::string& folder);
// True when the folder holds an entry, and when it cannot be read.
bool IsFolderNotEmpty(const std::string& folder);

// The staging folder of one install manager: made fresh below a base folder
// (mkdtemp, mode 0700), emptied and removed when the manager ends.
class CTempFileMgr {
public:
    CTempFileMgr() = default;
    ~CTempFileMgr();
    CTempFileMgr(const CTempFileMgr&) = delete;
    CTempFileMgr& operator=(const CTempFileMgr&) = delete;

    bool Prepare(const std::string& base);
    // Empty until Prepare succeeded.
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
};

}  // namespace setup
