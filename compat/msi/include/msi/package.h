// A package's rows in memory, read from and written to its database; a
// transform is a database of the same tables whose rows replace the rows of
// the same key or add to them. Text is UTF-8.
//
// A file's Directory is a root folder name ("ProgramFolder", "CommonAppData")
// optionally followed by sub-folder names, each after a '/'. A registry
// row's Value is formatted text ("[Name]" puts a property in) or, with a
// leading '#', a DWORD.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "msi/export.h"
#include "win32/base.h"

namespace msi {

struct PackageFile {
    std::string file;  // row key
    std::string directory;
    std::string name;
    bool executable = false;
    std::vector<std::uint8_t> data;
};

// Root 2 is HKEY_LOCAL_MACHINE, the only root served.
constexpr int kRootLocalMachine = 2;

struct PackageRegistryValue {
    std::string registry;  // row key
    int root = kRootLocalMachine;
    std::string key;
    std::string name;
    std::string value;
};

struct Package {
    std::map<std::string, std::string> properties;
    std::vector<PackageFile> files;
    std::vector<PackageRegistryValue> registry;
};

// ERROR_SUCCESS, or ERROR_OPEN_FAILED when the file is missing or not a
// package (every table must be there).
MSICOMPAT_API UINT LoadPackage(const std::string& path, Package& package);
// Writes a new database, replacing the file. ERROR_SUCCESS or ERROR_OPEN_FAILED.
MSICOMPAT_API UINT SavePackage(const std::string& path, const Package& package);
MSICOMPAT_API void ApplyTransform(Package& package, const Package& transform);

}  // namespace msi
