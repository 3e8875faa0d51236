// A module under the build information library's name that lacks both of
// its entry points.
extern "C" __attribute__((visibility("default"))) int NotAVersionFunction() {
    return 0;
}
