#pragma once

#include <cstdarg>

namespace sp {

// Console lines that appear only while TRACE_MSP_MSG is on.
[[gnu::format(printf, 1, 2)]] void trace_dsp(const char* format, ...);
[[gnu::format(printf, 1, 0)]] void vtrace_dsp(const char* format, va_list values);

inline const char* verdict(bool succeeded) { return succeeded ? "OK" : "ERROR"; }

}  // namespace sp
