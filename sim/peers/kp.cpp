#include "sim/peers/kp.h"

#include <algorithm>
#include <array>
#include <map>

#include "sim/board/board.h"
#include "sim/kernel/clock.h"
#include "sim/kernel/trace.h"
#include "sim/peers/fields.h"
#include "sim/peers/mp.h"
#include "sim/script/command.h"

namespace sim::kp {
namespace {

using script::Arguments;

constexpr size_t port_at = 2, length_at = 4, destination_at = 6, code_at = 8, conn_id_at = 9;
constexpr size_t channel_at = 10, segment_at = 11, header_length = 12;
constexpr size_t longest_frame = 90;
constexpr size_t record_length = 336;
constexpr uint8_t last_segment = 0xFF;
constexpr uint8_t isdn_task = 50;
constexpr uint8_t version_info = 0x7A, init_request = 0x48, parameter_request = 0x49;
constexpr uint8_t call_offered = 0x61, call_answered = 0x42, clearing = 0x63, clearing_accepted = 0x44;
constexpr uint8_t clear_request = 0x43, connected = 0x62, cleared = 0x64, restarted = 0x2A;
constexpr uint8_t facility_result = 0x70, suspension_result = 0x6B, hold_in = 0x77, retrieve_in = 0x78;
constexpr uint8_t hold_answer = 0x57, retrieve_answer = 0x58, new_call = 0x41, resumption = 0x4C;
constexpr uint8_t facility_request = 0x4F, suspension_request = 0x4B, facility_code = 0x41;
constexpr uint8_t user_info_request = 0x4A;
constexpr uint8_t still_waiting = 0xF3;
constexpr uint8_t carried_out = 0x61, hold = 0x19, retrieve = 0x1A, suspended = 0x02;
constexpr uint8_t accepted = 0x00, refused = 0x32;  // the cause of the MP's answer: facility not subscribed
// The letter and cause of a 64 that refuses a new call by an id in use: taken, or its call under way.
constexpr std::array<std::array<uint8_t, 2>, 2> id_in_use{{{'i', 242}, {'l', 240}}};
constexpr unsigned ports_per_module = 4;

const std::string fifo_folder = "/qp5300/sys/fifo/bri/";

struct AccessSettings {
  bool point_to_point = false;
  bool layer1_flag = false;
  bool network_side = false;
};

std::array<AccessSettings, 12> accesses;
uint16_t country = 1000;
uint8_t network_operator = 11;
bool answers_by_default = true;
std::optional<bool> told_to_answer;
bool takes_calls = false;
bool answers_with_user_info = false;  // sends user information right behind each answer to a call

Record collected;  // the payload of the segments so far

// How the MP answers the far end's hold or retrieve, when the script has asked it to.
enum class HoldAnswer { none, accept, refuse, clear };
HoldAnswer hold_answering = HoldAnswer::none;
Nanoseconds hold_answer_delay = 0;

// The calls in talk at each port, as the MP knows them from brimod's reports and its own answers: whether
// each is held, and which of the far end's requests the MP has still to answer.
struct Call {
  bool held = false;
  uint8_t asked = 0;  // hold_in or retrieve_in
  // The MP's own holds, retrieves and suspensions, which brimod answers each, at once or once it has waited
  // for the far end; while one suspension waits, another may get no answer.
  unsigned facilities_owed = 0;
  bool suspension_owed = false;
  Nanoseconds owed_since = 0;
  bool probed = false;  // held and retrieved by `kp probe`
  Nanoseconds connected_at = 0;
};
constexpr Nanoseconds longest_refusal = seconds(10);
constexpr Nanoseconds longest_answer = seconds(15);
std::map<unsigned, std::map<uint8_t, Call>> calls;

// When the MP last asked for a new call or was offered one, and last cleared one, by each id at each port,
// and when brimod last ended a call by it. A new call that the MP asks for by an id in use, for a call in
// talk or one still being set up, is refused with a 64 of that id, which leaves that call as it is; a refusal
// comes at once, or not at all, and names the id as taken ('i', 242) or its call as under way ('l', 240). Any
// other 64 of that id ends the call, as when the refusal was lost and the MP's clearing is answered. Once the
// card that served the port when the MP asked is pulled, a 64 of the same letter and cause may as well end
// the call as its line is lost, so from then on each 64 ends it.
struct Orders {
  Nanoseconds asked = 0;
  Nanoseconds cleared = 0;
  Nanoseconds ended = 0;
  unsigned refusals = 0;
  Nanoseconds refused_by = 0;
  unsigned refused_on = 0;  // the serial of the card that served the port
};
std::map<unsigned, std::map<uint8_t, Orders>> orders;

unsigned serial_of_card_at(unsigned port) {
  const Card* card = board::card(board::locate(port).slot % slot_count);
  return card ? card->serial() : 0;
}

Record header(uint8_t code, unsigned port) {
  Record frame{0x7E, 0x80, 0, 0, 0, 0, isdn_task, mp::call_task, code, 0, 0, last_segment};
  put_le16(frame, port_at, port);
  return frame;
}

void write_raw(Record record) {
  record.resize(record_length);
  mp::write_record(fifo_folder + "call_rx", std::move(record));
}

void send_frame(Record frame, std::optional<size_t> length = std::nullopt) {
  put_le16(frame, length_at, length.value_or(frame.size() + frame.size() % 2));
  write_raw(std::move(frame));
}

void send_segmented(Record message) {
  for (uint8_t segment = 0; message.size() > longest_frame; ++segment) {
    Record frame(message.begin(), message.begin() + longest_frame);
    frame[segment_at] = segment;
    send_frame(frame);
    message.erase(message.begin() + header_length, message.begin() + longest_frame);
  }
  send_frame(message);
}

void answer_handshake(unsigned port) {
  Record parameters = header(parameter_request, port);
  parameters.resize(42);
  const unsigned first_access = (port / 64 - 1) * 6 + port % 64 / 2;
  for (const unsigned i : {0, 1}) {
    const AccessSettings& access = accesses.at(first_access + i);
    const size_t at = 20 + 10 * i;
    put_le16(parameters, at, country);
    parameters[at + 2] = network_operator;
    parameters[at + 3] = access.point_to_point;
    parameters[at + 4] = access.layer1_flag;
    parameters[at + 5] = access.network_side;
  }
  send_frame(header(init_request, port));
  send_frame(parameters);
}

void trace_message(std::span<const uint8_t> frame, std::span<const uint8_t> payload) {
  const uint8_t segment = frame[segment_at];
  trace("kp %u %02X port %u conn %u channel %u%s len %zu data%s", frame[destination_at], frame[code_at],
        get_le16(frame, port_at), frame[conn_id_at], frame[channel_at],
        segment == last_segment ? "" : format(" segment %02X", segment).c_str(),
        header_length + payload.size(), hex(payload).c_str());
}

std::span<const uint8_t> payload_of(std::span<const uint8_t> record) {
  const size_t length = get_le16(record, length_at);
  const auto is_set = [](uint8_t byte) { return byte != 0; };
  if (length < header_length || length > record.size() || length % 2 != 0 ||
      std::any_of(record.begin() + length, record.end(), is_set)) {
    complain("kp: a frame does not have its stated length of %zu", length);
    return {};
  }
  return record.first(length).subspan(header_length);
}

// A message of the MP's to brimod: its answer to the far end's hold or retrieve takes effect.
void follow_request(std::span<const uint8_t> message) {
  const uint8_t code = message[code_at];
  Orders& ordered = orders[get_le16(message, port_at)][message[conn_id_at]];
  auto& at_port = calls[get_le16(message, port_at)];
  const auto call = at_port.find(message[conn_id_at]);
  const bool in_use = call != at_port.end() || ordered.asked > ordered.ended;
  if (in_use && (code == new_call || code == resumption)) {
    ++ordered.refusals;
    ordered.refused_by = now() + longest_refusal;
    ordered.refused_on = serial_of_card_at(get_le16(message, port_at));
  }
  if (code == new_call && !in_use) ordered.asked = now();
  if (code == clear_request) ordered.cleared = now();
  const auto byte = [&](size_t index) -> uint8_t { return index < message.size() ? message[index] : 0; };
  const bool holds_or_retrieves = code == facility_request && byte(header_length + 1) == facility_code &&
                                  (byte(header_length + 2) == hold || byte(header_length + 2) == retrieve);
  // Once the MP has cleared the call, its requests for it go unanswered as the call clears.
  if (call != at_port.end() && code == clear_request) {
    call->second.facilities_owed = 0;
    call->second.suspension_owed = false;
  }
  const bool given_up = ordered.cleared > ordered.asked;
  if (call != at_port.end() && !given_up && (holds_or_retrieves || code == suspension_request)) {
    Call& asked = call->second;
    if (asked.facilities_owed == 0 && !asked.suspension_owed) asked.owed_since = now();
    if (holds_or_retrieves) ++asked.facilities_owed;
    asked.suspension_owed = asked.suspension_owed || code == suspension_request;
  }
  if (code != hold_answer && code != retrieve_answer) return;
  if (call == at_port.end() || call->second.asked != (code == hold_answer ? hold_in : retrieve_in)) return;
  call->second.asked = 0;
  if (message.size() > header_length && message[header_length] == accepted)
    call->second.held = code == hold_answer;
}

// A call owes no answer to the MP for long, nor stays in talk for long once the MP has cleared it.
void look_back(unsigned port, uint8_t conn, const Call& call) {
  if ((call.facilities_owed > 0 || call.suspension_owed) && now() - call.owed_since > longest_answer)
    complain("kp: port %u conn %u has had no answer to a hold, retrieve or suspension", port, conn);
  const Orders& ordered = orders[port][conn];
  if (ordered.cleared > ordered.asked &&
      now() - std::max(ordered.cleared, call.connected_at) > longest_answer)
    complain("kp: port %u conn %u is in talk, though the MP has cleared it", port, conn);
}

// Both ends of a cabled pair of accesses have the same calls in talk, and the same of them held.
void compare_ends(unsigned user, unsigned network) {
  const auto count = [](unsigned port, bool held) {
    return std::ranges::count_if(calls[port], [&](const auto& call) { return !held || call.second.held; });
  };
  for (const bool held : {false, true}) {
    if (count(user, held) != count(network, held)) {
      complain("kp: port %u has %zu calls%s, port %u has %zu", user, size_t(count(user, held)),
               held ? " held" : "", network, size_t(count(network, held)));
    }
  }
  for (const unsigned port : {user, network}) {
    for (const auto& [conn, call] : calls[port]) look_back(port, conn, call);
  }
  trace("kp ports %u and %u have %zu calls, %zu held", user, network, size_t(count(user, false)),
        size_t(count(user, true)));
}

// What the MP knows of one call: in talk, held, or none.
void show_call(unsigned port, uint8_t conn) {
  const auto call = calls[port].find(conn);
  const char* state = call == calls[port].end() ? "none" : call->second.held ? "held" : "in talk";
  trace("kp port %u conn %u %s", port, conn, state);
}

void forget_module(unsigned port) {
  const unsigned first = port - port % ports_per_module;
  for (unsigned other = first; other < first + ports_per_module; ++other) {
    calls.erase(other);
    for (auto& [conn, ordered] : orders[other])
      ordered = {.asked = ordered.asked, .cleared = ordered.cleared, .ended = now()};
  }
}

void answer_far_end(unsigned port, uint8_t conn, uint8_t asked) {
  if (hold_answering == HoldAnswer::none) return;
  Record answer =
      header(hold_answering == HoldAnswer::clear ? clear_request
                                                 : (asked == hold_in ? hold_answer : retrieve_answer),
             port);
  answer[conn_id_at] = conn;
  answer.push_back(hold_answering == HoldAnswer::refuse ? refused : accepted);
  answer.push_back(0x10);  // normal clearing, where the MP clears the call in answer
  after(hold_answer_delay + milliseconds(1), [answer] {
    follow_request(answer);
    send_frame(answer);
  });
}

void ask_facility(unsigned port, uint8_t conn, uint8_t facility) {
  Record request = header(facility_request, port);
  request[conn_id_at] = conn;
  for (const uint8_t byte : {uint8_t{0}, facility_code, facility}) request.push_back(byte);
  follow_request(request);
  send_frame(request);
}

// A call that nothing holds up takes the MP's hold, and then its retrieve. Only a refusal for a wait that
// the call would still be in (cause 115) says otherwise; the far end may refuse as it likes.
void follow_probe(unsigned port, uint8_t conn, bool carried, uint8_t cause) {
  Call& call = calls[port][conn];
  if (!call.probed) return;
  if (!carried && cause == still_waiting)
    complain("kp: port %u conn %u refused the MP's hold or retrieve, as if it still waited", port, conn);
  call.probed = carried && call.held;
  if (call.probed) after(milliseconds(1), [=] { ask_facility(port, conn, retrieve); });
}

void probe(unsigned port) {
  for (auto& [conn, call] : calls[port]) {
    if (call.held || call.facilities_owed > 0 || call.suspension_owed) continue;
    call.probed = true;
    after(milliseconds(1), [port, conn = conn] { ask_facility(port, conn, hold); });
  }
}

void answered(Call& call, bool suspension) {
  if (suspension) {
    call.suspension_owed = false;
  } else if (call.facilities_owed > 0) {
    --call.facilities_owed;
  }
  call.owed_since = now();
}

// A report of brimod's to the MP.
void follow_report(std::span<const uint8_t> frame, std::span<const uint8_t> payload) {
  const unsigned port = get_le16(frame, port_at);
  const uint8_t conn = frame[conn_id_at];
  const auto at = [&](size_t index) -> uint8_t { return index < payload.size() ? payload[index] : 0; };
  switch (frame[code_at]) {
    case call_offered: orders[port][conn].asked = now(); return;  // a new call, whatever was cleared before
    case connected:
      if (calls[port].try_emplace(conn).second) calls[port][conn].connected_at = now();
      return;
    case clearing: orders[port][conn].ended = now(); return void(calls[port].erase(conn));
    case cleared: {
      Orders& ordered = orders[port][conn];
      const bool refusal = std::ranges::find(id_in_use, std::array{at(0), at(1)}) != id_in_use.end();
      const bool awaited = ordered.refusals > 0 && now() <= ordered.refused_by &&
                           serial_of_card_at(port) == ordered.refused_on;
      if (refusal && awaited) return void(--ordered.refusals);
      ordered.refusals = 0;
      ordered.ended = now();
      return void(calls[port].erase(conn));
    }
    case restarted:
    case version_info: return forget_module(port);
    case suspension_result:
      if (calls[port].contains(conn)) answered(calls[port][conn], true);
      if (at(0) == suspended) calls[port].erase(conn);
      return;
    case facility_result:
      if (!calls[port].contains(conn)) return;
      if (at(1) == carried_out && (at(2) == hold || at(2) == retrieve))
        calls[port][conn].held = at(2) == hold;
      answered(calls[port][conn], false);
      return follow_probe(port, conn, at(1) == carried_out, at(3));
    case hold_in:
    case retrieve_in:
      if (!calls[port].contains(conn)) return;
      calls[port][conn].asked = frame[code_at];
      return answer_far_end(port, conn, frame[code_at]);
    default: return;
  }
}

void take_call(std::span<const uint8_t> frame) {
  const uint8_t code = frame[code_at];
  if (code != call_offered && code != clearing) return;
  Record response = header(code == clearing ? clearing_accepted : call_answered, get_le16(frame, port_at));
  response[conn_id_at] = frame[conn_id_at];
  Record user_info;
  if (code == call_offered && answers_with_user_info) {
    user_info = header(user_info_request, get_le16(frame, port_at));
    user_info[conn_id_at] = frame[conn_id_at];
    spell_into(user_info, header_length, "@25 03 @30 01 00 FF");
  }
  after(milliseconds(1), [response, user_info] {
    send_frame(response);
    if (!user_info.empty()) send_frame(user_info);
  });
}

void receive_call_frame(std::span<const uint8_t> record) {
  const auto payload = payload_of(record);
  const bool last = record[segment_at] == last_segment;
  if (!last || !collected.empty()) {
    trace("kp segment %02X len %zu", record[segment_at], header_length + payload.size());
  }
  for (const uint8_t byte : payload) collected.push_back(byte);
  if (last) {
    const Record message = std::exchange(collected, {});
    trace_message(record, message);
    follow_report(record, message);
  }
  if (last && takes_calls) take_call(record);
}

void receive_management_frame(std::span<const uint8_t> record) {
  trace_message(record, payload_of(record));
  follow_report(record, payload_of(record));
  if (record[code_at] == version_info && told_to_answer.value_or(answers_by_default)) {
    after(milliseconds(1), [port = get_le16(record, port_at)] { answer_handshake(port); });
  }
}

void send_scripted(const Arguments& a) {
  Record message = header(a.number("code"), a.number("port"));
  message[conn_id_at] = a.number("conn", 0);
  message[channel_at] = a.number("channel", 0);
  message[segment_at] = a.number("segment", last_segment);
  if (a.has("data")) spell_into(message, header_length, a.word("data"));
  for (uint32_t i = 0; i < a.number("times", 1); ++i) {
    if (a.has("len")) {
      send_frame(message, a.number("len"));
    } else {
      if (!a.has("segment")) follow_request(message);
      a.has("segment") ? send_frame(message) : send_segmented(message);
    }
  }
}

}  // namespace

void install() {
  Fifo::on_create([](const std::string& path, Fifo& fifo) {
    if (path == fifo_folder + "call_tx") fifo.add_reader(receive_call_frame);
    if (path == fifo_folder + "config_tx") fifo.add_reader(receive_management_frame);
  });

  script::define(
      "kp send <code:hex> port <port:0..65535> [conn <conn:0..255>] [channel <channel:0..255>] "
      "[segment <segment:hex>] [len <len:0..65535>] [times <times>] [<data:text>]",
      "sends brimod a message, in segments if it is long; with `segment` or `len` as one frame",
      send_scripted);
  script::define("kp raw <data:text>", "writes any record to brimod's FIFO", [](const Arguments& a) {
    Record record;
    spell_into(record, 0, a.word("data"));
    write_raw(record);
  });
  script::define("kp handshake <state:on|off>", "says whether the MP answers the restart handshake by itself",
                 [](const Arguments& a) { told_to_answer = a.is("state", "on"); });
  script::define("kp answers <state:on|off> [with_user_info]",
                 "says whether the MP answers calls and their clearing by itself, and whether it "
                 "sends user information right behind each answer to a call",
                 [](const Arguments& a) {
                   takes_calls = a.is("state", "on");
                   answers_with_user_info = a.has("with_user_info");
                 });
  script::define(
      "kp holds <answer:accept|refuse|clear|off> [after <delay:time>]",
      "says how the MP answers the far end's hold or retrieve: it takes it, refuses it, clears the "
      "call, or leaves it to the script",
      [](const Arguments& a) {
        const std::string& answer = a.word("answer");
        hold_answering = answer == "accept"   ? HoldAnswer::accept
                         : answer == "refuse" ? HoldAnswer::refuse
                         : answer == "clear"  ? HoldAnswer::clear
                                              : HoldAnswer::none;
        hold_answer_delay = a.has("delay") ? a.time("delay") : 0;
      });
  script::define("kp compare <user:0..65535> <network:0..65535>",
                 "complains unless the MP has the same calls in talk, and held, at both ports",
                 [](const Arguments& a) { compare_ends(a.number("user"), a.number("network")); });
  script::define("kp show <port:0..65535> conn <conn:0..255>",
                 "traces whether the MP has that call in talk, held, or none",
                 [](const Arguments& a) { show_call(a.number("port"), a.number("conn")); });
  script::define("kp probe <port:0..65535>",
                 "holds and retrieves every call in talk at the port that is not held; complains if one is "
                 "refused as if it still waited",
                 [](const Arguments& a) { probe(a.number("port")); });
  script::define("kp network [country <country:0..65535>] [operator <operator:0..255>]",
                 "sets the network that the MP names in the handshake", [](const Arguments& a) {
                   country = a.number("country", country);
                   network_operator = a.number("operator", network_operator);
                 });
  script::define("kp access <access:0..11> <side:user|network> [ptp] [layer1]",
                 "sets what the MP says of an access in the handshake", [](const Arguments& a) {
                   accesses[a.number("access")] = {a.has("ptp"), a.has("layer1"), a.is("side", "network")};
                 });
}

void answer_by_default(bool answer) { answers_by_default = answer; }

}  // namespace sim::kp
