/*
 * Plays the MP towards the line processor, through one pair of FIFOs per task. Commands from the
 * script are built into fixed-size records, queued by path, and written as the FIFO finds room.
 * Reports coming back are traced first, and then update what is remembered of alarms, CTI modules
 * and reports that are due or unwelcome. Script commands later check that state and fail, or a
 * complaint is made as soon as a report breaks a rule. The bring-up is a strict exchange in which
 * most commands wait for a report before the next goes out.
 */
#include "sim/peers/mp.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "sim/board/board.h"
#include "sim/kernel/clock.h"
#include "sim/kernel/trace.h"
#include "sim/peers/fields.h"
#include "sim/peers/kp.h"
#include "sim/script/player.h"

namespace sim::mp {
namespace {

using script::Arguments;

constexpr size_t record_length = 336;
constexpr size_t header_length = 10;
constexpr size_t envelope_length = 16;
constexpr size_t console_line_length = 24;
constexpr uint8_t line_processor_task = 27;

const std::string fifo_folder = "/qp5300/sys/fifo/sp/";
// The names serve both directions: the line processor's reports come by `<name>_tx`, and the MP's
// commands go by `<name>_rx`. The entry of the call task must stay, as fifo_of() falls back on it.
const std::map<uint8_t, std::string> task_names{
    {0, "config"},     {1, "errh"},         {2, "np_per"},     {4, "diag"}, {5, "smart"},
    {6, "call"},       {18, "h323"},        {19, "sip"},       {67, "aft"}, {72, "clisrv"},
    {128, "psmp_msg"}, {132, "psmp_hrtbt"}, {133, "psmp_cli"},
};

// Records that wait for a FIFO to exist or to have room, oldest first. The timer runs flush()
// again while some are left.
struct Outbox {
  std::deque<Record> records;
  Timer retry;
};
std::map<std::string, Outbox> outboxes;

// The alarms that the line processor raises with 01 in their first data byte, and ends with 00: the fan, and
// a VINETIC-xT line's heat and long loop. Each is kept by sub-id and port while it is raised, with the card
// that then served the port: a card pulled since takes its lines' alarms with it. The fan's port names the
// line processor by the number that the MP last gave it, so that alarm goes by its sub-id alone.
constexpr uint8_t alarm_task = 1;
constexpr uint8_t alarm_id = 0x42;
constexpr uint8_t fan_alarm = 0x4D;
constexpr uint8_t heat_alarm = 0xB1;
constexpr uint8_t long_loop_alarm = 0xB2;
constexpr std::array<uint8_t, 3> lasting_alarms{fan_alarm, heat_alarm, long_loop_alarm};
std::map<std::pair<uint8_t, uint16_t>, unsigned> raised_alarms;
// Counts alarms as they are raised and does not fall when they end. One reported again while still
// raised counts once.
unsigned alarms_seen = 0;

// Gives 0 for an empty slot, so that a card's serial kept earlier no longer matches once it is
// pulled. The remainder keeps the slot within the board's range whatever port a record names.
unsigned serial_of_card_at(uint16_t port) {
  const Card* card = board::card(board::locate(port).slot % slot_count);
  return card ? card->serial() : 0;
}

void note_alarm(std::span<const uint8_t> record) {
  if (record.size() <= header_length || record[8] != alarm_id ||
      std::ranges::count(lasting_alarms, record[9]) == 0)
    return;
  // The fan is kept under port 0 whatever port its record names, so that a raise under one number
  // is ended by a 00 under another.
  const std::pair alarm{record[9], record[9] == fan_alarm ? uint16_t{0} : get_le16(record, 2)};
  if (record[header_length] == 0) {
    raised_alarms.erase(alarm);
  } else if (raised_alarms.try_emplace(alarm, serial_of_card_at(alarm.second)).second) {
    ++alarms_seen;
  }
}

// `excepted` holds the digits of the slots whose lines are left out.
void check_alarms_ended(const std::string& excepted) {
  // Alarms of cards since pulled or replaced are dropped first, for no report will end them. The
  // fan's stays, as it belongs to no card.
  std::erase_if(raised_alarms, [](const auto& alarm) {
    return alarm.first.first != fan_alarm && alarm.second != serial_of_card_at(alarm.first.second);
  });
  // With `except 12`, a heat alarm in slot 1 is passed over, while one in slot 0 still fails the
  // script. The fan's alarm cannot be excepted.
  const auto checked = std::ranges::find_if(raised_alarms, [&](const auto& alarm) {
    const char slot = static_cast<char>('0' + board::locate(alarm.first.second).slot);
    return alarm.first.first == fan_alarm || excepted.find(slot) == std::string::npos;
  });
  if (checked == raised_alarms.end()) return;
  const auto& [sub, port] = checked->first;
  throw script::Failure(
      format("expected every alarm to have ended, but 42/%02X of port %u is still raised", sub, port));
}

// The phones' CTI modules that the MP was last told are up (19/00), and not since down (19/FF), each with the
// card that then served its port: a card pulled since takes them with it.
constexpr uint8_t config_task = 0;
constexpr uint8_t cti_module_id = 0x19;
constexpr uint8_t cti_module_up = 0x00;
std::map<uint16_t, unsigned> modules_up;

void note_cti_module(std::span<const uint8_t> record) {
  if (record.size() < header_length || record[8] != cti_module_id) return;
  const uint16_t port = get_le16(record, 2);
  // A sub-id other than 00 counts as down. A module reported up again takes the serial of the card
  // now in place, unlike an alarm, which keeps its first.
  if (record[9] == cti_module_up) {
    modules_up[port] = serial_of_card_at(port);
  } else {
    modules_up.erase(port);
  }
}

void check_cti_modules_down(const std::string& excepted) {
  // The same pruning as for alarms: a module counts only while the card that served it is still
  // there.
  std::erase_if(modules_up,
                [](const auto& module) { return module.second != serial_of_card_at(module.first); });
  const auto checked = std::ranges::find_if(modules_up, [&](const auto& module) {
    return excepted.find(static_cast<char>('0' + board::locate(module.first).slot)) == std::string::npos;
  });
  if (checked == modules_up.end()) return;
  throw script::Failure(format(
      "expected every CTI module to have been reported down, but that of port %u is up", checked->first));
}

// Writes from the front and stops at the first record that does not fit, so that a shorter one
// behind it cannot overtake. What is left is tried again each millisecond, also while the FIFO
// does not exist yet.
void flush(const std::string& path) {
  Outbox& outbox = outboxes[path];
  const auto fifo = Fifo::find(path);
  while (fifo && !outbox.records.empty() && fifo->has_room(outbox.records.front().size())) {
    fifo->write(outbox.records.front());
    outbox.records.pop_front();
  }
  if (!outbox.records.empty()) outbox.retry.start(milliseconds(1), [path] { flush(path); });
}

// The soak's plan says for a while that nothing in the run could make the line processor tell of a port's
// line, or of a slot's codecs: a report of one is a fault.
std::set<uint16_t> quiet_ports;
std::set<unsigned> slots_with_quiet_codecs;
constexpr uint8_t codec_alarm = 0xF8;

// A report that must come for a port before its timer runs out, as what the run did calls for one.
struct DueReport {
  // Cleared by the first report of the port to the call task, or by the timer when it complains.
  bool pending = true;
  Timer timer;
};
std::map<uint16_t, DueReport> due_reports;

void await_report(const Arguments& a) {
  const auto port = static_cast<uint16_t>(a.number("port"));
  // There is one entry per port, so asking again for the same port makes its report due afresh.
  DueReport& due = due_reports[port];
  due.pending = true;
  due.timer.start(a.time("within"), [port] {
    DueReport& late = due_reports[port];
    // A report that came in time leaves the timer running but has cleared the flag, so nothing is
    // said here.
    if (std::exchange(late.pending, false))
      complain("mp: no report of port %u came, which the run calls for", port);
  });
}

void note_unexplained(uint8_t task, std::span<const uint8_t> record) {
  if (record.size() <= header_length) return;
  const uint16_t port = get_le16(record, 2);
  // A report settles what is due even if the port is also quiet, in which case it is complained of
  // as well.
  if (task == call_task && due_reports.contains(port)) due_reports[port].pending = false;
  if (task == call_task && quiet_ports.contains(port))
    complain("mp: %02X/%02X of port %u, which nothing in the run explains", record[8], record[9], port);
  const bool codec_fault = task == alarm_task && record[8] == alarm_id && record[9] == codec_alarm;
  if (codec_fault && slots_with_quiet_codecs.contains(board::locate(port).slot))
    complain("mp: codec alarm 42/F8 of port %u, which nothing in the run explains", port);
}

void keep_quiet(const Arguments& a) {
  const bool on = a.is("state", "on");
  // Both `quiet` commands come here, and the port argument tells them apart.
  if (a.has("port")) {
    const auto port = static_cast<uint16_t>(a.number("port"));
    on ? (void)quiet_ports.insert(port) : (void)quiet_ports.erase(port);
  } else {
    const unsigned slot = a.number("slot");
    on ? (void)slots_with_quiet_codecs.insert(slot) : (void)slots_with_quiet_codecs.erase(slot);
  }
}

void trace_report(uint8_t task, std::span<const uint8_t> record) {
  // Reports of these two tasks come inside an envelope of 16 bytes. It is traced on its own and
  // cut off, so that the offsets below hold for every task.
  if (task == 18 || task == 19) {
    trace("envelope %u kind %u source %u index %u", get_le16(record, 4), get_le16(record, 0),
          get_le16(record, 8), get_le16(record, 10));
    record = record.subspan(envelope_length);
  }
  const unsigned length = get_le16(record, 4);
  // Drops the zero padding beyond the stated length, but keeps what lies before a stray byte that
  // is not zero. With a length of 12 and only zeros behind, two data bytes are shown; a set byte
  // at index 20 stretches that to eleven.
  size_t end = record.size();
  while (end > header_length && end > length && record[end - 1] == 0) --end;
  trace("mp %u %02X/%02X port %u len %u data%s", task, record[8], record[9], get_le16(record, 2), length,
        hex(record.first(end).subspan(header_length)).c_str());
  if (task == alarm_task) note_alarm(record);
  if (task == config_task) note_cti_module(record);
  note_unexplained(task, record);
}

// Runs for each FIFO as it is created, and attaches a reader only to those that carry a named
// task's reports. The task number is copied into the reader, since the record is not asked for it.
void listen(const std::string& path, Fifo& fifo) {
  for (const auto& task : task_names) {
    if (path != fifo_folder + task.second + "_tx") continue;
    fifo.add_reader([id = task.first](std::span<const uint8_t> record) { trace_report(id, record); });
  }
}

// A task without a FIFO of its own goes by the call task's, and byte 7 of the record still names
// the task meant.
std::string fifo_of(uint8_t task) {
  return fifo_folder + task_names.at(task_names.contains(task) ? task : call_task) + "_rx";
}

void send_scripted(const Arguments& a) {
  Command command{.id = static_cast<uint8_t>(a["id"].first),
                  .sub = static_cast<uint8_t>(a["id"].number),
                  .port = static_cast<uint16_t>(a.number("port", 0)),
                  .data = a.bytes("data"),
                  .task = static_cast<uint8_t>(a.number("task", call_task))};
  // Changes only the length stated in the header; the record keeps its data and its full size.
  if (a.has("len")) command.length = a.number("len");
  for (uint32_t i = 0; i < a.number("times", 1); ++i) send(command);
}

void send_raw(const Arguments& a) {
  Record record = a.bytes("record");
  // Pads the bytes with zeros, or cuts them, to the size asked for. No header is added and no
  // length is put right.
  record.resize(a.number("size", record_length));
  write_record(fifo_of(call_task), record);
}

// Each byte of the file is the low byte of its position.
void send_blocks(const Arguments& a) {
  constexpr uint32_t block_length = 16;
  for (uint32_t address = a.number("from"); address < a.number("to"); address += block_length) {
    Command command{.id = 0x36, .sub = static_cast<uint8_t>(a.has("type") ? 4 : 6)};
    for (unsigned shift = 0; shift < 32; shift += 8) command.data.push_back(address >> shift);
    // `to` is exclusive, and a last short block is filled up with zeros. From 0 to 20, the second
    // block has address 16, count 4, the bytes 16 to 19 and twelve zeros.
    const uint8_t count = std::min(block_length, a.number("to") - address);
    uint8_t sum = 0;
    for (uint32_t i = 0; i < block_length; ++i) sum += command.data.emplace_back(i < count ? address + i : 0);
    // The check byte is the complement of the sum's low byte. The block at 0 sums to 120 (78 hex),
    // so it carries 87 hex. Count and type follow it and are not summed.
    for (const uint32_t field : {~uint32_t{sum}, uint32_t{count}, a.number("type", 0)})
      command.data.push_back(field);
    send(command);
  }
}

void type_at_console(const Arguments& a) {
  const std::string text = a.has("line") ? a.word("line") : "";
  Command command{.id = 0x43, .sub = 2, .data = {text.begin(), text.end()}};
  // The extra byte ends the text with a zero, so an empty line sends just that. The limit of 24
  // bytes includes it: 23 characters still fit with their zero, and longer text is cut.
  command.data.resize(std::min(text.size() + 1, console_line_length));
  send(command);
}

// Empty slots are passed over, so a board without cards counts as running.
bool all_cards_run() {
  for (unsigned slot = 0; slot < slot_count; ++slot) {
    if (board::card(slot) && !board::card(slot)->running()) return false;
  }
  return true;
}

void activate_cards() {
  // Indexed by slot: slot 1 is card 0, slot 2 is card 1 and slot 0 is card 2. The loop's order of
  // slots therefore activates the cards by rising number.
  constexpr std::array<uint8_t, slot_count> card_numbers{2, 0, 1};
  for (const unsigned slot : {1, 2, 0}) {
    if (board::card(slot)) send({.id = 0x0B, .data = {0, card_numbers[slot]}});
  }
}

// A card that the modules have just decided to restart still runs for a moment, and one that has just come up
// may not yet be served by the modules: a second on either side covers both.
void await_running_cards() {
  constexpr Nanoseconds longest_bring_up = seconds(120);
  constexpr Nanoseconds settling_time = seconds(1);
  // Taken before the first settling second, which thus counts towards the 120.
  const Nanoseconds deadline = now() + longest_bring_up;
  script::wait(settling_time);
  while (!all_cards_run()) {
    if (now() > deadline) throw script::Failure("a card does not come into service");
    script::wait(milliseconds(100));
  }
  script::wait(settling_time);
}

// Each expected report shows that the line processor has got far enough for the next command, so
// the order must stay. A report that does not come within its time stops the bring-up there. A-law
// applies unless `mu` is given.
void bring_into_service(const Arguments& a) {
  const auto byte = [&](const char* name) { return static_cast<uint8_t>(a.number(name, 0)); };
  const uint8_t a_law = !a.is("law", "mu");

  // Sets only the default, so a `kp handshake off` in the script still holds.
  kp::answer_by_default(true);
  script::expect(seconds(30), "mp 0 3A/00 *");
  send({.id = 0x3C, .data = {0, 0}});
  script::expect(seconds(1), "mp 0 34/01 *");
  send({.id = 0x06, .data = {0, 0}});
  script::expect(seconds(1), "mp 0 33/01 *");
  send({.id = 0x0A, .sub = 1, .data = {0, byte("country"), byte("trka"), byte("trk67")}});
  script::expect(seconds(5), "mp 0 53/00 *");
  send({.id = 0x08, .sub = 4, .data = {0, 0, a_law}});
  script::expect(seconds(30), "mp 0 51/00 *");
  send({.id = 0x3C, .sub = 1, .data = {0, 0}});
  // The cards stay unactivated here, so waiting for them to run would be out of place.
  if (a.has("inactive")) return script::wait(milliseconds(100));
  activate_cards();
  await_running_cards();
}

}  // namespace

void install() {
  Fifo::on_create(listen);
  script::define(
      "send <id:id> [port <port:0..65535>] [task <task:0..255>] [len <len:0..65535>] [times <times>] "
      "<data:bytes>",
      "sends an MP command", send_scripted);
  script::define("send raw [size <size:1..4096>] <record:bytes>", "writes any record to the call task's FIFO",
                 send_raw);
  script::define(
      "service [country <country:0..255>] [law <law:a|mu>] [trka <trka:0..255>] [trk67 <trk67:0..255>] "
      "[inactive]",
      "plays the MP's whole bring-up, until every fitted card runs; `inactive` activates no card",
      bring_into_service);
  script::define("send blocks <from:0..4194304> <to:0..4194304> [type <type:0..255>]",
                 "sends those bytes of a file in good blocks; without a type, as the link test", send_blocks);
  script::define("console [<line:text>]", "types a line at the maintenance console", type_at_console);
  script::define("await cards",
                 "lets a second pass, then waits until every fitted card runs, and a second more",
                 [](const Arguments&) { await_running_cards(); });
  script::define("quiet port <port:0..65535> <state:on|off>",
                 "while on, a report of the port to the call task is a complaint: nothing explains one",
                 keep_quiet);
  script::define("quiet codecs of slot <slot:0..2> <state:on|off>",
                 "while on, a codec alarm (42/F8) of the slot is a complaint: nothing explains one",
                 keep_quiet);
  script::define("report due port <port:0..65535> within <within:time>",
                 "complains unless a report of the port to the call task comes within that time",
                 await_report);
  script::define(
      "alarms ended [except <slots:word>]",
      "fails while an alarm that the MP was told of has not been ended; `except 12` leaves out the "
      "lines of slots 1 and 2",
      [](const Arguments& a) { check_alarms_ended(a.has("slots") ? a.word("slots") : ""); });
  script::define(
      "cti modules down [except <slots:word>]",
      "fails while a phone's CTI module that the MP was told is up has not been reported down; `except 12` "
      "leaves out the lines of slots 1 and 2",
      [](const Arguments& a) { check_cti_modules_down(a.has("slots") ? a.word("slots") : ""); });
}

unsigned alarms_raised() { return alarms_seen; }

void send(const Command& command) {
  // The stated length counts the header of 10 bytes and the data but not the padding: two data
  // bytes give 12. A length given by the caller goes out as it is, right or wrong.
  const uint16_t length = command.length.value_or(header_length + command.data.size());
  Record record{0x7E, 0x80};
  for (const uint16_t field : {command.port, length}) {
    record.push_back(field & 0xFF);
    record.push_back(field >> 8);
  }
  for (const uint8_t field : {line_processor_task, command.task, command.id, command.sub})
    record.push_back(field);
  for (const uint8_t byte : command.data) record.push_back(byte);
  // Fills the record with zeros to its fixed size; data beyond 326 bytes would be cut.
  record.resize(record_length);
  write_record(fifo_of(command.task), std::move(record));
}

void write_record(const std::string& path, Record record) {
  // Goes through the queue even when the FIFO has room, so that records for one path keep their
  // order behind those still waiting. The kp messages use this way too.
  outboxes[path].records.push_back(std::move(record));
  flush(path);
}

}  // namespace sim::mp
