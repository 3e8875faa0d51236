// File access with results as HRESULTs (system errors as HRESULT_FROM_WIN32
// of the matching code).
#pragma once

#include <cstdint>
#include <string>

#include "com/guid.h"

namespace vqd {

HRESULT FromErrno(int err);
// The Linux path of a path argument; E_POINTER for null, E_INVALIDARG for an
// empty one.
HRESULT PathArgument(const WCHAR* path, std::string& linuxPath);
// The file a path names once its symbolic links are followed (a chain of
// links, each relative one taken from its own folder); the path itself when
// it is no link. A save goes there, so that the link stays and its target
// is replaced in the target's own folder.
std::string FollowLinks(const std::string& path);
// win32::OpenRegularFile with its failure as an HRESULT (E_ACCESSDENIED for
// anything but a regular file). Sets no error description.
HRESULT OpenRegularFile(const std::string& path, int flags, int& fd, int mode = 0666);

}  // namespace vqd
