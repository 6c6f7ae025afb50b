#include "tests/soak/exemptions.h"

#include <algorithm>
#include <array>

namespace soak {
namespace {

// Once the MP has activated or reset a card, or it has been fitted, it may take this long to sample its
// lines.
constexpr Milliseconds longest_bring_up = 120'000;
// A codec card is brought up once it has settled for 7 s (a module 4 s) after the MP's first activation,
// which comes up to 4 s after its fitting, or after a reset of 2 to 4 s: within 15 s, with room for a slot
// that waits for its line power.
constexpr Milliseconds longest_codec_bring_up = 30'000;
// The MP's reset reaches the board's digital lines in the next pass of their link layer once the main loop
// has read it; behind a flood of the MP's commands, that is under a second.
constexpr Milliseconds board_reset_delay = 10'000;

}  // namespace

void Exemptions::fitted(unsigned number, bool module, Milliseconds now) {
  Slot& slot = slots_[number];
  slot.module = module;
  slot.activated = false;
  note_bring_up(slot, false, now);
}

void Exemptions::pulled(unsigned number, bool reseated) {
  Slot& slot = slots_[number];
  slot.needs_reset = reseated;  // a card put back too quickly to be missed
  slot.bring_up_may_fail = false;
  slot.codec_fault_until = 0;
  slot.needs_activation = false;
}

void Exemptions::started_up() {
  for (Slot& slot : slots_) {
    slot.activated = true;
    slot.codecs_brought_up_by = 0;
  }
}

// A codec card or module whose bring-up fails is out of service until the MP brings it up again, so a codec
// fault that the bring-up may meet takes the card out of the check without help until then.
void Exemptions::codec_fault(unsigned number, Milliseconds now, Milliseconds until) {
  Slot& slot = slots_[number];
  if (now < slot.codecs_brought_up_by) note_bring_up_may_fail(slot);
  slot.codec_fault_until = std::max(slot.codec_fault_until, until);
}

// `again` where the bring-up is sure to run, so that it brings back a card whose last one failed.
void Exemptions::note_bring_up(Slot& slot, bool again, Milliseconds now) {
  if (now < slot.codec_fault_until) {
    note_bring_up_may_fail(slot);
  } else if (again) {
    slot.bring_up_may_fail = false;
  }
  slot.sampled_from = now + longest_bring_up;
  slot.codecs_brought_up_by = now + longest_codec_bring_up;
}

// The MP's next activation tries a failed card again, but only its reset a failed module.
void Exemptions::note_bring_up_may_fail(Slot& slot) {
  slot.bring_up_may_fail = true;
  if (!slot.module) slot.activated = false;
}

// The board's DLM has no reset line, so the MP's reset (0B/2) programs its lines again at once. Its last
// line decides whether that fails, and a failed module is out of service until the MP activates it, which
// programs them once more.
void Exemptions::board_register_fault(Milliseconds now, Milliseconds until) {
  if (board_reset_at_ && now < *board_reset_at_ + board_reset_delay)
    slots_[0].needs_activation = board_bring_up_may_fail_ = true;
  board_register_fault_until_ = std::max(board_register_fault_until_, until);
}

// An activation of lines that run leaves them as they are.
void Exemptions::note_board_bring_up(const Sent& sent, Milliseconds now) {
  if (sent.sub != card_reset && !board_bring_up_may_fail_) return;
  board_reset_at_ = now;
  if (now <= board_register_fault_until_) {
    slots_[0].needs_activation = board_bring_up_may_fail_ = true;
  } else if (is_taken(sent)) {
    slots_[0].needs_activation = board_bring_up_may_fail_ = false;
  }
}

// Only a plain card command for this line processor, while it has its own number, is sure to be taken.
bool Exemptions::is_taken(const Sent& card_command) const {
  return card_command.plain && card_command.byte(0) == 0 && !renumbered_;
}

// Under another line processor's number the card's settings are dropped.
void Exemptions::follow_set_up(const Sent& sent, unsigned port) {
  if (sent.id == settings_id && renumbered_) junk_settings_[port] = true;
}

void Exemptions::follow(const Sent& sent, Milliseconds now) {
  // The line processor's number moves every port until it is 0 again.
  const int64_t first = sent.byte(0);
  if (sent.id == line_processor_number_id && sent.sub == 3 && sent.plain && first >= 0) {
    renumbered_ = first != 0;
    return;
  }
  // The settings that the MP's restart sends again, as every call depends on them: the trunk and station
  // timing, the law and the country.
  const bool sets_all =
      (sent.id == system_settings_id && (sent.sub == 0 || sent.sub == 1 || sent.sub == 4)) ||
      (sent.id == configuration_id && sent.sub == 1);
  if (sets_all || sent.id < 0) settings_changed_ = true;
  if (sent.id == settings_id && sent.port >= 0 && sent.port < port_count) {
    junk_settings_[sent.port] = true;
    // New line attributes bring the card up again.
    if (sent.sub == station_attributes || sent.sub == trunk_attributes)
      note_bring_up(slots_[slot_of(sent.port)], false, now);
  }
  if (sent.id == card_command_id) follow_card_command(sent, now);
}

void Exemptions::follow_card_command(const Sent& sent, Milliseconds now) {
  const int64_t card = sent.byte(1);
  if (card < 0 || card >= slot_count) return;
  const unsigned number = slot_of_card(static_cast<unsigned>(card));
  Slot& slot = slots_[number];
  const bool activates = sent.sub == card_activation || sent.sub == card_reset;
  // A reset brings a codec card up again, an activation only one that is not yet activated. Other cards may
  // restart at any activation.
  const bool brings_up = sent.sub == card_reset || (sent.sub == card_activation && !slot.activated);
  if (activates && is_taken(sent)) slot.activated = true;
  if (brings_up) {
    note_bring_up(slot, is_taken(sent), now);
  } else {
    slot.sampled_from = now + longest_bring_up;
  }
  if (activates && number == 0) note_board_bring_up(sent, now);
}

std::string Exemptions::needs_help(const Line& line) const {
  const Slot& slot = slots_[line.slot];
  if (slot.bring_up_may_fail) return "a bring-up under a codec fault";
  if (line.slot == 0 && board_bring_up_may_fail_) return "a bring-up under a register fault";
  if (slot.needs_reset) return "a reset";
  if (slot.needs_activation) return "an activation";
  if (settings_changed()) return "junk settings of the line processor";
  if (line.port < port_count && junk_settings_[line.port]) return "junk settings of the port";
  if (line.kind == "phone pair" && line.port + 1 < port_count && junk_settings_[line.port + 1])
    return "junk settings of the port";
  return {};
}

}  // namespace soak
