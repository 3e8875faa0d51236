// make-app-package <folder> <version> <file>... [--ja <file>...]
// Writes the application package app.msi and its language transforms
// lang-ja.mst, lang-fr.mst and lang-es.mst into the folder. The files after
// the version go to the program folder; those after --ja come with the
// Japanese transform.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "msi/errors.h"
#include "msi/package.h"
#include "pkghost/registration.h"
#include "register/packagelib.h"
#include "win32/text.h"

namespace {

namespace fs = std::filesystem;

constexpr char kProductCode[] = "{3F6A1C2E-8B4D-4E7A-9C15-6D2B7E0F4A83}";
constexpr char kInstallKey[] = "Software\\ORVEX VANTIRO CORPORATION\\Orvex Tolvane\\Install";

// Adds the file under its base name, destined for ProgramFolder, and marks it executable when the
// owner may execute it. The size comes from stat, and the read must fill it and then meet end of
// file, so a file that changed size between stat and read fails.
bool AddFile(const std::string& path, std::vector<msi::PackageFile>& files) {
    std::ifstream in(path, std::ios::binary);
    struct stat st {};
    if (!in || ::stat(path.c_str(), &st) != 0) return false;
    const std::string name = fs::path(path).filename().string();
    std::vector<std::uint8_t> data(static_cast<std::size_t>(st.st_size));
    // Read whole: the file is one of this build's own outputs.
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        return false;
    }
    files.push_back({name, "ProgramFolder", name, (st.st_mode & S_IXUSR) != 0, std::move(data)});
    return true;
}

// Builds a value under the install key in the local-machine root, where the registry row and the
// value share the name.
msi::PackageRegistryValue InstallValue(const char* name, const char* value) {
    return {name, msi::kRootLocalMachine, kInstallKey, name, value};
}

msi::Package BasePackage(const std::string& version) {
    msi::Package package;
    package.properties = {{"ProductCode", kProductCode},
                          {"ProductName", "Orvex Tolvane"},
                          {"ProductVersion", version},
                          {"Manufacturer", "ORVEX VANTIRO CORPORATION"},
                          {"ProductLanguage", "1033"}};
    package.registry = {
        InstallValue("OrvexAppDataDir", "[CommonAppData]Orvex/"),
        InstallValue("IniDir", "[CommonAppData]Orvex/Brisander Tool/"),
        InstallValue("MsiSourceDir", "[CommonAppData]Orvex/Brisander Tool/[ProductCode]/"),
        InstallValue("Language", "#1033"),
    };
    // The package library's class registration, which the package host reads.
    const tolvane::PackageLibraryRegistration registration;
    // The class key and value names come as UTF-16 constants and are converted to the package's
    // UTF-8 strings.
    const std::string classKey = win32::Utf16ToUtf8(pkghost::kPackageClassKey);
    package.registry.push_back({"RuntimeVersion", msi::kRootLocalMachine, classKey,
                                win32::Utf16ToUtf8(pkghost::kRuntimeVersionValue),
                                win32::Utf16ToUtf8(registration.runtimeVersion)});
    package.registry.push_back({"Assembly", msi::kRootLocalMachine, classKey,
                                win32::Utf16ToUtf8(pkghost::kAssemblyValue),
                                win32::Utf16ToUtf8(registration.assembly)});
    return package;
}

// A transform only changes the product language and the Language value. For example, 1041 gives
// ProductLanguage 1041 and Language "#1041", in the same form as the base package's "#1033".
msi::Package LanguageTransform(const char* lcid) {
    msi::Package transform;
    transform.properties = {{"ProductLanguage", lcid}};
    transform.registry = {InstallValue("Language", (std::string("#") + lcid).c_str())};
    return transform;
}

}  // namespace

int main(int argc, char** argv) {
    // Folder and version are required, but files are optional, so two arguments give a package
    // with no files.
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: make-app-package <folder> <version> <file>... [--ja <file>...]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    msi::Package package = BasePackage(argv[2]);
    msi::Package japanese = LanguageTransform("1041");
    // Files go to the main package until --ja, then to the Japanese transform; a second --ja
    // changes nothing.
    auto* files = &package.files;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--ja") {
            files = &japanese.files;
        } else if (!AddFile(argv[i], *files)) {
            std::fprintf(stderr, "make-app-package: cannot read %s\n", argv[i]);
            return 1;
        }
    }
    // Each output holds its own copy of its package; the French and Spanish transforms carry no
    // files.
    const std::pair<const char*, msi::Package> outputs[] = {
        {"app.msi", package},
        {"lang-ja.mst", japanese},
        {"lang-fr.mst", LanguageTransform("1036")},
        {"lang-es.mst", LanguageTransform("1034")},
    };
    for (const auto& [name, content] : outputs) {
        // The first output that cannot be saved ends the run with status 1, leaving earlier
        // outputs written.
        if (msi::SavePackage((folder / name).string(), content) != ERROR_SUCCESS) {
            std::fprintf(stderr, "make-app-package: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
