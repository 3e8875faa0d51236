// The payloads carried in the setup program and the start of what they hold.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "payload/archive.h"
#include "setup/launcher.h"
#include "win32/base.h"

namespace setup {

// Payload ids.
inline constexpr WORD kRuntimePayload = 129;
inline constexpr WORD kPdfDriverPayload = 130;
inline constexpr WORD kApplicationPayload = 132;

class CResourceMgr {
public:
    // payloads: the setup program's archive, or nothing when it carries none.
    CResourceMgr(const std::optional<payload::Archive>& payloads, Launcher& launcher,
                 std::string msiexec)
        : m_payloads(payloads), m_launcher(launcher), m_msiexec(std::move(msiexec)) {}

    // Writes the payload to a new file at path (mode 0700) and records
    // id -> path. 0 or kPayloadMissing, kPayloadDamaged, kPayloadUnwritable;
    // a failure records nothing.
    int ExtractResource(WORD id, const std::string& path);
    // Starts the recorded file of the payload in its folder and waits: the
    // installer's exit code, kPayloadMissing when nothing is recorded, or
    // kCannotStart.
    int RunExtracted(WORD id, const std::vector<std::string>& args);
    // msiexec /i <file of payload 132> args..., in that file's folder.
    int RunMsiexec(const std::vector<std::string>& args);
    // msiexec args..., in the folder.
    int RunMsiexecIn(const std::string& folder, const std::vector<std::string>& args);

    std::optional<std::string> PathOf(WORD id) const;
    void Record(WORD id, const std::string& path) { m_paths[id] = path; }

private:
    int Run(const std::string& program, const std::vector<std::string>& args,
            const std::string& folder);

    const std::optional<payload::Archive>& m_payloads;
    Launcher& m_launcher;
    std::string m_msiexec;
    std::map<WORD, std::string> m_paths;
};

}  // namespace setup
