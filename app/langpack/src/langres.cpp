/*
 * Loads a language library and hands its strings, XRC dialogs and menus, PNG bitmaps and about
 * text to the application's windows. Strings come through the library's exported string entry
 * point, the rest through the module resource calls, and the XRC is registered with the toolkit's
 * global resource object through an in-memory file. A process-wide current pointer lets the free
 * functions reach one library, and LoadDialog and LoadMenu read whatever XRC the global resource
 * object holds.
 */
#include "langres/langres.h"

#include <wx/dialog.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/xrc/xh_ribbon.h>
#include <wx/xrc/xmlres.h>

#include <array>
#include <atomic>
#include <cstring>

#include "win32/module.h"
#include "win32/resource.h"
#include "win32/text.h"
#include "win32/version.h"

namespace langres {

namespace {

// Does not own the library; the library's destructor resets it when it points there.
LangResources* g_current = nullptr;

WORD ReadLanguage(HMODULE module) {
    std::array<WCHAR, 4096> path{};
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer size means the path was truncated, so the language is reported
    // as 0.
    if (length == 0 || length >= path.size()) return 0;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.data(), &handle);
    if (size == 0) return 0;
    std::string block(size, '\0');
    if (!GetFileVersionInfoW(path.data(), handle, size, block.data())) return 0;
    LPVOID value = nullptr;
    UINT valueLength = 0;
    if (!VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &valueLength) ||
        valueLength < sizeof(DWORD))
        return 0;
    DWORD translation = 0;
    std::memcpy(&translation, value, sizeof translation);
    // Translation holds language and code page word pairs; the low word of the first pair is the
    // language, such as 1041 for Japanese.
    return static_cast<WORD>(translation & 0xFFFF);
}

// The toolkit's handlers the library's resources need, added once.
void EnsureMemoryFileSystem() {
    // The function-local static runs the lambda once; these handlers must be in place before a
    // memory file is added, an XRC is parsed or a PNG is decoded.
    static const bool added = [] {
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
        wxImage::AddHandler(new wxPNGHandler);
        wxXmlResource::Get()->InitAllHandlers();
        wxXmlResource::Get()->AddHandler(new wxRibbonXmlHandler);
        return true;
    }();
    (void)added;
}

}  // namespace

LangResources::~LangResources() {
    if (!m_xrcName.empty()) {
        wxXmlResource::Get()->Unload(m_xrcName);
        // AfterFirst strips the "memory:" prefix to get the name the file was added under.
        wxMemoryFSHandler::RemoveFile(m_xrcName.AfterFirst(':'));
    }
    if (g_current == this) g_current = nullptr;
    if (m_module != nullptr) FreeLibrary(m_module);
}

bool LangResources::Load(std::u16string_view name) {
    const std::u16string terminated(name);
    // The new module is loaded before the old one is freed, so a failed load keeps the previous
    // library and language.
    HMODULE module = LoadLibraryW(terminated.c_str());
    if (module == nullptr) return false;
    if (m_module != nullptr) FreeLibrary(m_module);
    m_module = module;
    m_language = ReadLanguage(module);
    return true;
}

std::u16string LangResources::LoadString(UINT id) const {
    // The entry point is looked up on every call; no module, no export or an unknown id each give
    // an empty string.
    const auto entry = m_module == nullptr
                           ? nullptr
                           : reinterpret_cast<TolvaneStringResourceFn>(
                                 GetProcAddress(m_module, TOLVANE_STRING_RESOURCE_ENTRY));
    const WCHAR* text = entry == nullptr ? nullptr : entry(id);
    return text == nullptr ? std::u16string() : std::u16string(text);
}

std::string_view LangResources::Resource(LPCWSTR type, UINT id) const {
    HRSRC resource = FindResourceW(m_module, MAKEINTRESOURCEW(id), type);
    if (resource == nullptr) return {};
    const void* data = LockResource(LoadResource(m_module, resource));
    // The view points into the loaded module's memory and lasts as long as the module stays
    // loaded.
    return data == nullptr ? std::string_view()
                           : std::string_view(static_cast<const char*>(data),
                                              SizeofResource(m_module, resource));
}

bool LangResources::LoadXrc() {
    const std::string_view xrc = Resource(u"XRC", 1);
    if (xrc.empty()) return false;
    EnsureMemoryFileSystem();
    // Each library object gets a memory file of its own.
    static std::atomic<unsigned> serial{0};
    // The counter gives names such as langpack-1.xrc and langpack-2.xrc, so a reload never
    // collides with a file still registered.
    const wxString file = wxString::Format("langpack-%u.xrc", ++serial);
    wxMemoryFSHandler::AddFile(file, xrc.data(), xrc.size());
    const wxString name = "memory:" + file;
    if (!wxXmlResource::Get()->Load(name)) {
        wxMemoryFSHandler::RemoveFile(file);
        return false;
    }
    // The previous XRC is dropped only after the new one parses, so a failed reload leaves the old
    // dialogs in place.
    if (!m_xrcName.empty()) {
        wxXmlResource::Get()->Unload(m_xrcName);
        wxMemoryFSHandler::RemoveFile(m_xrcName.AfterFirst(':'));
    }
    m_xrcName = name;
    return true;
}

wxBitmap LangResources::LoadBitmap(UINT id) const {
    const std::string_view png = Resource(RT_BITMAP, id);
    if (png.empty()) return {};
    EnsureMemoryFileSystem();
    wxMemoryInputStream stream(png.data(), png.size());
    wxImage image(stream, wxBITMAP_TYPE_PNG);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

std::string LangResources::AboutText() const {
    return std::string(Resource(u"RT_RCDATA", 192));
}

void SetCurrent(LangResources* resources) {
    g_current = resources;
}
LangResources* Current() {
    return g_current;
}

std::u16string String(UINT id) {
    return g_current == nullptr ? std::u16string() : g_current->LoadString(id);
}

wxString WxString(UINT id) {
    return ToWx(String(id));
}

wxString FileFilter(std::span<const UINT> ids) {
    wxString filter;
    for (const UINT id : ids) {
        // With "\nText files\n*.txt" the split gives an empty field 0, then the description and
        // the patterns; two such ids yield "Text files|*.txt|Images|*.png", and a missing field
        // still adds its separator.
        const wxArrayString fields = wxSplit(WxString(id), '\n', '\0');
        for (std::size_t field = 1; field <= 2; ++field) {
            if (!filter.empty()) filter += '|';
            if (field < fields.size()) filter += fields[field];
        }
    }
    return filter;
}

wxString ToWx(std::u16string_view text) {
    return wxString::FromUTF8(win32::Utf16ToUtf8(text));
}

std::u16string FromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return win32::Utf8ToUtf16(std::string_view(utf8.data(), utf8.length()));
}

wxString ResourceName(UINT id) {
    return wxString::Format("%u", id);
}

bool LoadDialog(wxDialog& dialog, wxWindow* parent, UINT templateId) {
    return wxXmlResource::Get()->LoadDialog(&dialog, parent, ResourceName(templateId));
}

wxMenu* LoadMenu(UINT id) {
    return wxXmlResource::Get()->LoadMenu(ResourceName(id));
}

}  // namespace langres
