/*
 * Plays keyed digits and call-progress tones into the switch on a port's channel. Each command
 * finds the Player of that channel and gives it either one steady sound or a list to be played
 * with pauses. A player has a single timer, so a new command replaces what the channel was
 * sending.
 */
#include "sim/peers/sounds.h"

#include <map>

#include "sim/board/engine/time_switch.h"
#include "sim/kernel/clock.h"
#include "sim/script/command.h"

namespace sim {
namespace {

using engine::Sound;
using engine::Tone;
using script::Arguments;

constexpr Nanoseconds usual_key_time = milliseconds(80);

const std::map<std::string, Tone> tones{{"dial", Tone::dial},
                                        {"ringback", Tone::ringback},
                                        {"busy", Tone::busy},
                                        {"unobtainable", Tone::unobtainable}};

// Sounds in turn, each followed by a pause.
class Player {
 public:
  explicit Player(unsigned channel) : channel_(channel) {}

  // Stopping the timer ends a sequence under way, which would otherwise go on over this sound. An
  // empty Sound is silence.
  void hold(Sound sound) {
    timer_.stop();
    engine::emit(channel_, sound);
  }

  void play(std::vector<Sound> sounds, Nanoseconds on, Nanoseconds off) {
    sounds_ = std::move(sounds);
    on_ = on;
    off_ = off;
    start(0);
  }

 private:
  // Digits "12" at the usual times sound from 0 to 80 ms and from 160 to 240 ms; the player is
  // done at 320 ms. An empty list gives silence at once.
  void start(size_t index) {
    if (index == sounds_.size()) return hold({});
    hold(sounds_[index]);
    timer_.start(on_, [this, index] {
      engine::emit(channel_, {});
      timer_.start(off_, [this, index] { start(index + 1); });
    });
  }

  unsigned channel_;
  std::vector<Sound> sounds_;
  Nanoseconds on_ = 0;
  Nanoseconds off_ = 0;
  Timer timer_;
};

// The timers' actions hold a pointer to their player, so players must not move; a map leaves its
// elements in place.
std::map<unsigned, Player> players;

Player& player_of(const Arguments& a) {
  const auto channel = engine::port_channel(a.number("port"));
  if (!channel) throw script::BadScript("that port has no channel of its own");
  return players.try_emplace(*channel, *channel).first->second;
}

void key_digits(const Arguments& a) {
  std::vector<Sound> sounds;
  for (const char key : a.word("keys")) {
    // Every key is checked before the player is touched, so a bad one leaves the current sound as
    // it was.
    if (engine::keypad.find(key) == std::string_view::npos) throw script::BadScript("no such key");
    sounds.push_back({.digit = key});
  }
  const auto time = [&](const char* name) { return a.has(name) ? a.time(name) : usual_key_time; };
  player_of(a).play(std::move(sounds), time("length"), time("pause"));
}

void play_tone(const Arguments& a) {
  const Sound sound{.tone = tones.at(a.word("tone"))};
  // Without a number of bursts the tone stays on until another command for the channel.
  if (!a.has("bursts")) return player_of(a).hold(sound);
  player_of(a).play(std::vector(a.number("bursts"), sound), a.time("length"), a.time("pause"));
}

}  // namespace

void install_sounds() {
  script::define("sound <port> digits <keys:word> [on <length:time> off <pause:time>]",
                 "sends DTMF digits from a port into the switch", key_digits);
  script::define(
      "sound <port> <tone:dial|ringback|busy|unobtainable> [on <length:time> off <pause:time> times "
      "<bursts:1..1000>]",
      "sends a steady or cadenced call-progress tone from a port into the switch", play_tone);
  script::define("sound <port> off", "silences a port", [](const Arguments& a) { player_of(a).hold({}); });
}

}  // namespace sim
