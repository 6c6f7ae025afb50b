/*
 * Plays the same BRI call over and over against libpri, and takes the host time that brimod's
 * threads and libpri spent after each one. The medians of the two series are the result. Each
 * script line waits for its answer before the next is given, so a call is fully released before
 * another begins.
 */
#include "tests/bench/isdn_call.h"

#include <algorithm>

#include "sim/kernel/probe.h"
#include "sim/script/player.h"
#include "tests/interop/peers.h"

namespace bench {
namespace {

// Odd, so that the median is a true middle value: index 500, with 500 values on either side.
constexpr unsigned call_count = 1001;

// All of brimod's threads, with the polls that find nothing to do while the call lasts.
class BrimodTime : public sim::Probe {
 public:
  void enters(const RtThread& thread) override {
    if (thread.module == "brimod") stopwatch_.start();
  }
  // Called for every thread, so the stopwatch is also stopped when it was not running.
  void leaves(const RtThread& /*thread*/) override { stopwatch_.stop(); }

  double take() { return stopwatch_.take(); }

 private:
  interop::Stopwatch stopwatch_;
};

void play(std::initializer_list<std::string> lines) {
  for (const std::string& line : lines) sim::script::play(line);
}

void call_out() {
  play({"kp send 41 port 64 conn 1 " + std::string(setup_data), "expect 2s pri setup *", "pri proceed",
        "expect 1s kp 6 66 *", "pri alert", "expect 1s kp 6 65 *", "pri answer", "expect 1s kp 6 62 *",
        "kp send 43 port 64 conn 1", "expect 1s pri disconnected *", "expect 1s kp 6 64 *"});
}

void call_in(unsigned number) {
  // Ids follow the count of incoming calls: call 0 has 128, call 126 has 254, and call 127 starts
  // again at 128. An extra incoming call before or between these would put every later id out of
  // step.
  const std::string call = " port 64 conn " + std::to_string(offered_call_id(number));
  play({"pri call 301 from 4711 complete", "expect 2s kp 6 61" + call + " *", "kp send 45" + call,
        "expect 1s pri alerting", "kp send 42" + call, "expect 1s pri connected *", "pri hangup 16",
        "expect 1s kp 6 63 *", "kp send 44" + call, "expect 1s kp 6 64 *"});
}

// Leaves out the calls during which the host ran another process.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

CallFigures measure_calls(Direction direction) {
  interop::install_libpri();
  play({"slot 1 uni bri", "kp access 0 user ptp", "load", "await cards", "pri network ptp", "wait 30s"});

  // Static because sim::probe still points to it after the return. It is installed after the 30 s
  // wait, which keeps brimod's start-up out of the first figure.
  static BrimodTime brimod_time;
  sim::probe = &brimod_time;
  std::vector<double> brimod;
  std::vector<double> libpri;
  for (unsigned number = 0; number < call_count; ++number) {
    direction == Direction::outgoing ? call_out() : call_in(number);
    play({"wait 200ms"});  // for the last frames and their acknowledgements
    brimod.push_back(brimod_time.take());
    libpri.push_back(interop::libpri_time.take());
  }
  return {median(brimod), median(libpri)};
}

}  // namespace bench
