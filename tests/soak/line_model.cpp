#include "tests/soak/line_model.h"

#include <algorithm>
#include <array>

namespace soak {
namespace {

constexpr Milliseconds longest_off_hook_time = 2'550;
constexpr Milliseconds off_hook_margin = 100;

// Commands for a port that leave its lamp as it is: calls, tones, receivers, digital phones, trunks and
// cards with a processor.
bool leaves_lamps(int64_t id) {
  return std::ranges::count(std::array{0x00, 0x01, 0x02, 0x03, 0x05, 0x0E, 0x0F, 0x11, 0x12, 0x13, 0x1A, 0x23,
                                       0x25, 0x2A, 0x3E, 0x44, 0x4C},
                            id) > 0;
}

}  // namespace

void LineModel::follow_line(const std::vector<sim::script::Word>& words, Milliseconds now,
                            Milliseconds sampled_from) {
  // Dial pulses and a flash end with the loop closed, and so does a loop opened for a while.
  Lamp& lamp = lamps_[std::stoul(words[1].text) % lamps_.size()];
  const std::string& verb = words[2].text;
  const bool timed = words.size() > 3 && words[3].text == "for";
  if (verb != "lift" && verb != "flash" && verb != "pulses" && verb != "dial" && verb != "close" &&
      verb != "open" && verb != "hangup")
    return;
  // A ring ends only once the card has confirmed the closure as an off-hook; a shorter one, or one that the
  // card cannot see while it is brought up, leaves it ringing on. Only a lift or a loop closed for good is
  // timed: after dial pulses, a flash or a loop opened for a while the ring is taken to go on.
  if (lamp.closed_while_ringing && now >= *lamp.closed_while_ringing + off_hook_time_ + off_hook_margin)
    lamp.ringing = false;
  lamp.off_hook = verb == "open" ? timed : verb == "close" ? !timed : verb != "hangup";
  const bool held = verb == "lift" || (verb == "close" && !timed);
  lamp.closed_while_ringing.reset();
  if (held && lamp.ringing && now >= sampled_from) lamp.closed_while_ringing = now;
}

void LineModel::follow(const Sent& sent, bool renumbered) {
  if (sent.id == line_processor_number_id && sent.sub == 3 && sent.plain && sent.byte(0) >= 0) return;
  if (sent.id < 0 || (sent.id == system_settings_id && sent.sub == 1)) follow_hook_time(sent);
  // Junk that may have switched any lamp, moved the ports or changed the cadences or the country.
  const bool line_processor = std::ranges::count(std::array{0x06, 0x08, 0x0A, 0x3C, 0x3F, 0x43}, sent.id) > 0;
  const bool switches_any_lamp = (line_processor && (sent.id != system_settings_id || sent.sub == 1)) ||
                                 sent.id < 0 ||
                                 (renumbered && sent.id == station_command_id && sent.sub <= station_lamp);
  if (switches_any_lamp) return forget_lamps("junk from the MP");
  if (sent.id == card_command_id) {
    const int64_t card = sent.byte(1);
    if (card < 0 || card >= slot_count) return forget_lamps("junk from the MP");
    return forget_lamps(slot_of_card(static_cast<unsigned>(card)), "an activation");
  }
  if (sent.port < 0 || sent.port >= port_count || leaves_lamps(sent.id)) return;
  Lamp& lamp = lamps_[sent.port];
  const int64_t first = sent.byte(0);
  const bool station = sent.id == station_command_id;
  if (station && sent.plain && first >= 0 && sent.sub == station_lamp) {
    lamp.lit = (first & 1) != 0;
    lamp.unknown.clear();
  } else if (station && sent.plain && first >= 0 && sent.sub == station_ring) {
    lamp.ringing = first != 0;
    lamp.ring_ordered = first != 0;
  } else if (station && (sent.sub == station_open_loop || sent.sub == station_reversal)) {
    lamp.unknown = "a reversal or an open loop";  // each takes the line from its lamp
  } else if (!station || !sent.plain || sent.sub == station_lamp || sent.sub > station_reversal) {
    lamp.unknown = "junk from the MP";
  }
}

void LineModel::forget_lamps(unsigned slot, const std::string& why) {
  for (unsigned port = 0; port < port_count; ++port) {
    if (slot_of(port) == slot) lamps_[port].unknown = why;
  }
}

void LineModel::forget_lamps(const std::string& why) {
  for (unsigned slot = 0; slot < slot_count; ++slot) forget_lamps(slot, why);
}

// The MP's hook times (08/1 of kind 0) set the off-hook time of every line; where a step leaves it in
// doubt, the longest is taken.
void LineModel::follow_hook_time(const Sent& sent) {
  const int64_t kind = sent.byte(0);
  const int64_t off_hook = sent.byte(4);
  if (sent.id < 0 || !sent.plain || kind < 0 || (kind == 0 && off_hook < 0)) {
    off_hook_time_ = longest_off_hook_time;
  } else if (kind == 0) {
    off_hook_time_ = std::max(off_hook_time_, static_cast<Milliseconds>(off_hook) * 10);
  }
}

std::string LineModel::lamp_left_out(const Line& line, const std::string& card, bool by_polarity,
                                     const Exemptions& exemptions) const {
  const Lamp& lamp = lamps_[line.port];
  if (exemptions.waits_for_reset(line.slot)) return "a reset";
  if (!lamp.unknown.empty()) return lamp.unknown;
  if (exemptions.needs_activation_only(line.slot)) return "an activation";
  if (lamp.off_hook) return "off-hook";
  if (lamp.ringing) return "ringing";
  // Only the chips that switch their own lamps light it again once a ring ends by itself.
  const bool own_lamps = line.chip == "dxt" || line.chip == "vxt";
  if (lamp.ring_ordered && !own_lamps) return "a ring not called off";
  // An SLC card shows a waiting message by its lamp in every country, and the SLC hybrid has no lamp supply;
  // a SLAC card shows one only by polarity.
  const bool slac = card.find("slac") != std::string::npos;
  if (card == "hybrid-slc" || (slac && !by_polarity)) return "a card without lamps";
  return {};
}

}  // namespace soak
