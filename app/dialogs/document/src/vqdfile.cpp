/*
 * Checks a path the user picked for opening or saving a .vqd package before the program uses it.
 * Accepts runs the checks in a fixed order and stops at the first failure, after showing one
 * message: empty path, missing folder, a refused file name (old style only), empty file name,
 * extension, file in use, and, for a save, replacing an existing file. CheckExtension may append
 * the package extension to the caller's path, so the later checks and the caller see the completed
 * name. LocalPackageFiles answers file-system questions by mapping the path with
 * win32::ToLinuxPath and calling stat; PackagePrompts shows the message boxes.
 */
#include "dialogs/vqdfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "document/appresources.h"
#include "document/errormessage.h"
#include "document/fennocdoc.h"
#include "win32/files.h"
#include "win32/folders.h"
#include "win32/msgbox.h"

namespace dialogs {

namespace {

constexpr std::u16string_view kPackageExtension = u".vqd";

std::size_t LastSeparator(std::u16string_view path) {
    // Either slash counts as a separator; npos when the path has none.
    return path.find_last_of(u"/\\");
}

std::u16string_view FolderPart(std::u16string_view path) {
    const std::size_t separator = LastSeparator(path);
    // Keeps the trailing separator: u"a/b/c.vqd" gives u"a/b/", and a bare name gives an empty
    // folder.
    return separator == std::u16string_view::npos ? std::u16string_view{}
                                                  : path.substr(0, separator + 1);
}

// The extension of a file name: from its last full stop.
std::u16string_view Extension(std::u16string_view name) {
    const std::size_t dot = name.rfind(u'.');
    // The result includes the dot: u"x.tar.vqd" gives u".vqd", and a name without a dot gives
    // empty.
    return dot == std::u16string_view::npos ? std::u16string_view{} : name.substr(dot);
}

char16_t Upper(char16_t c) {
    // Only ASCII letters are folded; every other character compares as it is.
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Only text is folded, so the second argument must already be upper case.
bool EqualsNoCase(std::u16string_view text, std::u16string_view upper) {
    return text.size() == upper.size() &&
           std::equal(text.begin(), text.end(), upper.begin(),
                      [](char16_t a, char16_t b) { return Upper(a) == b; });
}

bool IsDeviceName(std::u16string_view name) {
    constexpr std::array<std::u16string_view, 4> kDevices = {u"CON", u"PRN", u"AUX", u"NUL"};
    if (std::any_of(kDevices.begin(), kDevices.end(),
                    [name](std::u16string_view device) { return EqualsNoCase(name, device); })) {
        return true;
    }
    // COM or LPT in any case followed by one digit from 1 to 9, such as u"lpt3"; u"COM0" and
    // u"COM10" are not device names here.
    const bool numbered = name.size() == 4 && name[3] >= u'1' && name[3] <= u'9';
    return numbered &&
           (EqualsNoCase(name.substr(0, 3), u"COM") || EqualsNoCase(name.substr(0, 3), u"LPT"));
}

bool IsRefusedCharacter(char16_t c) {
    // Control characters below 0x20 and the listed punctuation are refused.
    return c < 0x20 || std::u16string_view(u"<>:/\\|*?\"").find(c) != std::u16string_view::npos;
}

}  // namespace

std::u16string_view FileNamePart(std::u16string_view path) {
    const std::size_t separator = LastSeparator(path);
    // The whole path when it has no separator; empty when the path ends in one.
    return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

bool IsAcceptedFileName(std::u16string_view name) {
    // Only a whole-name device match is refused, so u"CON.vqd" is accepted here.
    if (IsDeviceName(name)) return false;
    if (std::any_of(name.begin(), name.end(), IsRefusedCharacter)) return false;
    // A name may not end in a space or a full stop; the empty name passes this test, and Accepts
    // refuses it separately.
    return name.empty() || (name.back() != u' ' && name.back() != u'.');
}

bool LocalPackageFiles::FolderExists(const std::u16string& folder) {
    struct stat info {};
    const std::string linuxPath = win32::ToLinuxPath(folder);
    // An empty mapped path counts as missing; a directory passes only FolderExists and a file only
    // FileExists.
    return !linuxPath.empty() && ::stat(linuxPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool LocalPackageFiles::FileExists(const std::u16string& path) {
    struct stat info {};
    const std::string linuxPath = win32::ToLinuxPath(path);
    return !linuxPath.empty() && ::stat(linuxPath.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool LocalPackageFiles::IsHeldElsewhere(const std::u16string& path) {
    return win32::GetReadShare(path) == win32::ReadShare::HeldElsewhere;
}

bool CVqdFileCheck::Accepts(std::u16string& path) {
    if (path.empty()) {
        m_prompts.Messages().ShowErrorMessage(0, IDS_UNKNOWN_ERROR);
        return false;
    }
    // The folder part keeps its trailing separator when it is looked up.
    if (!m_files.FolderExists(std::u16string(FolderPart(path)))) {
        m_prompts.Messages().ShowErrorMessage(0, IDS_UNKNOWN_ERROR);
        return false;
    }
    // The name rules run only in old style, and before the empty-name check, so an empty name
    // reaches CheckName first and passes it.
    if (m_bOldStyle && !CheckName(FileNamePart(path))) return false;
    if (FileNamePart(path).empty()) {
        m_prompts.Messages().ShowErrorMessage(0, ERR_NO_FILE_NAME);
        return false;
    }
    if (!CheckExtension(path) || !CheckInUse(path)) return false;
    // Only a save over an existing file asks; answering No refuses the path.
    return !m_bSave || !m_files.FileExists(path) || m_prompts.AskYesNo(ASK_REPLACE_FILE);
}

void PackagePrompts::ShowMessageBox(const std::u16string& text, bool warning) {
    m_messages.ShowText(text, MB_OK | (warning ? MB_ICONWARNING : MB_ICONERROR));
}

bool PackagePrompts::AskYesNo(int code) {
    // The message code goes through GetErrorMessageId to find the string id.
    const std::u16string text = fennoc::LoadAppString(GetErrorMessageId(0, code));
    return m_messages.ShowText(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool CVqdFileCheck::CheckName(std::u16string_view name) {
    if (IsAcceptedFileName(name)) return true;
    // The refused name is shown on its own line above the ERR_NO_FILE_NAME text, with a warning
    // icon.
    std::u16string text(name);
    text += u'\n';
    text += fennoc::LoadAppString(ERR_NO_FILE_NAME);
    m_prompts.ShowMessageBox(text, true);
    return false;
}

// A save names a package whatever the user typed; the path, with the
// extension a save adds, must fit the caller's buffer.
bool CVqdFileCheck::CheckExtension(std::u16string& path) {
    // The comparison is case-sensitive, so u".VQD" counts as unnamed: an open refuses it and a
    // save appends u".vqd".
    const bool named = Extension(FileNamePart(path)) == kPackageExtension;
    if (!named && !m_bSave) {
        m_prompts.Messages().ShowErrorMessage(0, ERR_UNSUPPORTED_FILE);
        return false;
    }
    const std::size_t length = path.size() + (named ? 0 : kPackageExtension.size());
    // The length counts the extension still to be added; a length equal to kFileNameBufferLength
    // is refused too.
    if (length >= kFileNameBufferLength) {
        m_prompts.Messages().ShowErrorMessage(0, ERR_NO_FILE_NAME);
        return false;
    }
    // The path changes only after every check here has passed.
    if (!named) path += kPackageExtension;
    return true;
}

// The document's own package (and, when opening, the one open before a new
// document was started) is held by this program and passes.
bool CVqdFileCheck::CheckInUse(const std::u16string& path) {
    // A file IsHeldElsewhere doesn't report always passes.
    if (!m_files.IsHeldElsewhere(path)) return true;
    if (m_bHasDocument && path == m_strDocumentPath) return true;
    // A save never passes over the previous document's path; only an open does.
    if (m_bSave) {
        m_prompts.Messages().ShowErrorMessage(0, ERR_SAVE_IN_USE);
        return false;
    }
    if (m_bHasDocument && path == m_strPreviousPath) return true;
    m_prompts.Messages().ShowErrorMessage(0, ERR_FILE_IN_USE);
    return false;
}

}  // namespace dialogs
