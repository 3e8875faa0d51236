/*
 * Keeps the Win32 last-error code for each thread and translates errno values into Win32 error
 * codes.
 */
#include <cerrno>

#include "win32/base.h"

namespace {
// thread_local, so each thread sees only the errors it set itself, and a new thread starts at
// ERROR_SUCCESS.
thread_local DWORD t_last_error = ERROR_SUCCESS;
}

extern "C" {
DWORD GetLastError() {
    return t_last_error;
}
void SetLastError(DWORD error) {
    t_last_error = error;
}
}

// Several errno values share one code (EACCES, EPERM and EROFS all become access denied). Any
// value not listed gives ERROR_INVALID_FUNCTION.
DWORD Win32ErrorFromErrno(int err) {
    switch (err) {
        case 0:
            return ERROR_SUCCESS;
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case ENAMETOOLONG:
            return ERROR_INVALID_NAME;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case EAGAIN:
            return ERROR_LOCK_VIOLATION;
        case ETIMEDOUT:
            return ERROR_TIMEOUT;
        case ECANCELED:
            return ERROR_CANCELLED;
        default:
            return ERROR_INVALID_FUNCTION;
    }
}
