// Export macro of the Windows base layer (a shared library, so that its
// process-wide state, such as window handles and the registry, is one).
#pragma once

#define WIN32COMPAT_API __attribute__((visibility("default")))
