#include "testsupport/neutral_locale.h"

#include <cstdlib>

namespace testsupport {

bool UseNeutralLocale() {
    // LC_ALL comes before every other variable; LANGUAGE would still choose
    // the translations.
    return ::setenv("LC_ALL", "C.UTF-8", 1) == 0 && ::unsetenv("LANGUAGE") == 0;
}

}  // namespace testsupport
