// Sanitizer settings built into every test program. gtest_discover_tests (CMake 3.25) hands
// a test only the first entry of an ENVIRONMENT list, so the options cannot come from CTest;
// the sanitizer runtimes read these defaults unless the environment overrides them.
extern "C" {
const char* __asan_default_options() { return "detect_leaks=1:strict_string_checks=1"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// Allocations that system libraries keep for the life of the process.
const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libQt6\n"
           "leak:libglib\n"
           "leak:libdbus\n";
}
}
