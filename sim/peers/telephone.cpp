/*
 * Works the loop contact and the tone keys of telephones on station lines, as a script tells it.
 * Each port gets one Telephone at its first command and keeps it, so timed actions from successive
 * commands queue up in its Steps. Lifting, hanging up or setting the contact for good empties that
 * queue and takes effect at once.
 */
#include "sim/peers/telephone.h"

#include "sim/board/station_line.h"
#include "sim/peers/steps.h"
#include "sim/script/command.h"

namespace sim::telephone {
namespace {

using script::Arguments;

// Break and make add up to 100 ms, which gives the ten pulses a second.
constexpr Nanoseconds pulse_break = milliseconds(60);
constexpr Nanoseconds pulse_make = milliseconds(40);
constexpr Nanoseconds digit_pause = milliseconds(600);
constexpr Nanoseconds tone_period = milliseconds(200);
constexpr Nanoseconds flash_time = milliseconds(500);

// One hand works a telephone: timed actions follow each other, and the hook cuts them short.
class Telephone {
 public:
  explicit Telephone(unsigned port) : port_(port) {}

  // The queue is emptied first, or a pulse still waiting would move the contact again later.
  void set_hook(bool closed) {
    steps_.cancel();
    StationLine::set_contact(port_, closed);
  }

  // The time only delays the next action; the contact stays as set when it is over.
  void hold(bool closed, Nanoseconds time) {
    steps_.add([this, closed] { StationLine::set_contact(port_, closed); }, time);
  }

  // The contact ends as the opposite of closed, whatever it was before: `open for` leaves the loop
  // closed. The second step takes no time, so what follows it need not wait.
  void interrupt(bool closed, Nanoseconds time) {
    hold(closed, time);
    hold(!closed, 0);
  }

  // Digit 3 takes 3 times 100 ms and then the 600 ms pause, 900 ms in all. The pause keeps the
  // next digit's pulses from joining this train.
  void pulse(unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
      hold(false, pulse_break);
      hold(true, pulse_make);
    }
    hold(true, digit_pause);
  }

  void show() const { StationLine::show(port_); }

  void press(char key) {
    steps_.add([this, key] { StationLine::dial_tone(port_, key); }, tone_period);
  }

 private:
  unsigned port_;
  Steps steps_;
};

// Queued actions point to their Telephone, so it has to stay in place, as elements of a map do.
std::map<unsigned, Telephone> telephones;

void define(const std::string& form, const std::string& purpose,
            const std::function<void(Telephone&, const Arguments&)>& handler) {
  script::define("line <port:64..191> " + form, purpose, [=](const Arguments& a) {
    handler(telephones.try_emplace(a.number("port"), a.number("port")).first->second, a);
  });
}

// The whole word is checked before the first key is worked, so a bad key means that nothing is
// dialled.
const std::string& keys_of(const Arguments& arguments, const char* allowed) {
  const std::string& keys = arguments.word("keys");
  if (keys.find_first_not_of(allowed) != std::string::npos) {
    throw script::BadScript(std::string("expected only ") + allowed);
  }
  return keys;
}

}  // namespace

void install() {
  define("lift", "lifts the handset", [](Telephone& phone, const Arguments&) { phone.set_hook(true); });
  define("hangup", "replaces the handset", [](Telephone& phone, const Arguments&) { phone.set_hook(false); });
  define("flash", "opens the loop for half a second",
         [](Telephone& phone, const Arguments&) { phone.interrupt(false, flash_time); });
  define("<contact:close|open> [for <time:time>]", "works the loop contact, for good or for a time",
         [](Telephone& phone, const Arguments& a) {
           const bool closed = a.is("contact", "close");
           // With a time the change waits its turn behind queued actions; without one it cancels
           // them.
           a.has("time") ? phone.interrupt(closed, a.time("time")) : phone.set_hook(closed);
         });
  define("dial <keys:word>", "dials by pulses, ten a second", [](Telephone& phone, const Arguments& a) {
    // The digit 0 is sent as ten pulses, since none could not be told from silence.
    for (const char key : keys_of(a, "0123456789")) phone.pulse(key == '0' ? 10 : key - '0');
  });
  define("pulses <count:1..1000>", "sends one train of dial pulses",
         [](Telephone& phone, const Arguments& a) { phone.pulse(a.number("count")); });
  define("show", "traces what the circuit puts on the wires now",
         [](Telephone& phone, const Arguments&) { phone.show(); });
  define("tones <keys:word>", "dials by tones, for a line chip that hears them",
         [](Telephone& phone, const Arguments& a) {
           for (const char key : keys_of(a, "0123456789*#ABCD")) phone.press(key);
         });
}

}  // namespace sim::telephone
