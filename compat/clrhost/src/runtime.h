// The process-wide runtime: its application-domain manager and whether it
// has started.
#pragma once

#include <mutex>
#include <string>

#include "clrhost/runtimehost.h"

namespace clrhost {

// The version this host reports for every "v4." request.
inline constexpr WCHAR kRuntimeVersion[] = u"v4.0.30319";

class Runtime {
public:
    static Runtime& Instance();

    HRESULT SetAppDomainManager(std::u16string_view assembly, std::u16string_view type);
    HRESULT Start();
    bool IsStarted() const;

private:
    HRESULT LoadManagerAssembly();

    mutable std::mutex m_mutex;  // guards every member below
    std::u16string m_managerAssembly;
    std::u16string m_managerType;
    HMODULE m_module = nullptr;  // kept for the life of the process once started
    bool m_started = false;
};

}  // namespace clrhost
