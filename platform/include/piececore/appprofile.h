// The application ini file: twelve settings that outlive a package, kept in
// the common application-data folder and read or written one key at a time.
#pragma once

#include "piececore/export.h"
#include "win32/base.h"

enum APPPROFILE : int {
    APPPROFILE_LENGTHUNIT = 0,
    APPPROFILE_ENVELOP_TRAY = 1,
    APPPROFILE_ENCLOSURE_TRAY = 2,
    APPPROFILE_ENCLOSURE_MEDIA = 3,
    APPPROFILE_PRINTERNAME = 4,
    APPPROFILE_DRIVERNAME = 5,
    APPPROFILE_MAX_ENCLOSURE_NUM = 6,
    APPPROFILE_PAPER_FINISH = 7,
    APPPROFILE_MAIL_KIND = 8,
    APPPROFILE_FORM_DATA = 9,
    APPPROFILE_MAIL_DIVIDE = 10,
    APPPROFILE_SPECIFY_KEYWORD = 11,
};

extern "C" {
// A malloc'ed copy of the value (the caller frees it), or null.
PIECECORE_API WCHAR* Get_AppProfileString(APPPROFILE id);
PIECECORE_API bool Set_AppProfileString(APPPROFILE id, WCHAR* value);
}
