/*
 * Stamps each formatted message with the virtual time and hands it to the listeners in the order
 * they registered. Both trace() and complain() end in emit(), which a complaint enters with a
 * prefix. Topics enter themselves in a name table as they are constructed, and set() switches them
 * through it.
 */
#include "sim/kernel/trace.h"

#include <cstdio>
#include <map>
#include <vector>

#include "sim/kernel/clock.h"

namespace sim {
namespace {

std::vector<std::function<void(const TraceLine&)>> listeners;

// A local static, because topics at namespace scope in other source files may be constructed
// before a global map here would be.
std::map<std::string, Topic*>& topics() {
  static std::map<std::string, Topic*> all;
  return all;
}

void emit(std::string text) {
  const TraceLine line{now(), std::move(text)};
  // A listener must not call on_trace(), as growing the vector would invalidate this loop.
  for (const auto& listener : listeners) listener(line);
}

}  // namespace

std::string TraceLine::with_time() const {
  // Cuts rather than rounds: 1234.9 ms prints as 1.234.
  const long long ms = time / milliseconds(1);
  return format("%lld.%03lld %s", ms / 1000, ms % 1000, text.c_str());
}

void trace(const char* format, ...) {
  va_list values;
  va_start(values, format);
  emit(vformat(format, values));
  va_end(values);
}

void complain(const char* format, ...) {
  va_list values;
  va_start(values, format);
  emit("complaint " + vformat(format, values));
  va_end(values);
}

void on_trace(std::function<void(const TraceLine&)> listener) { listeners.push_back(std::move(listener)); }

// The table keeps a bare pointer that nothing removes, so a topic must outlive later calls of
// set().
Topic::Topic(const char* name) { topics()[name] = this; }

bool Topic::set(const std::string& name, bool on) {
  const auto found = topics().find(name);
  if (found == topics().end()) return false;
  found->second->on_ = on;
  return true;
}

std::string Topic::names() {
  std::string all;
  for (const auto& topic : topics()) all += (all.empty() ? "" : "|") + topic.first;
  return all;
}

std::string format(const char* format, ...) {
  va_list values;
  va_start(values, format);
  std::string text = vformat(format, values);
  va_end(values);
  return text;
}

std::string vformat(const char* format, va_list values) {
  // The first vsnprintf uses up `values`, so a second pass needs its own copy.
  va_list again;
  va_copy(again, values);
  char buffer[256];
  const size_t length = std::vsnprintf(buffer, sizeof buffer, format, values);
  std::string text(buffer, std::min(length, sizeof buffer - 1));
  // For 300 characters the first pass keeps 255; the text then grows to 300 and is printed again
  // in full.
  if (length >= sizeof buffer) {
    text.resize(length);
    std::vsnprintf(text.data(), length + 1, format, again);
  }
  va_end(again);
  return text;
}

std::string hex(std::span<const uint8_t> bytes) {
  constexpr const char* digits = "0123456789ABCDEF";
  std::string text;
  for (const uint8_t byte : bytes) text += {' ', digits[byte >> 4], digits[byte & 0x0F]};
  return text;
}

}  // namespace sim
