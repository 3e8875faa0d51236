// The checks a package path passes before the package file dialog closes
// with it: a path, an existing folder, a name the system accepts, the ".vqd"
// extension (added when saving), a length the caller's file name buffer
// holds, a file no other program holds, and consent to replace an existing
// file.
#pragma once

#include <string>
#include <string_view>

#include "document/fennocdoc.h"
#include "win32/base.h"

namespace dialogs {

// Messages of the checks (category 0); the missing path and the missing
// folder show IDS_UNKNOWN_ERROR (19997), a package another program holds
// ERR_FILE_IN_USE (10009) when opening, a file that is not a package
// ERR_UNSUPPORTED_FILE (10003), both of the document.
inline constexpr int ERR_NO_FILE_NAME = 10005;  // also a path the buffer cannot hold
inline constexpr int ERR_SAVE_IN_USE = 10010;
inline constexpr int ASK_REPLACE_FILE = 10008;

// The caller's buffer for the chosen path, its terminator included.
inline constexpr std::size_t kFileNameBufferLength = MAX_PATH;

// What the checks ask of the files.
class IPackageFiles {
public:
    virtual bool FolderExists(const std::u16string& folder) = 0;
    virtual bool FileExists(const std::u16string& path) = 0;
    // Another holder keeps the file open, so that reading it is refused.
    virtual bool IsHeldElsewhere(const std::u16string& path) = 0;

protected:
    ~IPackageFiles() = default;
};

// The files on this machine: a package is held while its holder keeps the
// package library's lock on it.
class LocalPackageFiles final : public IPackageFiles {
public:
    bool FolderExists(const std::u16string& folder) override;
    bool FileExists(const std::u16string& path) override;
    bool IsHeldElsewhere(const std::u16string& path) override;
};

// The dialog's message boxes, owned by the visible file dialog.
class IPackagePrompts {
public:
    virtual void ShowMessageBox(const std::u16string& text, bool warning) = 0;
    // The error boxes.
    virtual IMessageBox& Messages() = 0;
    // The text of (0, code) with Yes and No; true for Yes.
    virtual bool AskYesNo(int code) = 0;

protected:
    ~IPackagePrompts() = default;
};

// The checks' prompts, all through the application's message boxes.
class PackagePrompts final : public IPackagePrompts {
public:
    explicit PackagePrompts(IMessageBox& messages) : m_messages(messages) {}
    void ShowMessageBox(const std::u16string& text, bool warning) override;
    IMessageBox& Messages() override { return m_messages; }
    bool AskYesNo(int code) override;

private:
    IMessageBox& m_messages;
};

// The file name part of a path (after its last separator, either kind).
std::u16string_view FileNamePart(std::u16string_view path);
// Whether the system accepts a file name: no device name (CON, PRN, AUX,
// NUL, COM1 to COM9, LPT1 to LPT9, any case), no control character or
// < > : / \ | * ? ", and no space or full stop at the end.
bool IsAcceptedFileName(std::u16string_view name);

class CVqdFileCheck {
public:
    CVqdFileCheck(IPackageFiles& files, IPackagePrompts& prompts)
        : m_files(files), m_prompts(prompts) {}

    bool m_bSave = false;
    // The old-style dialog checks names itself; the new style leaves that to
    // the file chooser.
    bool m_bOldStyle = false;
    // With a document: the package it holds open and the one that was open
    // when the new-document flow started over.
    bool m_bHasDocument = false;
    std::u16string m_strDocumentPath;
    std::u16string m_strPreviousPath;

    // true when the dialog may close with path; a save adds the extension
    // to path. Every refusal has said why.
    bool Accepts(std::u16string& path);

private:
    bool CheckName(std::u16string_view name);
    bool CheckExtension(std::u16string& path);
    bool CheckInUse(const std::u16string& path);

    IPackageFiles& m_files;
    IPackagePrompts& m_prompts;
};

}  // namespace dialogs
