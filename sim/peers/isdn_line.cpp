/*
 * Simulates the line behind each of twelve ISDN accesses. Records written to the driver reach
 * serve(), which changes the line's state or sends a frame on to the far end after a frame time;
 * frames for the access come back through arrive() into the driver's queue. The far end is just a
 * function, be it a data link peer, a cable to another access or a listener that ignores frames.
 * All of this shares `lines`, and plug() resets an access before new equipment takes over.
 */
#include "sim/peers/isdn_line.h"

#include <array>
#include <map>
#include <memory>
#include <optional>

#include "sim/kernel/clock.h"
#include "sim/kernel/trace.h"
#include "sim/peers/isdn_device.h"
#include "sim/peers/lapd_peer.h"
#include "sim/script/command.h"

namespace sim::isdn_line {
namespace {

constexpr Nanoseconds activation_time = milliseconds(20);
constexpr Nanoseconds frame_time = milliseconds(5);

struct Line {
  bool network_side = false;
  bool active = false;
  bool cut = false;
  unsigned sent_to_lose = 0;
  unsigned received_to_lose = 0;
  std::function<void(const Frame&)> far_end;
  // Kept in pairs: when one access names another, that one names it back. cable() sets both and
  // plug() clears both.
  std::optional<unsigned> cabled_to;
  // Null while the far end is a cable or a plain listener.
  std::unique_ptr<LapdPeer> peer;
  std::optional<Nanoseconds> parks_after;  // the equipment takes calls, and acknowledges a SUSPEND this late
  unsigned plugged = 0;  // counts the equipment plugged in, so that a late answer finds its own
};

std::array<Line, 12> lines;

// The driver's records about a line. Frames are for the data link, the rest for layer-1 management.
enum Code : uint8_t {
  activate_request = 65,
  deactivate_request = 66,
  frame_request = 67,
  activated = 97,
  deactivated = 98,
  frame_received = 99,
};

void report(unsigned access, Code code, const Frame& frame = {}) {
  const uint8_t entity = code == frame_received ? 'd' : 'P';
  isdn_device::deliver({'D', entity, static_cast<uint8_t>(access), 0, 0, code, frame});
}

const std::map<uint8_t, const char*> message_names = {
    {0x01, "ALERTING"},         {0x02, "CALL-PROCEEDING"}, {0x03, "PROGRESS"},     {0x05, "SETUP"},
    {0x07, "CONNECT"},          {0x0D, "SETUP-ACK"},       {0x0F, "CONNECT-ACK"},  {0x20, "USER-INFO"},
    {0x21, "SUSPEND-REJECT"},   {0x22, "RESUME-REJECT"},   {0x24, "HOLD"},         {0x25, "SUSPEND"},
    {0x26, "RESUME"},           {0x28, "HOLD-ACK"},        {0x2D, "SUSPEND-ACK"},  {0x2E, "RESUME-ACK"},
    {0x30, "HOLD-REJECT"},      {0x31, "RETRIEVE"},        {0x33, "RETRIEVE-ACK"}, {0x37, "RETRIEVE-REJECT"},
    {0x45, "DISCONNECT"},       {0x46, "RESTART"},         {0x4D, "RELEASE"},      {0x4E, "RESTART-ACK"},
    {0x5A, "RELEASE-COMPLETE"}, {0x62, "FACILITY"},        {0x6E, "NOTIFY"},       {0x75, "STATUS-ENQUIRY"},
    {0x7B, "INFORMATION"},      {0x7D, "STATUS"},
};

// The Q.931 message in an I or UI frame of SAPI 0, if there is one with a name.
void trace_message(unsigned access, const char* direction, std::span<const uint8_t> frame) {
  if (frame.size() < 4 || frame[0] >> 2 != 0 || ((frame[2] & 1) != 0 && frame[2] != 0x03)) return;
  const auto message = frame.subspan(frame[2] == 0x03 ? 3 : 4);
  // Byte 1 is the length of the call reference, and the type follows the reference. In 08 01 81 05
  // the reference is 81 and the type, at index 3, is SETUP. References longer than one byte are
  // not traced.
  if (message.size() < 3 || message[0] != 0x08 || message[1] > 1 || message.size() < 3U + message[1]) return;
  const auto name = message_names.find(message[2 + message[1]]);
  if (name == message_names.end()) return;
  const std::string reference = message[1] == 0 ? "none" : format("%02X", message[2]);
  trace("q931 %u %s %s ref %s%s", access, direction, name->second, reference.c_str(),
        hex(message.subspan(3 + message[1])).c_str());
}

// Traces a frame at its access, and tells whether it gets through.
bool passes(unsigned access, const char* direction, unsigned& to_lose, const Frame& frame) {
  // Decided before the counter drops, so a count of 2 loses exactly the next two frames. Frames
  // that an inactive line loses use up the count as well.
  const bool lost = !lines[access].active || to_lose > 0;
  if (to_lose > 0) --to_lose;
  trace("dchan %u %s%s%s", access, lost ? "lost " : "", direction, hex(frame).c_str());
  if (!lost) trace_message(access, direction, frame);
  return !lost;
}

void arrive(unsigned access, const Frame& frame) {
  if (passes(access, "rx", lines[access].received_to_lose, frame)) report(access, frame_received, frame);
}

// A cable has one state, which both of its ends see.
void for_both_ends(unsigned access, const std::function<void(unsigned)>& action) {
  action(access);
  if (const auto other = lines[access].cabled_to) action(*other);
}

void set_active(unsigned access, bool active) {
  // Coming up needs equipment at the far end and an uncut cable. Going down is never refused.
  if (active && (lines[access].cut || !lines[access].far_end)) return;
  for_both_ends(access, [active](unsigned end) {
    // An end that is already in the wanted state gets no second trace or report, so callers need
    // not check first.
    if (std::exchange(lines[end].active, active) == active) return;
    trace("dchan %u %s", end, active ? "active" : "inactive");
    if (!active && lines[end].peer) lines[end].peer->lose_link();
    report(end, active ? activated : deactivated);
  });
}

void activate(unsigned access) {
  // The state does not change here, so set_active() would stay silent; the request still gets its
  // answer.
  if (lines[access].active) return report(access, activated);
  // The conditions are tested when the time is up: if the cable is cut meanwhile, the line stays
  // down and nothing is reported.
  after(activation_time, [access] { set_active(access, true); });
}

void transmit(unsigned access, const Frame& frame) {
  if (!passes(access, "tx", lines[access].sent_to_lose, frame)) return;
  after(frame_time, [access, frame] {
    // The line may have gone down while the frame was under way. plug() takes a line down before
    // it replaces far_end, so an active line has one to call.
    if (lines[access].active) lines[access].far_end(frame);
  });
}

void serve(const isdn_device::Message& request) {
  // The driver passes on each well-formed record, whatever access it names, so the index is
  // checked here.
  if (request.access >= lines.size()) return;
  if (request.code == activate_request) activate(request.access);
  if (request.code == deactivate_request) set_active(request.access, false);
  if (request.code == frame_request) transmit(request.access, request.data);
}

void cable(unsigned first, unsigned second) {
  if (first == second) throw script::BadScript("expected two different accesses");
  // Both ends are plugged before they are linked, because plug() clears cabled_to. A frame crosses
  // in one frame time: transmit() waits, and arrive() reports at once.
  plug(first, [second](const Frame& frame) { arrive(second, frame); });
  plug(second, [first](const Frame& frame) { arrive(first, frame); });
  lines[first].cabled_to = second;
  lines[second].cabled_to = first;
}

constexpr uint8_t protocol_discriminator = 0x08, reference_flag = 0x80;
constexpr uint8_t setup = 0x05, connect = 0x07, suspend = 0x25, suspend_ack = 0x2D;
constexpr std::array<uint8_t, 3> first_b_channel = {0x18, 0x01, 0x89};  // channel identification, exclusive

// A network that takes each call at once on the first B channel, and parks it when asked, only late. Each
// answer names the reference of the message that it answers, from the other side of the call.
void serve_as_parking_network(unsigned access, const Frame& message) {
  const auto delay = lines[access].parks_after;
  // The first size test protects the two header bytes, the last one the reference and the type. A
  // message without a call reference gets no answer.
  if (!delay || message.size() < 3 || message[0] != protocol_discriminator || message[1] < 1 ||
      message.size() < 3U + message[1])
    return;
  const uint8_t type = message[2 + message[1]];
  if (type != setup && type != suspend) return;
  // Copies everything before the type, then flips the top bit of the reference. A SETUP that
  // starts 08 01 01 05 is answered with 08 01 81 07 18 01 89.
  Frame answer(message.begin(), message.begin() + 2 + message[1]);
  answer[2] ^= reference_flag;
  if (type == setup) {
    answer.push_back(connect);
    answer.insert(answer.end(), first_b_channel.begin(), first_b_channel.end());
    return lines[access].peer->say(answer);
  }
  answer.push_back(suspend_ack);
  // The count tells whether the same equipment is still there. If it was 3 at the SUSPEND and
  // something else has been plugged in since, it is 4 and the answer is dropped.
  after(*delay, [access, plugged = lines[access].plugged, answer] {
    if (lines[access].plugged == plugged && lines[access].peer) lines[access].peer->say(answer);
  });
}

void plug_peer(unsigned access) {
  // plug() has to come first, as it destroys the peer of the line. The function looks the peer up
  // at each call, so it can be set before the peer exists.
  plug(access, [access](const Frame& frame) { lines[access].peer->receive(frame); });
  // The second function reads the line at each call, so a later change of side by ioctl takes
  // effect without plugging in again.
  lines[access].peer = std::make_unique<LapdPeer>([access](const Frame& frame) { send_to(access, frame); },
                                                  [access] { return !lines[access].network_side; });
  lines[access].peer->on_message(
      [access](const Frame& message) { serve_as_parking_network(access, message); });
}

LapdPeer& peer_of(unsigned access) {
  // Replaces a cable or a listener, so a `say` on a cabled access also unplugs the cable.
  if (!lines[access].peer) plug_peer(access);
  return *lines[access].peer;
}

void plug_listener(unsigned access) {
  // Even an idle far end must be a real function, since set_active() refuses a line without one.
  plug(access, [](const Frame&) {});
}

void define_commands() {
  using script::Arguments;
  const auto define = [](const std::string& form, const char* purpose, auto action) {
    // Puts the access number in front of each form and passes it to the action, which is copied
    // into the command.
    script::define("dchan <access:0..11> " + form, purpose,
                   [action](const Arguments& a) { action(a.number("access"), a); });
  };
  define("cable <other:0..11>", "cables two accesses to each other",
         [](unsigned access, const Arguments& a) { cable(access, a.number("other")); });
  define("peer", "plugs in equipment that runs the data link and leaves the messages to the script",
         [](unsigned access, const Arguments&) { plug_peer(access); });
  define("say <message:bytes>", "makes that equipment send a Q.931 message",
         [](unsigned access, const Arguments& a) { peer_of(access).say(a.bytes("message")); });
  define("parks after <delay:time>",
         "makes that equipment answer each SETUP with a CONNECT, and each SUSPEND with a SUSPEND ACK once "
         "the delay has passed",
         [](unsigned access, const Arguments& a) {
           // The peer has to be there before the delay is set, because plugging one in clears
           // parks_after.
           peer_of(access);
           lines[access].parks_after = a.time("delay");
         });
  define("broadcast <message:bytes>", "makes that equipment send a Q.931 message to all terminals",
         [](unsigned access, const Arguments& a) { peer_of(access).broadcast(a.bytes("message")); });
  define("raw", "plugs in equipment that activates the line and answers no frame",
         [](unsigned access, const Arguments&) { plug_listener(access); });
  define("frame <frame:bytes>", "sends the access a raw frame", [](unsigned access, const Arguments& a) {
    // Equipment that is already plugged in stays; a listener is added only where there is none.
    if (!lines[access].far_end) plug_listener(access);
    send_to(access, a.bytes("frame"));
  });
  // Sets the count rather than adding to it, so 0 ends a loss that is still pending.
  define("lose <count> <way:tx|rx>", "loses the next frames that the access sends or would receive",
         [](unsigned access, const Arguments& a) {
           (a.is("way", "tx") ? lines[access].sent_to_lose : lines[access].received_to_lose) =
               a.number("count");
         });
  define("<state:cut|mend>", "cuts or mends the cable", [](unsigned access, const Arguments& a) {
    const bool cut = a.is("state", "cut");
    // Mending only clears the flag. The line stays down until the next activation request or frame
    // from the far end. plug() does not clear a cut either.
    for_both_ends(access, [cut](unsigned end) { lines[end].cut = cut; });
    if (cut) set_active(access, false);
  });
}

}  // namespace

void install() {
  isdn_device::on_write(serve);
  isdn_device::on_mode([](unsigned access, bool network) { lines.at(access).network_side = network; });
  define_commands();
}

// Whatever was plugged in before goes, and the line with it: new equipment activates it anew.
void plug(unsigned access, std::function<void(const Frame&)> far_end) {
  Line& line = lines.at(access);
  // Goes first, while the old peer and the cable are still in place, so that the peer loses its
  // link and both ends of the cable report the change.
  set_active(access, false);
  if (const auto other = line.cabled_to) {
    // The other end is left with nothing plugged in and cannot become active until it gets new
    // equipment.
    lines[*other].far_end = nullptr;
    lines[*other].cabled_to = line.cabled_to = std::nullopt;
  }
  line.peer.reset();
  line.parks_after.reset();
  ++line.plugged;
  line.far_end = std::move(far_end);
}

void send_to(unsigned access, const Frame& frame) {
  // The far end brings the line up at once, without the activation time. If the line is cut or has
  // no equipment it stays down, and arrive() traces the frame as lost.
  set_active(access, true);
  after(frame_time, [access, frame] { arrive(access, frame); });
}

}  // namespace sim::isdn_line
