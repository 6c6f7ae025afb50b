#include "os/log.h"

#include <bit>
#include <string_view>

#include "os/task_fifo.h"
#include "platform/io.h"
#include "platform/rtos.h"

namespace os {
namespace {

constexpr unsigned second_route_shift = 9;
enum Switch : uint32_t {
  route_1 = 1U << 18,
  route_2 = 1U << 19,
  route_4 = 1U << 20,
  route_8 = 1U << 21,
  console_only = 1U << 22,
  with_header = 1U << 24,
};

constexpr size_t record_size = 322;
constexpr size_t routes_at = 10;
constexpr size_t severity_at = 14;
constexpr size_t level_word_at = 16;
constexpr size_t text_at = 22;

using sys_log_msg = std::array<uint8_t, record_size>;
using log_level_msg = std::array<uint8_t, record_size>;
using Text = std::array<char, record_size - text_at>;

bool is_on(uint32_t bits) { return (g_Log_Level & bits) != 0; }

const char* level_name(LogLevel level) {
  constexpr std::array names{"CRIT", "MAJ", "MIN", "WARN", "INFO", "DEB0", "DEB2", "DEB3", "DEB4"};
  const size_t bit = std::countr_zero(raw(level));
  return std::has_single_bit(raw(level)) && bit < names.size() ? names[bit] : "?????";
}

bool is_sp_task(Task task) { return task == Task::sp_main || task == Task::sp_10ms || task == Task::sp_50ms; }

const char* task_name(Task task) {
  if (is_sp_task(task)) return vSYS_TaskNameTbl[raw(task)];
  return task == Task::bri_main ? "tBRIAPP" : "????";
}

[[gnu::format(printf, 2, 3)]] size_t print_to(std::span<char> buffer, const char* format, ...) {
  va_list values;
  va_start(values, format);
  const size_t length = rtl_vformat(buffer, format, values);
  va_end(values);
  return length;
}

// A log line ends with a line break, where a console line usually starts with one.
Text as_line(std::string_view text) {
  const char* ending = text.ends_with('\n') ? "" : "\n";
  if (text.starts_with("\r\n")) text.remove_prefix(1);
  if (text.starts_with('\n')) text.remove_prefix(1);
  Text line{};
  print_to(line, "%.*s%s", static_cast<int>(text.size()), text.data(), ending);
  return line;
}

sys_log_msg log_record(LogLevel level, Task task, const Text& text) {
  sys_log_msg record{};
  task_msg_hdr{.length = record_size, .destination = Task::log, .source = task}.write(record);
  put_le16(record, routes_at, getPrntType(level));
  put_le16(record, severity_at, level == LogLevel::critical ? 1 : level == LogLevel::major ? 2 : 3);
  for (size_t i = 0; i < text.size(); ++i) record[text_at + i] = text[i];
  return record;
}

bool open_log(Task task, bool (*pend)(Task, Bytes), const char* function, int line, const char* module) {
  std::array<uint8_t, task_record_length> record{};
  while (task_msg_hdr::read(record).source != Task::log) {
    if (!pend(task, record) && !rtl_sleep(milliseconds(40))) return false;
  }
  g_Log_Level = get_le32(record, level_word_at);
  if (is_on(raw(LogLevel::critical) | raw(LogLevel::critical) << second_route_shift)) {
    mSYS_LogGen(LogLevel::critical, function, line, task, " %s_g_Log_Level is [%08x]\n", module, g_Log_Level);
  }
  return true;
}

}  // namespace

bool mSYS_LogOpen_SP() { return open_log(Task::sp_main, os_pend_sp, "mSYS_LogOpen_SP", 30, "sp"); }
bool mSYS_LogOpen_BRI() { return open_log(Task::bri_main, os_pend_bri, "mSYS_LogOpen_BRI", 56, "bri"); }

bool mSYS_LogGen(LogLevel level, const char* function, int line, Task task, const char* format, ...) {
  if (!is_sp_task(task) && task != Task::bri_main) return true;

  std::array<char, sizeof(Text) + 2> formatted{};  // with room for a leading line break
  va_list values;
  va_start(values, format);
  const Text message = as_line({formatted.data(), rtl_vformat(formatted, format, values)});
  va_end(values);

  Text text = message;
  if (is_on(with_header)) {
    print_to(text, "%-13d %-10s (%-30s, %04d) %4s %s", static_cast<int>(rtl_clock() / seconds(1)),
             task_name(task), function, line, level_name(level), message.data());
  }
  if (is_on(console_only)) {
    rtl_printf("%s", text.data());
    return true;
  }
  sys_log_msg record = log_record(level, task, text);
  if ((is_sp_task(task) ? log_post_sp(record) : log_post_bri(record)) == PostResult::sent) return true;
  rtl_printf("%s", message.data());
  return false;
}

uint16_t getPrntType(LogLevel level) {
  const bool level_on = is_on(raw(level));
  const bool selected = is_on(std::bit_floor(raw(level)) << second_route_shift);
  return (is_on(route_1) && level_on ? 1 : 0) | (is_on(route_2) && selected ? 2 : 0) |
         (is_on(route_4) && level_on ? 4 : 0) | (is_on(route_8) ? 8 : 0);
}

bool Os_Log_SndLogLevel(Task task) {
  const bool sp = task == Task::sp_main;
  if (!sp && task != Task::bri_main) return true;

  log_level_msg record;
  record.fill(0xFF);
  const uint8_t id = sp ? 0x43 : 0x30;
  task_msg_hdr{.length = record_size, .destination = Task::log, .source = task, .id = id, .sub = 8}.write(
      record);
  put_le16(record, 12, 0);
  put_le32(record, level_word_at, g_Log_Level);

  const bool sent = (sp ? os_post_sp(record) : os_post_bri(record)) == PostResult::sent;
  rtl_printf(sent ? "OS_LOG_SndLogLevel End \n" : "os_post fail to send loglevel \n");
  return sent;
}

void Os_Log_ChgLogLevel(uint32_t value, LogWordField field) {
  switch (field) {
    case LogWordField::levels: g_Log_Level = (g_Log_Level & 0xFFFFFE00) | value; break;
    case LogWordField::second_route: g_Log_Level = (g_Log_Level & 0xFFFC01FF) | value; break;
    case LogWordField::switches: g_Log_Level = (g_Log_Level & 0xF6E3FFFF) | value; break;
  }
}

int os_get_MP_cardtype_rt() {
  constexpr uint32_t identity_register = 0x140;
  const VirtualAddress window = io_remap(0x11700000, 0x1000);
  if (window == 0) {
    rtl_perror("peripheral_base ioremap() error at os_get_MP_cardtype_rt()");
    return -1;
  }
  const uint8_t identity = io_read8(window + identity_register);
  io_unmap(window);
  switch (identity & 0x3C) {
    case 0x00: return 0x10;
    case 0x04: return 0x11;
    case 0x08:
    case 0x0C: return 0x1A;
    case 0x10: return 0x30;
    case 0x20: return 0x70;
    default: return 0;
  }
}

}  // namespace os
