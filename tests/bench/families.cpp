/*
 * Spells out, for each card family, the script that keeps every line of both slots busy. Each text
 * is a template: the family's name function turns a slot, a line and a round into values for the
 * $names, and a step pairs a command with the trace line that must follow it. Only the first
 * occurrence of a name in a text is replaced, so a text may use each name once. A round has to
 * leave its lines at rest, because the next one starts from there.
 */
#include "tests/bench/families.h"

#include "sim/board/board.h"
#include "sim/kernel/trace.h"
#include "tests/bench/isdn_call.h"

namespace bench {
namespace {

using sim::board::ports_per_slot;
using std::to_string;

// A line talks to the one in the same place of the other slot.
Names port_names(unsigned slot, unsigned line, unsigned /*round*/) {
  const unsigned mate = (3 - slot) * ports_per_slot + line;
  return {{"$slot", to_string(slot)},
          {"$line", sim::format("%02X", line)},
          {"$port", to_string(slot * ports_per_slot + line)},
          {"$mate", sim::format("%02X 00", mate)}};
}

// The two accesses of a module are cabled together, and each B channel between them is a line.
Names channel_names(unsigned slot, unsigned line, unsigned round) {
  const unsigned module = line / 2;
  const unsigned channel = line % 2;
  const unsigned access = (slot - 1) * 2 * sim::module_places + 2 * module;
  const unsigned port = slot * ports_per_slot + 4 * module;
  return {{"$user", to_string(access)},
          {"$network", to_string(access + 1)},
          {"$caller", sim::format("port %u conn %u", port, 1 + channel)},
          {"$callee", sim::format("port %u conn %u", port + 2, offered_call_id(2 * round + channel))}};
}

// The mate gives the same command in the same step, so the pair ends up connected both ways. The
// answer accepts any port as the source.
const Step connect{"send 00/0 port $port $mate 00 00", "hears port $port <- port *", milliseconds(500),
                   Delay::command};
const Step disconnect{"send 00/4 port $port", "hears port $port <- nothing", milliseconds(500),
                      Delay::command};

// Of the two lifts in a round, only the one without ringing counts as off-hook delay.
Traffic stations() {
  return {port_names,
          {},
          {{"send 0C/1 port $port 01 00", "line $port ringing on", seconds(4)},
           {"line $port lift", "mp 6 01/?? port $port *", seconds(1)},
           {"send 0C/1 port $port 00 00", "", milliseconds(500)},
           {"line $port hangup", "mp 6 02/?? port $port *", seconds(2)},
           {"line $port lift", "mp 6 01/?? port $port *", milliseconds(500), Delay::off_hook},
           {"line $port dial 4567890", "mp 6 04/00 port $port *", seconds(10)},
           connect,
           disconnect,
           {"line $port hangup", "mp 6 02/?? port $port *", seconds(2)}}};
}

Traffic phones() {
  return {port_names,
          {"phone $port plug"},
          {{"phone $port lift", "mp 6 01/00 port $port *", milliseconds(500), Delay::off_hook},
           {"send 14/0 port $port 01", "phone $port gets 89 *", milliseconds(500), Delay::command},
           {"phone $port dial 4567890", "mp 6 04/00 port $port *", seconds(1)},
           {"send 25/2 port $port 04 \"2001\" 06 \"Lounge\"", "phone $port gets *", seconds(2)},
           connect,
           disconnect,
           {"phone $port hangup", "mp 6 02/00 port $port *", milliseconds(500)}}};
}

// The last byte of each 03/1 command comes back in its answer, 07 as 30/07 and 08 as 30/08, so
// neither answer can pass for the other.
Traffic trunks() {
  const Step release{"send 0E/2 port $port", "mp 6 0B/00 port $port *", seconds(2)};
  return {port_names,
          {},
          {{"trunk $port ringing on", "mp 6 01/?? port $port *", seconds(1)},
           {"send 0E/3 port $port 00", "trunk $port loop closed", seconds(1), Delay::command},
           connect,
           disconnect,
           release,
           {"send 0E/1 port $port", "trunk $port loop closed", seconds(1), Delay::command},
           {"send 03/1 port $port 00 00 00 00 07", "mp 2 30/07 port $port *", milliseconds(2500)},
           {"send 03/1 port $port 09 00 00 00 08", "mp 2 30/08 port $port *", milliseconds(2500)},
           release}};
}

Traffic span() {
  return {
      port_names,
      {"card $slot mode 02"},
      {{"card $slot event 01 00 00 $line", "mp 6 01/?? port $port *", milliseconds(500), Delay::off_hook},
       {"card $slot event 04 00 07 $line", "mp 6 04/07 port $port *", milliseconds(500)},
       {"send 20/2 port $port 10", "card $slot command 08 00 10 $line *", milliseconds(500), Delay::command},
       {"card $slot event 02 00 00 $line", "mp 6 02/?? port $port *", milliseconds(500)}}};
}

// None of these steps is timed, so both delays of this family stay 0.
Traffic isdn_calls() {
  return {channel_names,
          {"kp access $user user ptp", "kp access $network network ptp", "dchan $user cable $network"},
          {{"kp send 41 $caller " + std::string(setup_data), "kp 6 61 $callee *", seconds(1)},
           {"kp send 45 $callee", "kp 6 65 $caller *", seconds(1)},
           {"kp send 42 $callee", "kp 6 62 $caller *", seconds(1)},
           {"kp send 43 $callee", "kp 6 63 $caller *", seconds(1)},
           {"kp send 44 $caller", "kp 6 64 $callee *", seconds(1)}}};
}

}  // namespace

// The card text is played as it stands behind the slot number, and the program's argument is
// matched against it too.
std::vector<Family> families() {
  return {
      {"slc16", 16, stations()},
      {"slac16", 16, stations()},
      {"vxt16", 16, stations()},
      {"uni slm slm slm", 12, stations()},
      {"uni dxt dxt dxt", 12, stations()},
      {"dli16", 16, phones()},
      {"uni dlm dlm dlm", 12, phones()},
      {"loop8", 8, trunks()},
      {"qslac16", 16, trunks()},
      {"uni trm trm trm", 12, trunks()},
      {"t1", 24, span()},
      {"uni bri bri bri", 6, isdn_calls()},
  };
}

}  // namespace bench
