/*
 * Registers the script commands that work digital terminals and carries them out on two things:
 * the socket's Terminal entry, which is there with or without a line, and the PhoneLink at the end
 * of its line. Plugging, unplugging and withholding change the entry, and an existing link is told
 * only of a plug or unplug. Commands that need a working terminal go through define_action, which
 * looks both up afresh at each use.
 */
#include "sim/peers/phone/phone.h"

#include "sim/board/qdasl/qdasl.h"
#include "sim/kernel/trace.h"
#include "sim/peers/phone/phone_link.h"
#include "sim/script/command.h"

namespace sim::phone {
namespace {

using script::Arguments;

constexpr uint8_t on_hook_key = 11;
constexpr uint8_t off_hook_key = 12;
constexpr uint8_t other_rate = 0x60;
constexpr std::string_view keypad = "0123456789*#";  // the keys from '0' on

const std::string subject = "phone <port:0..191> ";

// The cast holds because install() makes a PhoneLink the end of the lines. The line found may
// begin at another port, when this one is its second terminal.
PhoneLink* link_at(unsigned port) {
  const qdasl::DigitalLine* line = qdasl::line_at(port);
  return line ? static_cast<PhoneLink*>(&line->end()) : nullptr;
}

// What the stories have withheld stays withheld, whatever is plugged in, until they resume it.
void put(unsigned port, Terminal terminal) {
  // This refers to the very entry that is overwritten below, so the four counts must be copied out
  // first. The rest, lamps and ring included, comes from the new terminal.
  const Terminal& socket = terminal_at(port);
  terminal.withholds_acks = socket.withholds_acks;
  terminal.withholds_keep_alives = socket.withholds_keep_alives;
  terminal.withholds_type = socket.withholds_type;
  terminal.withholds_version = socket.withholds_version;
  terminal_at(port) = terminal;
  // The link reads the new state from the table, so it is told after the entry has been written.
  if (PhoneLink* link = link_at(port)) link->plug_changed(port);
}

void plug(const Arguments& a) {
  Terminal terminal{
      .plugged = true, .rate = a.has("fast") ? other_rate : uint8_t{0}, .capable = a.has("cti")};
  terminal.type = a.number("type", terminal.type);
  terminal.version = a.number("version", terminal.version);
  put(a.number("port"), terminal);
}

void withhold(const Arguments& a) {
  Terminal& terminal = terminal_at(a.number("port"));
  // Resuming at 0 subtracts nothing, so the unsigned count cannot wrap round. After two withholds
  // and one resume it is 1, and the part stays withheld.
  const auto change = [&](unsigned& count) { a.is("mode", "withhold") ? ++count : count -= count > 0; };
  if (a.is("what", "acks")) change(terminal.withholds_acks);
  if (a.is("what", "keep-alives")) change(terminal.withholds_keep_alives);
  if (a.is("what", "type")) change(terminal.withholds_type);
  if (a.is("what", "version")) change(terminal.withholds_version);
}

// Without a terminal and a line to it, nothing happens.
void define_action(const std::string& form, const std::string& purpose,
                   const std::function<void(PhoneLink&, unsigned port, const Arguments&)>& act) {
  script::define(subject + form, purpose, [act](const Arguments& a) {
    const unsigned port = a.number("port");
    PhoneLink* link = link_at(port);
    if (link && terminal_at(port).plugged) act(*link, port, a);
  });
}

void define_events(const std::string& word, const std::string& purpose, Event event) {
  define_action(word + " <values:bytes>", purpose,
                [event](PhoneLink& link, unsigned port, const Arguments& a) {
                  for (const uint8_t value : a.bytes("values")) link.send_event(port, event, value);
                });
}

void work_hook(PhoneLink& link, unsigned port, const Arguments& a) {
  // The hook travels as two key numbers below '0', so it cannot be mistaken for a keypad key.
  link.send_event(port, Event::key, a.is("hook", "lift") ? off_hook_key : on_hook_key);
}

void dial(PhoneLink& link, unsigned port, const Arguments& a) {
  for (const char digit : a.word("digits")) {
    // A key's number is its place in the keypad added to '0', not its character code: '5' gives
    // 53, '*' gives 58 and '#' gives 59. Other characters are skipped.
    if (const size_t key = keypad.find(digit); key != keypad.npos)
      link.send_event(port, Event::key, '0' + key);
  }
}

// The last ring order, and each lamp that has been told anything: `lamps 05:82 21:80`.
void show(const Arguments& a) {
  const unsigned port = a.number("port");
  const Terminal& terminal = terminal_at(port);
  std::string lamps;
  for (unsigned led = 0; led < terminal.lamps.size(); ++led) {
    // A lamp that has been told something holds a command from 80 to 87 hex, so 0 can stand for
    // "nothing yet".
    if (terminal.lamps[led] != 0) lamps += format(" %02X:%02X", led, terminal.lamps[led]);
  }
  trace("phone %u shows ring %s lamps%s", port,
        terminal.ring != 0 ? format("%02X", terminal.ring).c_str() : "none",
        lamps.empty() ? " none" : lamps.c_str());
}

}  // namespace

void install() {
  qdasl::terminate_lines_with([](qdasl::DigitalLine& line) { return std::make_unique<PhoneLink>(line); });

  script::define(subject + "plug [type <type:0..111>] [version <version:0..127>] [fast] [cti]",
                 "plugs a terminal in; `fast` works at the other line rate, `cti` can carry a CTI module",
                 plug);
  // Unplugging puts in a default Terminal, whose plugged is false; put() still keeps the withheld
  // counts.
  script::define(subject + "unplug", "unplugs it", [](const Arguments& a) { put(a.number("port"), {}); });
  script::define(subject + "<mode:withhold|resume> <what:acks|keep-alives|type|version>",
                 "stops or resumes a part of the protocol", withhold);

  define_action("<hook:lift|hangup>", "works the hook", work_hook);
  define_action("dial <digits:word>", "presses keypad keys", dial);
  define_events("key", "presses keys; on a data module or voice-mail unit, sends characters", Event::key);
  define_events("hold", "begins a long key press", Event::long_key_start);
  define_events("keep", "goes on with a long key press", Event::long_key_held);
  define_events("control", "sends control events", Event::control);
  define_events("status", "sends status events", Event::status);
  // Here, and for `send`, `lose` and `restart`, the port only finds the link: the action concerns
  // the whole line, not one of its two terminals.
  define_action(
      "text <id:hex> <text:bytes>", "sends a text in long frames",
      [](PhoneLink& link, unsigned, const Arguments& a) { link.send_text(a.number("id"), a.bytes("text")); });

  define_action("send <bytes:bytes>", "puts any bytes on the line",
                [](PhoneLink& link, unsigned, const Arguments& a) { link.send_bytes(a.bytes("bytes")); });
  // The count replaces what is left of an earlier one; it is not added to it.
  define_action("lose <count>", "loses the next bytes on their way to the terminal",
                [](PhoneLink& link, unsigned, const Arguments& a) { link.lose_bytes(a.number("count")); });
  script::define(subject + "show", "traces the last ring order and the lamps that it has been told", show);
  define_action("restart", "starts the link afresh",
                [](PhoneLink& link, unsigned, const Arguments&) { link.restart(); });
}

}  // namespace sim::phone
