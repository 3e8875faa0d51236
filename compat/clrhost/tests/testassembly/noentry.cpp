// A library that is not a managed assembly: it lacks the start entry point.
extern "C" __attribute__((visibility("default"))) int TestPkgNoEntry() {
    return 0;
}
