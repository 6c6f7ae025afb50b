#include "sp_app/resources/dsp/trace.h"

#include <array>

#include "platform/rtos.h"
#include "sp_app/core/trace_switches.h"

namespace sp {

void vtrace_dsp(const char* format, va_list values) {
  if (!TRACE_MSP_MSG) return;
  std::array<char, 192> line;
  rtl_vformat(line, format, values);
  rtl_printf("%s", line.data());
}

void trace_dsp(const char* format, ...) {
  va_list values;
  va_start(values, format);
  vtrace_dsp(format, values);
  va_end(values);
}

}  // namespace sp
