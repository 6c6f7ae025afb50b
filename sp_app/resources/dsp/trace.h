// The console lines of the DSP client.
#pragma once

#include <cstdarg>

#include "sp_app/resources/dsp/dsp_channel.h"

namespace sp {

// Console lines that appear only while TRACE_MSP_MSG is on.
[[gnu::format(printf, 1, 2)]] void trace_dsp(const char* format, ...);
[[gnu::format(printf, 1, 0)]] void vtrace_dsp(const char* format, va_list values);

inline const char* verdict(bool succeeded) { return succeeded ? "OK" : "ERROR"; }

// Traces how each step of an operation on a channel went, and passes that on. A step's name comes with
// the blanks that line up its verdict.
struct StepTrace {
  DspChannel channel;
  const char* operation;

  bool operator()(const char* step, bool succeeded) const {
    trace_dsp(" [API_LIB](%02d) %s(): %s%s!\n", channel.value, operation, step, verdict(succeeded));
    return succeeded;
  }
  bool on_failure(const char* step, bool succeeded) const { return succeeded || (*this)(step, false); }
};

}  // namespace sp
