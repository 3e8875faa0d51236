// Where a package's rows go: folders from the Directory column, property
// references in formatted text, the checks on names read from a package.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace msi::detail {

using Properties = std::map<std::string, std::string>;

// The folder of a Directory value; empty for an unknown root or a bad
// sub-folder name ("", ".", "..", one holding a '\' or a control character).
std::optional<std::filesystem::path> ResolveDirectory(const std::string& directory);
// A single file or folder name as a package may give it.
bool IsPlainName(const std::string& name);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in hexadecimal digits.
bool IsProductCode(const std::string& code);
// Sets the root folders' properties (their paths with a trailing '/').
void AddFolderProperties(Properties& properties);
// "[Name]" becomes the property's value (empty when unset); "[[" and "]]"
// stay as they are. Text longer than 64 KiB is cut there.
std::string FormatText(const std::string& text, const Properties& properties);

}  // namespace msi::detail
