// What a managed library provides to the runtime host: one entry point with
// C linkage, called once when the runtime starts with the library as the
// application-domain manager's assembly. It answers S_OK after registering
// its classes with CoRegisterClassObject, COR_E_TYPELOAD when managerType is
// not its manager type (registering nothing), or another failure code.
#pragma once

#include "clrhost/runtimehost.h"

using TolvaneAppDomainStartProc = HRESULT (*)(const WCHAR* managerType);
inline constexpr char kAppDomainStartEntry[] = "TolvaneAppDomainStart";
