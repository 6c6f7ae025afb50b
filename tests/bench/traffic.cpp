/*
 * Loads one family into both slots, lets it settle, and then measures it in two ways. First, Watch
 * follows 40 rounds step by step, checks each answer, and notes delays, tick lengths and memory
 * blocks on the virtual clock. Then the probe is removed and the host's time is taken for a busy
 * stretch and an idle one. Families, steps and bursts refer to each other by pointer, so the
 * family has to outlive its bursts.
 */
#include "tests/bench/traffic.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "sim/kernel/pattern.h"
#include "sim/kernel/probe.h"
#include "sim/kernel/trace.h"
#include "sim/script/player.h"

namespace bench {
namespace {

namespace script = sim::script;

constexpr Nanoseconds tick_period = milliseconds(10);
constexpr Nanoseconds settling_time = seconds(150);  // the digital lines are checked for two minutes
constexpr Nanoseconds timed_stretch = seconds(600);

// Each round begins a little later, so that the rounds meet every phase of the modules' periods.
constexpr Nanoseconds slip = microseconds(3700);
constexpr unsigned watched_rounds = 40;

// A step, spelled out for every line.
struct Burst {
  const Step* step;
  std::vector<script::Command> commands;
  std::vector<std::string> answers;
};
using Round = std::vector<Burst>;

// Slot 1 comes first, with its lines in order. An empty text gives an empty list, which is how a
// step without an answer ends up with nothing to wait for.
std::vector<std::string> for_every_line(const Family& family, const std::string& text, unsigned round) {
  std::vector<std::string> texts;
  for (const unsigned slot : {1, 2}) {
    for (unsigned line = 0; line < family.lines && !text.empty(); ++line) {
      std::string& spelled = texts.emplace_back(text);
      for (const auto& [name, value] : family.traffic.names(slot, line, round)) {
        if (const size_t at = spelled.find(name); at != std::string::npos)
          spelled.replace(at, name.size(), value);
      }
    }
  }
  return texts;
}

Round spell_round(const Family& family, unsigned number) {
  Round round;
  for (const Step& step : family.traffic.round) {
    Burst& burst = round.emplace_back(Burst{&step, {}, for_every_line(family, step.answer, number)});
    for (const std::string& line : for_every_line(family, step.command, number)) {
      burst.commands.push_back(script::parse_command(line));
    }
  }
  return round;
}

void play(const Burst& burst) {
  for (const script::Command& command : burst.commands) script::play(command);
  // The full duration passes even if all answers came early, so a round has a fixed length.
  script::wait(burst.step->duration);
}

class Watch : public sim::Probe {
 public:
  explicit Watch(TrafficFigures& figures) : figures_(figures) {
    // The listener holds this object's address, so a Watch must neither move nor be destroyed
    // while traces are written.
    sim::on_trace([this](const sim::TraceLine& line) { notice(line); });
  }

  void begin_traffic() { in_traffic_ = true; }

  void follow(const Burst& burst) {
    awaited_ = burst.answers;
    // With no answer to wait for, the delay stays 0. Otherwise it ends with the last line to
    // answer, so it is that of the slowest line.
    const Nanoseconds start = last_answer_ = sim::now();
    play(burst);
    if (!awaited_.empty()) throw script::Failure("expected '" + awaited_.front() + "'");
    const Nanoseconds delay = last_answer_ - start;
    if (burst.step->delay == Delay::off_hook) figures_.off_hook = std::max(figures_.off_hook, delay);
    if (burst.step->delay == Delay::command) figures_.command = std::max(figures_.command, delay);
  }

  // A tick lasts from when it is due until its thread sleeps again, with all that holds it up in between.
  void sleeps(const RtThread& thread, Nanoseconds wake_up) override {
    if (!in_traffic_ || thread.name != "tSP_10MSEC") return;
    // wake_up is when the next tick is due, so one period earlier is when this one was. With
    // wake_up at 110 ms and sleep at 103 ms, the tick took 3 ms, a share of 0.3.
    const Nanoseconds taken = sim::now() - (wake_up - tick_period);
    figures_.tick_share = std::max(figures_.tick_share, static_cast<double>(taken) / tick_period);
    if (taken > tick_period) ++figures_.missed_ticks;
  }

  void allocates(size_t /*size*/) override {
    ++(in_traffic_ ? figures_.later_blocks : figures_.start_up_blocks);
  }

 private:
  void notice(const sim::TraceLine& line) {
    const auto answered = [&](const std::string& pattern) { return sim::matches(pattern, line.text); };
    // One trace line may settle several patterns. Outside follow() the list is empty, so nothing
    // is matched during the speed runs.
    if (std::erase_if(awaited_, answered) > 0) last_answer_ = line.time;
  }

  TrafficFigures& figures_;
  bool in_traffic_ = false;
  std::vector<std::string> awaited_;
  Nanoseconds last_answer_ = 0;
};

void bring_into_service(const Family& family) {
  script::play("slot 1 " + family.card);
  script::play("slot 2 " + family.card);
  for (const std::string& wiring : family.traffic.wiring) {
    for (const std::string& line : for_every_line(family, wiring, 0)) script::play(line);
  }
  script::play("load");
  script::play("service country 1");
  script::wait(settling_time);
}

Speed speed_of(const std::function<void()>& work) {
  using Seconds = std::chrono::duration<double>;
  const Nanoseconds virtual_start = sim::now();
  const auto wall_start = std::chrono::steady_clock::now();
  const std::clock_t cpu_start = std::clock();
  work();
  const double cpu = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  const double wall = Seconds(std::chrono::steady_clock::now() - wall_start).count();
  const double simulated = Seconds(std::chrono::nanoseconds(sim::now() - virtual_start)).count();
  // 600 simulated seconds in 2 s of wall time give 300.
  return {simulated / wall, simulated / cpu};
}

// The commands are parsed beforehand; playing them and formatting the trace are part of the figure.
Speed busy_speed(const Family& family) {
  std::vector<Burst> bursts;
  Nanoseconds planned = 0;
  // The numbering goes on from the watched rounds because the ISDN call ids depend on it. Whole
  // rounds are added until the stretch is filled: a station round lasts 21 s, so 29 of them make
  // 609 s.
  for (unsigned round = watched_rounds; planned < timed_stretch; ++round) {
    for (Burst& burst : spell_round(family, round)) {
      planned += burst.step->duration;
      bursts.push_back(std::move(burst));
    }
  }
  return speed_of([&] { std::for_each(bursts.begin(), bursts.end(), play); });
}

}  // namespace

TrafficFigures measure_traffic(const Family& family) {
  static TrafficFigures figures;
  static Watch watch(figures);  // the trace keeps its listeners for good

  sim::probe = &watch;
  bring_into_service(family);
  watch.begin_traffic();
  for (unsigned round = 0; round < watched_rounds; ++round) {
    for (const Burst& burst : spell_round(family, round)) watch.follow(burst);
    // Steps last multiples of 500 ms, so by themselves they would keep every round at the same
    // phase of the 10 ms tick. With the slip, rounds start 0, 3.7, 7.4 and then 1.1 ms into it.
    script::wait(slip);
  }

  sim::probe = nullptr;
  figures.busy = busy_speed(family);
  figures.idle = speed_of([] { script::wait(timed_stretch); });
  return figures;
}

}  // namespace bench
