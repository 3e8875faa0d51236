// The package library's COM registration, which the runtime start reads: in
// HKEY_LOCAL_MACHINE, the runtime version and the assembly's display name
// ("SimpleName, Version=..., Culture=..., PublicKeyToken=...").
#pragma once

#include "win32/base.h"

namespace pkghost {

inline constexpr WCHAR kPackageClassKey[] =
    u"SOFTWARE\\Classes\\CLSID\\{22FE5761-1131-49B3-B1E5-39A0001C4197}\\InprocServer32\\1.0.0.0";
inline constexpr WCHAR kRuntimeVersionValue[] = u"RuntimeVersion";
inline constexpr WCHAR kAssemblyValue[] = u"Assembly";

}  // namespace pkghost
