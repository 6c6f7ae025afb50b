// Log lines for the MP's log task. The line services print to the console instead, and neither module
// opens the log.
#pragma once

#include "os/tasks.h"

namespace os {

enum class LogLevel : uint16_t {
  critical = 0x001,
  major = 0x002,
  minor = 0x004,
  warning = 0x008,
  info = 0x010,
  debug0 = 0x020,
  debug2 = 0x040,
  debug3 = 0x080,
  debug4 = 0x100,
};

// Bits 0 to 8 switch the levels on, bits 9 to 17 select them for route 2, and the rest are switches.
inline uint32_t g_Log_Level = 0x001401FF;

// Wait for the level word from the log task. They consume the module's receive FIFOs, so nothing else may
// poll meanwhile. False when the thread is cancelled first.
bool mSYS_LogOpen_SP();
bool mSYS_LogOpen_BRI();

// False when the record could not be sent.
[[gnu::format(printf, 5, 6)]] bool mSYS_LogGen(LogLevel level, const char* function, int line, Task task,
                                               const char* format, ...);

// The sum of the routes 1, 2, 4 and 8 that a level takes.
uint16_t getPrntType(LogLevel level);

bool Os_Log_SndLogLevel(Task task);

enum class LogWordField { levels = 1, second_route = 2, switches = 3 };
void Os_Log_ChgLogLevel(uint32_t value, LogWordField field);

// The type of the main-processor board, or -1.
int os_get_MP_cardtype_rt();

}  // namespace os
