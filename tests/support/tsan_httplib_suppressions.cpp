// The server library comes prebuilt, without the thread sanitizer's instrumentation, so its own
// worker threads look racy to it; races inside it are not ours to report.
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }
