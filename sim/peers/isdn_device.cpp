/*
 * Simulates the ISDN driver as a file with read, write and ioctl. Records from scripts and from
 * deliver() wait in one queue until read() takes them; write() checks and parses a record, then
 * passes it to the listeners, through which a simulated line can answer. Probe and LED requests
 * keep a state for each module position, and BriModule reports from it whether it is running.
 */
#include "sim/peers/isdn_device.h"

#include <algorithm>

#include "platform/t1_state.h"
#include "sim/board/board.h"
#include "sim/kernel/modules.h"
#include "sim/kernel/trace.h"
#include "sim/peers/fields.h"
#include "sim/script/player.h"

volatile uint8_t nai_info = 0;
volatile uint8_t slot1_act_state = 0;
volatile uint8_t slot2_act_state = 0;

namespace sim::isdn_device {
namespace {

using script::Arguments;

// A record has six single-byte fields from offset 0, the length of its data at 8, low byte first,
// and the data from 12. Offsets 6, 7, 10 and 11 are zero in what deliver() builds, and parse()
// ignores them.
constexpr size_t length_at = 8;
constexpr size_t header_length = 12;

enum Request : unsigned {
  user_side = 0x6903,
  network_side = 0x6904,
  reset_chips = 0x6905,
  led_on = 0x6907,
  led_off = 0x6908,
  interrupt_mask = 0x6909,
  probe = 0x690A,
  system_reset = 0x691C,
  interrupt_flag = 0x691D,
};

// The module lights a position's LED when its accesses are in service.
enum class Position { not_probed, not_found, dark, lit };

// Covers two slots, indexed by slot and then by place, both from zero. Value initialisation makes
// every entry not_probed, the first enumerator.
std::array<Position, 2 * module_places> positions{};
std::deque<Record> unread;
bool reads_fail = false;
bool writes_fail = false;
std::vector<std::function<void(const Message&)>> write_listeners;
std::vector<std::function<void(unsigned, bool)>> mode_listeners;

// The driver serves its chips, so sp_app sees only the module's type.
class BriModule : public Device {
 public:
  using Device::Device;

  // One that was inserted after the probe stays unknown, and there is nothing to wait for.
  bool running() const override {
    // Slots count from 1 but positions from 0: place 1 in slot 2 is position module_places + 1. A
    // position that is not probed, or probed but still dark, does not count as running.
    const Position state = positions.at((card().slot() - 1) * module_places + *place());
    return state == Position::lit || state == Position::not_found;
  }
};

// Gives 0 for a BRI module, 1 for a DLM and 2 for anything else, an empty slot included. Probing
// again turns a lit position dark until the next led_on.
int probe_position(unsigned position) {
  const Card* card = board::card(1 + position / module_places);
  const std::string_view module = card ? card->modules()[position % module_places].name : "none";
  positions.at(position) = module == "bri" ? Position::dark : Position::not_found;
  if (module == "bri") return 0;
  return module == "dlm" ? 1 : 2;
}

// Needs at least header_length bytes, which write() makes sure of before it calls this.
Message parse(std::span<const uint8_t> record) {
  return {record[0],
          record[1],
          record[2],
          record[3],
          record[4],
          record[5],
          {record.begin() + header_length, record.end()}};
}

class Driver : public File {
 public:
  int read(std::span<uint8_t> buffer) override {
    // A refused read leaves the queue alone, so the records are still there once reads work again.
    if (reads_fail) return fail_with(RtError::io);
    if (unread.empty()) return 0;
    // Each call takes one whole record. What does not fit in the buffer is lost, because the
    // record is removed either way.
    const size_t count = std::min(unread.front().size(), buffer.size());
    std::copy_n(unread.front().begin(), count, buffer.begin());
    unread.pop_front();
    return static_cast<int>(count);
  }

  int write(std::span<const uint8_t> record) override {
    if (writes_fail) return fail_with(RtError::io);
    // The size test has to come first, since the length is read at offsets 8 and 9. A record with
    // three bytes of data is 15 bytes long and states 3.
    if (record.size() < header_length || get_le16(record, length_at) != record.size() - header_length) {
      complain("isdn: a record of %zu bytes does not have its stated length", record.size());
      return fail_with(RtError::invalid);
    }
    const Message message = parse(record);
    trace("isdn write %c%c%s len %zu data%s", message.from, message.to, hex(record.subspan(2, 4)).c_str(),
          message.data.size(), hex(message.data).c_str());
    // Listeners run inside the write, so an answer can be in the queue before write() returns, as
    // when a line that is already active is asked to activate.
    for (const auto& listener : write_listeners) listener(message);
    return static_cast<int>(record.size());
  }

