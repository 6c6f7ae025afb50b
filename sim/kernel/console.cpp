/*
 * Gathers what each thread prints and traces it line by line, and puts the error codes of the
 * platform into words. rtl_printf() formats the whole text first and then adds it byte by byte to
 * the running thread's own buffer, which a newline flushes, so the unfinished lines of different
 * threads do not mix.
 */
#include <algorithm>
#include <cstdio>

#include "sim/kernel/probe.h"
#include "sim/kernel/thread.h"
#include "sim/kernel/trace.h"

namespace {

// The modules print some signs in EUC-KR, and may pass on any byte from outside. The trace stays plain text.
std::string as_plain_text(unsigned char byte) {
  const bool printable = (byte >= ' ' && byte <= '~') || byte == '\t';
  // The byte 0xB0, for example, becomes the four characters \xB0.
  return printable ? std::string(1, static_cast<char>(byte)) : sim::format("\\x%02X", byte);
}

}  // namespace

void sim::kernel::flush_console(RtThread& thread) {
  std::string& text = thread.console_text;
  if (text.empty()) return;
  // For a text of blanks alone the search gives npos, and npos + 1 is 0, so everything is erased
  // and nothing is traced.
  text.erase(text.find_last_not_of(' ') + 1);
  if (!text.empty()) trace("console %s", text.c_str());
  text.clear();
}

void rtl_printf(const char* format, ...) {
  const sim::CabinetWork work;
  va_list values;
  va_start(values, format);
  const std::string text = sim::vformat(format, values);
  va_end(values);

  RtThread& thread = sim::kernel::current();
  for (const char c : text) {
    if (c == '\n') {
      sim::kernel::flush_console(thread);
    } else if (c != '\r') {
      thread.console_text += as_plain_text(c);
    }
  }
}

void rtl_perror(const char* prefix) { rtl_printf("%s: %s\n", prefix, rtl_strerror(rtl_errno())); }

size_t rtl_vformat(std::span<char> buffer, const char* format, va_list values) {
  if (buffer.empty()) return 0;
  // vsnprintf() returns the length of the full text, even if it was cut. A text of 20 characters
  // in a buffer of 8 therefore counts as 7, without the closing null.
  return std::min<size_t>(std::vsnprintf(buffer.data(), buffer.size(), format, values), buffer.size() - 1);
}

RtError rtl_errno() { return sim::kernel::current().error; }

const char* rtl_strerror(RtError error) {
  switch (error) {
    case RtError::none: return "No error";
    case RtError::bad_descriptor: return "Bad descriptor";
    case RtError::no_data: return "No data";
    case RtError::busy: return "Busy";
    case RtError::invalid: return "Invalid argument";
    case RtError::io: return "Input/output error";
    case RtError::exists: return "Name exists";
    case RtError::not_found: return "No such name";
    case RtError::try_again: return "Try again";
    case RtError::no_memory: return "Out of memory";
    case RtError::no_space: return "No space left";
  }
  return "Unknown error";
}
