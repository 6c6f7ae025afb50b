// A scenario is a short process, and under the address sanitizer most of its time goes into touching fresh
// pages. A small quarantine and short allocation stacks keep those few. ASAN_OPTIONS overrides them.
extern "C" [[gnu::weak]] const char* __asan_default_options() {
  return "quarantine_size_mb=2:malloc_context_size=2";
}
