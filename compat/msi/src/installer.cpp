/*
 * Installs, repairs and removes a package's files and HKEY_LOCAL_MACHINE registry values.
 * InstallPackage loads the package, applies each transform in order, checks the ProductCode, then
 * lays command-line, folder and SourceDir properties over the package's own. Apply then records
 * files, values, the uninstall-key registration and a saved copy of the package in one ChangeSet,
 * and commits it only if every step succeeded. MaintainProduct reloads that saved copy, whose
 * properties stand in for the original command line, and either runs Apply again or removes each
 * file, value and key the copy names.
 */
#include "msi/installer.h"

#include <charconv>
#include <filesystem>

#include "machine.h"
#include "msi/errors.h"
#include "msi/package.h"
#include "targets.h"
#include "win32/folders.h"
#include "win32/registry.h"
#include "win32/text.h"

namespace msi {
namespace {

namespace fs = std::filesystem;
using detail::ChangeSet;
using detail::Properties;

// The trailing backslash lets UninstallKeyPath append the product code directly.
constexpr char16_t kUninstallRoot[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Where the package as installed is kept for the maintenance.
fs::path CachedPackagePath(const std::string& productCode) {
    // Gives <CommonAppData>/Installer/<ProductCode>.msi.
    return fs::path(win32::LocationPath(win32::Location::CommonAppData)) / "Installer" /
           (productCode + ".msi");
}

std::vector<BYTE> StringData(const std::string& text) {
    const std::u16string wide = win32::Utf8ToUtf16(text);
    const auto* bytes = reinterpret_cast<const BYTE*>(wide.c_str());
    // REG_SZ data is UTF-16 including its terminating null. For example, "ab" yields 3 WCHAR
    // units.
    return {bytes, bytes + (wide.size() + 1) * sizeof(WCHAR)};
}

std::vector<BYTE> DwordData(DWORD value) {
    // The bytes are in host byte order.
    const auto* bytes = reinterpret_cast<const BYTE*>(&value);
    return {bytes, bytes + sizeof value};
}

std::optional<DWORD> ParseDword(const std::string& text) {
    DWORD value = 0;
    // from_chars rejects a sign, leading spaces and values above the DWORD range, and the end
    // check rejects trailing text. For example, "12x" and "4294967296" both give nullopt. Empty
    // text is rejected explicitly.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::string Property(const Properties& properties, const std::string& name) {
    const auto found = properties.find(name);
    // An absent property reads as empty text.
    return found == properties.end() ? std::string() : found->second;
}

bool WriteFiles(const Package& package, ChangeSet& changes) {
    for (const PackageFile& file : package.files) {
        const auto folder = detail::ResolveDirectory(file.directory);
        // The first row with an unresolvable directory, a file name that is not plain, or a failed
        // write ends the loop with false. Apply then never commits.
        if (!folder || !detail::IsPlainName(file.name) ||
            !changes.WriteFile(*folder / file.name, file.data.data(), file.data.size(),
                               file.executable))
            return false;
    }
    return true;
}

bool WriteValues(const Package& package, const Properties& properties, ChangeSet& changes) {
    for (const PackageRegistryValue& row : package.registry) {
        // Only the local-machine root and a non-empty key are accepted.
        if (row.root != kRootLocalMachine || row.key.empty()) return false;
        // Properties are put in before the '#' check, so a property can produce a DWORD. For
        // example, "#[Count]" with Count = 5 becomes "#5" and is stored as REG_DWORD 5.
        const std::string value = detail::FormatText(row.value, properties);
        std::vector<BYTE> data;
        DWORD type = REG_SZ;
        if (!value.empty() && value.front() == '#') {
            const auto number = ParseDword(value.substr(1));
            if (!number) return false;
            type = REG_DWORD;
            data = DwordData(*number);
        } else {
            data = StringData(value);
        }
        // The key is formatted with properties, but the value name is used as written.
        if (!changes.SetValue(win32::Utf8ToUtf16(detail::FormatText(row.key, properties)),
                              win32::Utf8ToUtf16(row.name), type, data))
            return false;
    }
    return true;
}

bool Register(const Properties& properties, const fs::path& cache, ChangeSet& changes) {
    const std::u16string key = UninstallKeyPath(Property(properties, "ProductCode"));
    // A missing or unparsable ProductLanguage is registered as Language 0.
    const auto language = ParseDword(Property(properties, "ProductLanguage"));
    const std::pair<const char16_t*, std::string> texts[] = {
        {u"DisplayName", Property(properties, "ProductName")},
        {u"DisplayVersion", Property(properties, "ProductVersion")},
        {u"Publisher", Property(properties, "Manufacturer")},
        {u"InstallSource", Property(properties, "SourceDir")},
        {u"LocalPackage", cache.string()},
    };
    for (const auto& [name, text] : texts) {
        if (!changes.SetValue(key, name, REG_SZ, StringData(text))) return false;
    }
    return changes.SetValue(key, u"Language", REG_DWORD, DwordData(language.value_or(0))) &&
           changes.SetValue(key, u"WindowsInstaller", REG_DWORD, DwordData(1));
}

// Installs the package's rows, registers the product and keeps the package,
// with the properties it was installed with, for the maintenance.
UINT Apply(const Package& package, const Properties& properties) {
    const fs::path cache = CachedPackagePath(Property(properties, "ProductCode"));
    // The copy carries the merged properties in place of the package's own, so MaintainProduct
    // later sees what this install used.
    Package cached = package;
    cached.properties = properties;
    ChangeSet changes;
    if (!WriteFiles(package, changes) || !WriteValues(package, properties, changes) ||
        !Register(properties, cache, changes) ||
        !changes.PlaceFile(cache, false, [&](const std::string& temp) {
            // The package is saved through the ChangeSet's callback to the path it hands over,
            // rather than straight to the cache path.
            return SavePackage(temp, cached) == ERROR_SUCCESS;
        }))
        return ERROR_INSTALL_FAILURE;
    // Reached only when every write, value, registration and the cached copy succeeded.
    changes.Commit();
    const std::string reboot = Property(properties, "REBOOT");
    // Any REBOOT value beginning with F or f asks for a reboot.
    return !reboot.empty() && (reboot[0] == 'F' || reboot[0] == 'f') ? ERROR_SUCCESS_REBOOT_REQUIRED
                                                                     : ERROR_SUCCESS;
}

// Failures are ignored here. Each file's root is the first segment of its directory. For example,
// "ProgramFolder/App/bin" gives "ProgramFolder", which bounds the removal of empty folders.
// Without a '/', find returns npos and the whole directory is the root.
void Remove(const Package& package, const Properties& properties) {
    for (const PackageFile& file : package.files) {
        const auto folder = detail::ResolveDirectory(file.directory);
        const auto root =
            detail::ResolveDirectory(file.directory.substr(0, file.directory.find('/')));
        if (folder && root && detail::IsPlainName(file.name))
            detail::RemoveFileAndEmptyFolders(*folder / file.name, *root);
    }
    for (const PackageRegistryValue& row : package.registry) {
        detail::RemoveValueAndEmptyKeys(win32::Utf8ToUtf16(detail::FormatText(row.key, properties)),
                                        win32::Utf8ToUtf16(row.name));
    }
    const std::string code = Property(properties, "ProductCode");
    // The product's uninstall key and its cached package go last, after the rows they describe.
    detail::RemoveKeyAndEmptyParents(UninstallKeyPath(code));
    detail::RemoveFileAndEmptyFolders(CachedPackagePath(code),
                                      win32::LocationPath(win32::Location::CommonAppData));
}

}  // namespace

std::u16string UninstallKeyPath(const std::string& productCode) {
    return kUninstallRoot + win32::Utf8ToUtf16(productCode);
}

UINT InstallPackage(const InstallRequest& request) {
    Package package;
    if (LoadPackage(request.package, package) != ERROR_SUCCESS)
        return ERROR_INSTALL_PACKAGE_OPEN_FAILED;
    // The package's absolute folder resolves relative transform paths and becomes SourceDir.
    const fs::path folder = fs::absolute(request.package).parent_path();
    // Transforms apply in the order given, so a later one overrides an earlier one's rows with the
    // same key.
    for (const std::string& name : request.transforms) {
        Package transform;
        const fs::path path = fs::path(name).is_absolute() ? fs::path(name) : folder / name;
        if (LoadPackage(path.string(), transform) != ERROR_SUCCESS)
            return ERROR_INSTALL_TRANSFORM_FAILURE;
        ApplyTransform(package, transform);
    }
    // Checked after the transforms, so a transform can supply or change the ProductCode.
    if (!detail::IsProductCode(Property(package.properties, "ProductCode")))
        return ERROR_INSTALL_PACKAGE_INVALID;
    Properties properties = package.properties;
    for (const auto& [name, value] : request.properties) properties[name] = value;
    detail::AddFolderProperties(properties);
    // Set last, so a SourceDir given on the command line does not hold.
    properties["SourceDir"] = folder.string() + "/";
    return Apply(package, properties);
}

UINT MaintainProduct(const std::string& productCode, Maintenance choice) {
    Package package;
    // The cached copy must exist and carry the same ProductCode. Otherwise the product counts as
    // not installed.
    if (!detail::IsProductCode(productCode) ||
        LoadPackage(CachedPackagePath(productCode).string(), package) != ERROR_SUCCESS ||
        Property(package.properties, "ProductCode") != productCode)
        return ERROR_UNKNOWN_PRODUCT;
    // Cancel is answered only for an installed product. An unknown product reports
    // ERROR_UNKNOWN_PRODUCT first.
    if (choice == Maintenance::Cancel) return ERROR_INSTALL_USEREXIT;
    // The properties it was installed with, the source among them; the
    // folders are those of this machine now.
    Properties properties = package.properties;
    detail::AddFolderProperties(properties);
    if (choice == Maintenance::Remove) {
        // Removal reports success whether or not each item could be removed.
        Remove(package, properties);
        return ERROR_SUCCESS;
    }
    return Apply(package, properties);
}

}  // namespace msi