  int ioctl(unsigned request, uint32_t argument) override {
    switch (request) {
      case probe: return probe_position(argument);
      case user_side:
      case network_side:
        trace("isdn access %u %s side", argument, request == network_side ? "network" : "user");
        for (const auto& listener : mode_listeners) listener(argument, request == network_side);
        break;
      case led_on:
      case led_off:
        trace("isdn led %u %s", argument, on_off(request == led_on));
        positions.at(argument) = request == led_on ? Position::lit : Position::dark;
        break;
      case interrupt_mask:
        // The argument packs two values: 0x0301 masks the interrupt of access 3, and 0x0300
        // unmasks it.
        trace("isdn access %u interrupt %s", argument >> 8, (argument & 0xFF) != 0 ? "masked" : "unmasked");
        break;
      case reset_chips: trace("isdn chips %u reset", argument); break;
      case system_reset: trace("isdn reset %s", on_off(argument != 0)); break;
      case interrupt_flag: trace("isdn interrupt flag %u", argument); break;
      // A request without a case is only traced, and succeeds like the others.
      default: trace("isdn request %04X %u", request, argument);
    }
    return 0;
  }
};

void deliver_scripted(const Arguments& a) {
  const auto byte = [&](const char* name) { return static_cast<uint8_t>(a.number(name)); };
  const Record entities(a.word("entities").begin(), a.word("entities").end());
  if (entities.size() != 2) throw script::BadScript("expected the letters of two entities");
  Message message{entities[0], entities[1], byte("nai"), byte("sapi"), byte("conn"), byte("code")};
  // Offsets written as @N count from the start of the data, not of the record.
  if (a.has("data")) spell_into(message.data, 0, a.word("data"));
  for (uint32_t i = 0; i < a.number("times", 1); ++i) deliver(message);
}

// Checks before it waits, so idle pools pass at once. Otherwise it looks every 10 ms and fails
// when `waited` reaches 1010 ms, after 101 waits.
void await_idle_pools() {
  constexpr Nanoseconds step = milliseconds(10);
  for (Nanoseconds waited = 0; blocks_in_use() > 0; waited += step) {
    if (waited > seconds(1)) throw script::Failure(format("%zu blocks stay in use", blocks_in_use()));
    script::wait(step);
  }
}

}  // namespace

void install() {
  mount("/dev/isdnbrm", std::make_shared<Driver>());
  equip_module("bri", [](Card& card, unsigned place) { card.add<BriModule>(place); });

  script::define(
      "isdn record [times <times>] <entities:word> <nai:hex> <sapi:hex> <conn:hex> <code:hex> [<data:text>]",
      "makes the driver deliver a message; `entities` is the sender's letter and the receiver's",
      deliver_scripted);
  // Skips the framing of deliver(), so a script can present a record whose length field is wrong
  // or which is too short for a header.
  script::define("isdn raw <record:bytes>", "makes the driver deliver any record",
                 [](const Arguments& a) { unread.push_back(a.bytes("record")); });
  script::define(
      "isdn <call:read|write> <state:fails|works>", "makes the driver refuse a call, or serve it again",
      [](const Arguments& a) { (a.is("call", "read") ? reads_fail : writes_fail) = a.is("state", "fails"); });
  script::define("isdn t1 <access:0..255> <slot1:hex> <slot2:hex>", "sets the T1 driver's activation states",
                 [](const Arguments& a) {
                   nai_info = a.number("access");
                   slot1_act_state = a.number("slot1");
                   slot2_act_state = a.number("slot2");
                 });
  script::define("isdn idle", "expects, within a second, a moment when no message or buffer is in use",
                 [](const Arguments&) { await_idle_pools(); });
}

void deliver(const Message& message) {
  Record record{message.from, message.to, message.access, message.sapi, message.conn_id, message.code};
  // Grows the record first, because the length and the data are then written into existing bytes;
  // the growth also fills the unused header bytes with zeros.
  record.resize(header_length + message.data.size());
  put_le16(record, length_at, message.data.size());
  std::copy(message.data.begin(), message.data.end(), record.begin() + header_length);
  unread.push_back(std::move(record));
}

// Listeners stay for good, so whatever they capture has to last as long as the driver is used.
void on_write(std::function<void(const Message&)> listener) {
  write_listeners.push_back(std::move(listener));
}

void on_mode(std::function<void(unsigned, bool)> listener) { mode_listeners.push_back(std::move(listener)); }

}  // namespace sim::isdn_device
