// tolvane-register register | unregister
// Writes or removes the package library's registration.
#include <cstdio>
#include <cstring>

#include "register/packagelib.h"

int main(int argc, char** argv) {
    // Exactly one argument is accepted, either register or unregister. Anything else prints usage
    // and returns 2, which is kept apart from 1 for a registry failure.
    if (argc != 2 ||
        (std::strcmp(argv[1], "register") != 0 && std::strcmp(argv[1], "unregister") != 0)) {
        std::fprintf(stderr, "usage: tolvane-register register|unregister\n");
        return 2;
    }
    const bool add = std::strcmp(argv[1], "register") == 0;
    const LONG status =
        add ? tolvane::RegisterPackageLibrary() : tolvane::UnregisterPackageLibrary();
    // A system error code, where zero is success.
    if (status != 0) {
        std::fprintf(stderr, "tolvane-register: %s failed (system error %ld)\n", argv[1],
                     static_cast<long>(status));
        return 1;
    }
    return 0;
}
