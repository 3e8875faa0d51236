// The main frame's edit modes: the page run, the mail navigation, and the
// three envelope modes, each naming the region it edits (the front panel,
// the back panel, the whole sheet).
#pragma once

enum EDITMODE : int {
    EDITMODE_PAGE = 0,
    EDITMODE_MAIL_NAVIGATION = 1,
    EDITMODE_FRONT = 2,
    EDITMODE_BACK = 3,
    EDITMODE_WHOLE_SHEET = 4,
};
