/*
 * Extracts embedded payloads to files and starts programs, recording each extracted path by
 * resource id. ExtractResource must succeed for an id before RunExtracted can use it, and for
 * kApplicationPayload before RunMsiexec; without that, both return kPayloadMissing. Every run
 * reports a failed launch as kCannotStart and otherwise passes the process's status through
 * msi::ExitCodeOf.
 */
#include "setup/resource_mgr.h"

#include <filesystem>

#include "msi/exitstatus.h"
#include "setup/results.h"

namespace setup {

int CResourceMgr::ExtractResource(WORD id, const std::string& path) {
    if (!m_payloads) return kPayloadMissing;
    // Mode 0700 lets only the owner read, write and execute the file. Only a successful extraction
    // is recorded, and extracting the same id again replaces its earlier path.
    switch (m_payloads->ExtractTo(id, path, 0700)) {
        case payload::Extracted::Ok:
            m_paths[id] = path;
            return 0;
        case payload::Extracted::Missing:
            return kPayloadMissing;
        case payload::Extracted::Damaged:
            return kPayloadDamaged;
        case payload::Extracted::WriteFailed:
            break;
    }
    return kPayloadUnwritable;
}

std::optional<std::string> CResourceMgr::PathOf(WORD id) const {
    const auto found = m_paths.find(id);
    if (found == m_paths.end()) return std::nullopt;
    return found->second;
}

int CResourceMgr::Run(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder) {
    const auto status = m_launcher.Run(program, args, folder);
    if (!status) return kCannotStart;
    return static_cast<int>(msi::ExitCodeOf(*status));
}

int CResourceMgr::RunExtracted(WORD id, const std::vector<std::string>& args) {
    const auto path = PathOf(id);
    if (!path) return kPayloadMissing;
    return Run(*path, args, std::filesystem::path(*path).parent_path().string());
}

int CResourceMgr::RunMsiexec(const std::vector<std::string>& args) {
    const auto path = PathOf(kApplicationPayload);
    if (!path) return kPayloadMissing;
    const std::filesystem::path package(*path);
    // For a package at /tmp/x/app.msi the arguments begin with /i app.msi, and msiexec runs in
    // /tmp/x so the bare file name resolves there.
    std::vector<std::string> all = {"/i", package.filename().string()};
    all.insert(all.end(), args.begin(), args.end());
    return RunMsiexecIn(package.parent_path().string(), all);
}

int CResourceMgr::RunMsiexecIn(const std::string& folder, const std::vector<std::string>& args) {
    return Run(m_msiexec, args, folder);
}

}  // namespace setup
