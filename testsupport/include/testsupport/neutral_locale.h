// The language and formats a test program runs in: the C locale in UTF-8,
// whatever the user of the machine has chosen, so that no test meets
// another date format, the Japanese default faces or the toolkit's
// translated texts because of the machine it runs on. A test of a user's
// locale sets the variables itself.
#pragma once

namespace testsupport {

// Before anything reads the locale (the toolkit's start); false when the
// environment cannot be set.
bool UseNeutralLocale();

}  // namespace testsupport
