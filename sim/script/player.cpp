/*
 * Runs script commands against the simulation and checks the trace lines that it emits. record()
 * receives each line and feeds two buffers: `unread`, which find() searches for expect() and
 * never(), and `recent`, which is kept for failure reports. While find() waits it publishes its
 * pattern in `awaited_pattern`, so that record() can pause the simulation at a match. Time passes
 * through pass_time(), which turns a panic into a Failure. install_player() has to come before
 * play(), since it hooks up the trace and defines the commands.
 */
#include "sim/script/player.h"

#include <deque>

#include "sim/kernel/faults.h"
#include "sim/kernel/files.h"
#include "sim/kernel/modules.h"
#include "sim/kernel/pattern.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/trace.h"

namespace sim::script {
namespace {

constexpr size_t lines_shown_on_failure = 20;

// Expectations read `unread` and count time from `origin`: the last match or other command.
std::deque<TraceLine> unread;
Nanoseconds origin = 0;
// False while wait() runs, so that the lines of that span do not reach `unread`.
bool recording = true;
const std::string* awaited_pattern = nullptr;

// Filled even while `recording` is off, so a failure during a wait still has its context.
std::deque<TraceLine> recent;
bool complaints_fail = false;
std::function<void(Nanoseconds)> pace = run_until;

// A match only pauses the simulation; find() then looks at `unread` again and decides whether the
// line came in time.
void record(const TraceLine& line) {
  if (recording) unread.push_back(line);
  recent.push_back(line);
  if (recent.size() > lines_shown_on_failure) recent.pop_front();
  if (awaited_pattern && matches(*awaited_pattern, line.text)) pause();
  if (complaints_fail && line.text.starts_with("complaint ")) stop(line.text);
}

void restart_reading() {
  unread.clear();
  origin = now();
}

// May return before the deadline when record() pauses the run, so callers loop. After a panic no
// more time passes: the call throws at once.
void pass_time(Nanoseconds deadline) {
  if (panic_message().empty()) pace(deadline);
  if (!panic_message().empty()) throw Failure(panic_message());
}

// The index in `unread` of the first match within the time, which passes as far as needed.
std::optional<size_t> find(const std::string& pattern, Nanoseconds latest) {
  // Counted from `origin`, not from now(): after a match at 300 ms, "expect 200ms" ends at 500 ms,
  // even if the clock already stands later.
  const Nanoseconds deadline = origin + latest;
  // `index` outlives each pass, so lines that did not match are not tested again when more arrive.
  for (size_t index = 0;;) {
    for (; index < unread.size() && unread[index].time <= deadline; ++index) {
      if (matches(pattern, unread[index].text)) return index;
    }
    // Tested only after the lines already read, so a match that is waiting in `unread` counts even
    // when the deadline has passed.
    if (now() >= deadline) return std::nullopt;
    awaited_pattern = &pattern;
    pass_time(deadline);
    // Skipped if pass_time() throws; finish() and wait() therefore clear the pointer themselves,
    // before time passes again.
    awaited_pattern = nullptr;
  }
}

std::string in_ms(Nanoseconds time) { return std::to_string(time / milliseconds(1)) + " ms"; }

// Consumes nothing and leaves `origin` alone, so a following expectation reads the same lines from
// the same start.
void never(Nanoseconds duration, const std::string& pattern) {
  if (const auto index = find(pattern, duration)) {
    throw Failure("never expected '" + pattern + "', but saw: " + unread[*index].with_time());
  }
}

void define_time_commands() {
  define("wait <time:time>", "lets time pass", [](const Arguments& a) { wait(a.time("time")); });
  // The window's end is the latest time and its start the earliest. A single time such as 200ms
  // has the start 0.
  define("expect <time:window> <pattern:text>", "lets time pass until a trace line matches",
         [](const Arguments& a) { expect(a.time("time"), a.word("pattern"), a["time"].first); });
  define("never <time:time> <pattern:text>", "lets time pass; fails if a trace line matches",
         [](const Arguments& a) { never(a.time("time"), a.word("pattern")); });
  define("trace <topic:" + Topic::names() + "> <state:on|off>", "switches optional trace lines",
         [](const Arguments& a) { Topic::set(a.word("topic"), a.is("state", "on")); });
  define("note <text:text>", "puts a remark into the trace",
         [](const Arguments& a) { trace("note --- %s", a.word("text").c_str()); });
  define("allow complaints", "keeps a strict run going when a model complains",
         [](const Arguments&) { set_strict(false); });
}

void define_platform_commands() {
  define("load", "loads brimod and sp_app", [](const Arguments&) {
    if (module_state() != ModuleState::not_loaded) throw BadScript("expected only one 'load' in a run");
    load_modules();
  });
  define("unload", "starts the removal of the modules", [](const Arguments&) { remove_modules(); });
  define("<verb:fail|mend> <service:map|thread|priority|irq|create|open|memory> <pattern:word>",
         "makes a platform service fail for the addresses, names, numbers or sizes that match",
         [](const Arguments& a) { set_failing(a.word("service"), a.word("pattern"), a.is("verb", "fail")); });
  define("fifo <path:word> <state:stall|flow>", "makes the peer stop or resume reading a FIFO",
         [](const Arguments& a) {
           const auto fifo = Fifo::find(a.word("path"));
           if (!fifo) throw BadScript("expected the path of a FIFO that exists");
           fifo->stall_readers(a.is("state", "stall"));
         });
  define("files", "traces the name of every FIFO, shared memory and device", [](const Arguments&) {
    for (const std::string& path : mounted_paths()) trace("file %s", path.c_str());
  });
}

}  // namespace

void install_player() {
  on_trace(record);
  define_time_commands();
  define_platform_commands();
}

void play(const Command& command) {
  const Arguments& arguments = command.arguments;
  // "fail" and "mend" have a pattern argument too, so the verb must be checked as well.
  const bool expectation = arguments.has("pattern") && (arguments.has("expect") || arguments.has("never"));
  // Done before the handler runs, so lines that the command itself causes can be matched by the
  // next expectation.
  if (!expectation) restart_reading();
  // A wait() that ended in a Failure has left this off.
  recording = true;
  command.handler(arguments);
  if (!panic_message().empty()) throw Failure(panic_message());
}

void play(const std::string& line) { play(parse_command(line)); }

void finish() {
  awaited_pattern = nullptr;
  // A pace set by set_pace() no longer applies to the removal.
  pace = run_until;
  remove_modules();
  while (module_state() == ModuleState::being_removed) pass_time(forever);
}

void wait(Nanoseconds duration) {
  awaited_pattern = nullptr;
  recording = false;
  // Nothing is awaited here, but the loop also covers a pace that returns early.
  for (const Nanoseconds deadline = now() + duration; now() < deadline;) pass_time(deadline);
  recording = true;
  restart_reading();
}

void expect(Nanoseconds latest, const std::string& pattern, Nanoseconds earliest) {
  const auto index = find(pattern, latest);
  if (!index) throw Failure("expected '" + pattern + "' within " + in_ms(latest));
  const Nanoseconds time = unread[*index].time;
  if (time - origin < earliest) {
    throw Failure("expected '" + pattern + "' after " + in_ms(earliest) + ", but it came after " +
                  in_ms(time - origin));
  }
  // Drops the match and all before it, then counts from the time of the match, so successive
  // expectations must be met in order.
  unread.erase(unread.begin(), unread.begin() + *index + 1);
  origin = time;
}

void set_strict(bool strict) { complaints_fail = strict; }

void set_pace(std::function<void(Nanoseconds)> run) { pace = std::move(run); }

std::string last_trace_lines() {
  std::string text;
  for (const TraceLine& line : recent) text += "    " + line.with_time() + "\n";
  return text;
}

}  // namespace sim::script
