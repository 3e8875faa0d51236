// The Fennoc program.
#include "app/fennocapp.h"

wxIMPLEMENT_APP(CFennocApp);
