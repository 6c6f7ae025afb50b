/*
 * Applies signals to trunk lines on behalf of script commands. Each pair of port and signal has
 * one lasting Sender, whose queue of steps plays timed changes in turn, so a second timed command
 * goes on behind the first. An untimed change clears that queue. Dialling uses the same pulses on
 * the seizure signal.
 */
#include "sim/peers/exchange.h"

#include "sim/board/trunks/trunk_line.h"
#include "sim/peers/steps.h"
#include "sim/script/command.h"

namespace sim::exchange {
namespace {

using script::Arguments;

constexpr Nanoseconds pulse_break = milliseconds(60);
constexpr Nanoseconds pulse_make = milliseconds(40);
constexpr Nanoseconds digit_pause = milliseconds(600);

// install() spells the same words in its command form; a word there without an entry here would
// make at() throw.
const std::map<std::string, FarSignal> signal_names{
    {"ringing", FarSignal::ringing}, {"battery", FarSignal::battery}, {"reversal", FarSignal::reversal},
    {"meter", FarSignal::meter},     {"ground", FarSignal::ground},   {"seizure", FarSignal::seizure},
    {"alarm", FarSignal::alarm},
};

// One signal of one trunk. Its timed changes follow each other, and a lasting one cuts them short.
class Sender {
 public:
  Sender(unsigned port, FarSignal signal) : port_(port), signal_(signal) {}

  void set(bool on) {
    // Without this, a step still waiting would later override the lasting state.
    steps_.cancel();
    TrunkLine::apply(port_, signal_, on);
  }

  void hold(bool on, Nanoseconds time) {
    steps_.add([this, on] { TrunkLine::apply(port_, signal_, on); }, time);
  }

  // Ends in the opposite of `on`. With 60 ms, a gap of 40 ms and a count of 3 it takes 300 ms.
  void pulse(bool on, Nanoseconds time, Nanoseconds gap, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
      hold(on, time);
      hold(!on, gap);
    }
  }

 private:
  unsigned port_;
  FarSignal signal_;
  Steps steps_;
};

// Queued steps hold a pointer to their Sender. Map nodes do not move and no entry is erased, which
// keeps those pointers valid.
std::map<std::pair<unsigned, FarSignal>, Sender> senders;

Sender& sender(const Arguments& arguments, FarSignal signal) {
  const unsigned port = arguments.number("port");
  // Constructs a Sender only for a new pair; a known one keeps its waiting steps.
  return senders.try_emplace({port, signal}, port, signal).first->second;
}

void change_signal(const Arguments& a) {
  Sender& signal = sender(a, signal_names.at(a.word("signal")));
  const bool on = a.is("state", "on");
  if (!a.has("time")) return signal.set(on);
  signal.pulse(on, a.time("time"), a.has("rest") ? a.time("rest") : 0, a.number("count", 1));
}

void dial(const Arguments& a) {
  const std::string& digits = a.word("digits");
  if (digits.find_first_not_of("0123456789") != std::string::npos) throw script::BadScript("expected digits");
  Sender& loop = sender(a, FarSignal::seizure);
  for (const char digit : digits) {
    // A zero is ten breaks. Dialling 12 takes 100 + 600 + 200 + 600 ms, or 1.5 seconds. The first
    // step is already a break, so the line should be seized beforehand.
    loop.pulse(false, pulse_break, pulse_make, digit == '0' ? 10 : digit - '0');
    loop.hold(true, digit_pause);
  }
}

}  // namespace

void install() {
  const std::string signal =
      "trunk <port:64..191> <signal:ringing|battery|reversal|meter|ground|seizure|alarm> <state:on|off>";
  script::define(signal, "makes the far end apply or remove a signal", change_signal);
  script::define(signal + " for <time:time> [rest <rest:time>] [times <count:1..1000>]",
                 "the same for a time; then the opposite holds, at least for the rest", change_signal);
  script::define("trunk <port:64..191> dial <digits:word>", "makes the far end dial by pulses, ten a second",
                 dial);
}

}  // namespace sim::exchange
