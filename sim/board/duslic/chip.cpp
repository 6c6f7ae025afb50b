/*
 * Plays a two-channel line chip as its host sees it: byte-wise SPI transfers, a set of registers,
 * and mailboxes for commands, replies and events. A select opens a frame, bytes pair into words,
 * and words for the command mailbox gather in the frame until it ends, when phase_ decides whether
 * they are loaded as code or executed. Commands reach the channels or leave an answer in replies_,
 * and the channels post back into events_. Channel commands work only after the host has written
 * the load step to the boot register, reset the controller and sent a whole image. The interrupt
 * is worked out afresh whenever a transfer starts or ends.
 */
#include "sim/board/duslic/chip.h"

#include <numeric>

#include "sim/kernel/trace.h"

namespace sim::duslic {
namespace {

// Of the card.
constexpr uint16_t interrupt_requests = 0x1007;
constexpr uint16_t first_data_register = 0x1080;
constexpr uint16_t first_select_register = 0x1090;

// The upper byte of a transfer's first word. The lower byte is the register address, whose lowest
// bit asks for consecutive registers.
constexpr uint8_t read_prefix = 0xBE;
constexpr uint8_t write_prefix = 0x7E;

// Addresses are even, because bit 0 of the SPI command has another use.
enum Register : unsigned {
  configuration = 6,
  interrupt_enable = 8,
  error_enable = 10,
  interrupt_status = 16,
  mailbox_errors = 18,
  command_mailbox = 20,
  event_mailbox = 22,
  command_levels = 24,
  event_level = 26,
  mailbox_control = 28,
  boot = 32,
  patch_sum = 34,
  firmware_state = 36,
};

enum BootStep : uint16_t { load_firmware = 3, load_patch = 6, patch_loaded = 7 };
constexpr uint16_t fused = 0x0010;
constexpr uint16_t controller_reset = 0x0080;
constexpr uint16_t firmware_running = 0x0040;

// In interrupt_status and interrupt_enable.
constexpr uint16_t error_interrupt = 0x0001;
constexpr uint16_t event_interrupt = 0x8000;

constexpr uint16_t event_overflow = 0x0002;
// Counted in messages, not words.
constexpr size_t longest_event_queue = 256;

constexpr uint16_t clock_failure = 0x0001;
constexpr uint16_t command_error = 0x0002;
constexpr uint16_t ready = 0x0004;

constexpr Nanoseconds late_reply_delay = milliseconds(20);

Topic dxt_topic("dxt");

std::string hex_words(const Words& words) {
  std::string text;
  for (const uint16_t word : words) text += format(" %04X", word);
  return text;
}

}  // namespace

Chip::Chip(Card& card, unsigned place, unsigned number)
    : Device(card, place),
      index_(2 * place + number),
      port_(card.port(2 * index_)),
      request_bit_((number == 0 ? 0x08 : 0x01) << place),
      channels_{
          Channel(card, 2 * index_, [this](EventClass kind, uint16_t flags) { post(0, kind, flags); }),
          Channel(card, 2 * index_ + 1, [this](EventClass kind, uint16_t flags) { post(1, kind, flags); })} {}

std::optional<uint8_t> Chip::read(uint16_t offset) {
  // Requests are active low: a chip with request bit 0x08 reads as 0xF7.
  if (offset == interrupt_requests) return signals(Signal::receive_interrupt) ? ~request_bit_ : 0xFF;
  // A selected chip that does not answer has no frame and reads as all ones.
  if (offset == first_data_register + index_ && selected_) return frame_ ? give_byte() : 0xFF;
  return std::nullopt;
}

void Chip::write(uint16_t offset, uint8_t value) {
  if (offset == first_select_register + index_) return select(value == 0);
  if (offset != first_data_register + index_ || !frame_) return;
  // The upper byte comes first and waits in half for the lower one.
  if (const auto high = std::exchange(frame_->half, std::nullopt)) {
    take_word(*high << 8 | value);
  } else {
    frame_->half = value;
  }
}

void Chip::reset_changed(bool /*held*/) {
  phase_ = Phase::boot_code;
  // A transfer under way is dropped, and its gathered command words are not executed.
  frame_.reset();
  registers_.clear();
  // These and the registers are reset before the call below, whose update_interrupt() depends on
  // them.
  selected_ = hung_ = last_gasp_ = false;
  forget_firmware_state();
}

void Chip::power_changed(bool /*on*/) {
  for (Channel& channel : channels_) channel.power_changed();
}

bool Chip::running() const {
  return answers() && pcm_configured_ && channels_[0].has_been_fed() && channels_[1].has_been_fed();
}

void Chip::select(bool selected) {
  // A repeated select ends the old transfer just as a release does.
  const std::optional<Frame> ended = std::exchange(frame_, std::nullopt);
  selected_ = selected;
  if (selected && answers()) frame_ = Frame{};
  // half also holds the unread lower byte of a read, so an odd number of bytes is noticed in both
  // directions.
  if (ended && ended->half) complain("dxt %u: a transfer ends within a word", port_);
  if (ended && !ended->inbox.empty()) take_inbox(ended->inbox);
  last_gasp_ = false;
  update_interrupt();
}

void Chip::take_word(uint16_t word) {
  if (!frame_->command) {
    if (word >> 8 != read_prefix && word >> 8 != write_prefix)
      complain("dxt %u: no SPI command: %04X", port_, word);
    frame_->command = word;
    // 0x7E14 is a write to address 20, the command mailbox. Words for it are held back until the
    // transfer ends, while other registers are written at once.
    frame_->address = word & 0xFE;
  } else if (*frame_->command >> 8 != write_prefix) {
    complain("dxt %u: a write within a read", port_);
  } else if (frame_->address == command_mailbox) {
    frame_->inbox.push_back(word);
  } else {
    write_register(next_address(), word);
  }
}

uint8_t Chip::give_byte() {
  if (!frame_->command || *frame_->command >> 8 != read_prefix) return 0xFF;
  if (const auto low = std::exchange(frame_->half, std::nullopt)) return *low;
  // The register is read when the upper byte is fetched, so a mailbox word is already consumed by
  // then.
  const uint16_t word = read_register(next_address());
  frame_->half = word & 0xFF;
  return word >> 8;
}

unsigned Chip::next_address() {
  // 0xBE11 reads registers 16, 18, 20 and so on; 0xBE16 stays at 22 and empties the event mailbox
  // word by word.
  const bool consecutive = *frame_->command & 1;
  return std::exchange(frame_->address, frame_->address + (consecutive ? 2 : 0));
}

uint16_t Chip::read_register(unsigned address) {
  switch (address) {
    case interrupt_status:
      return (events_.empty() ? 0 : event_interrupt) |
             (registers_[mailbox_errors] == 0 ? 0 : error_interrupt);
    case command_mailbox: {
      if (replies_.empty()) return 0;
      const uint16_t word = replies_.front();
      replies_.pop_front();
      return word;
    }
    case event_mailbox: return take_event_word();
    // Three waiting reply words and a free inbox give 0x0320.
    case command_levels: return std::min(replies_.size(), mailbox_words) << 8 | faults_.inbox_room;
    case event_level: return offered_event_words() << 8;
    // The fused bit is added on reading only, so the stored value can still be compared with a
    // boot step.
    case boot: return registers_[boot] | fused;
    case firmware_state: return runs_firmware() ? firmware_running : 0;
    default: return registers_[address];
  }
}

void Chip::write_register(unsigned address, uint16_t value) {
  if (dxt_topic) trace("dxt %u register %u %04X", port_, address, value);
  if (address == mailbox_control) return;
  // Writing a one clears an error bit: 0x0003 written with 0x0002 leaves 0x0001.
  registers_[address] = address == mailbox_errors ? registers_[address] & ~value : value;
  if (address == configuration && (value & controller_reset)) reset_controller();
  if (address == boot) set_boot_step(value);
}

void Chip::reset_controller() {
  // The boot register keeps its value after a load, so the host has to write another step there
  // before a controller reset merely restarts the firmware.
  if (registers_[boot] != load_firmware) return restart();
  phase_ = Phase::loading_firmware;
  forget_firmware_state();
}

void Chip::set_boot_step(uint16_t step) {
  // The firmware counts as running while a patch loads, but inbox words are then collected instead
  // of executed.
  if (step == load_patch && runs_firmware()) {
    phase_ = Phase::loading_patch;
    loaded_.clear();
  } else if (step == patch_loaded && phase_ == Phase::loading_patch) {
    phase_ = Phase::firmware;
    // The sum is cut to 16 bits: 0xFFFF + 0x0002 leaves 0x0001. The fault starts the count at one.
    registers_[patch_sum] = std::accumulate(loaded_.begin(), loaded_.end(), faults_.wrong_sum ? 1U : 0U);
    trace("dxt %u patch of %zu items", port_, loaded_.size() / 3);
  }
}

void Chip::take_inbox(const Words& words) {
  if (words.size() > mailbox_words)
    return complain("dxt %u: %zu words overrun the inbox", port_, words.size());
  switch (phase_) {
    case Phase::loading_firmware: return take_firmware(words);
    case Phase::loading_patch: loaded_.insert(loaded_.end(), words.begin(), words.end()); return;
    default: return execute(words);
  }
}

void Chip::take_firmware(const Words& words) {
  const size_t image_bytes = revision_ == 3 ? 2288 : 33776;
  loaded_.insert(loaded_.end(), words.begin(), words.end());
  // The firmware starts only when the total hits the size exactly. 2288 bytes are 1144 words, or
  // 35 full inboxes and one of 24 words.
  if (2 * loaded_.size() != image_bytes || faults_.firmware_silent) return;
  trace("dxt %u firmware of %zu bytes from %04X %04X", port_, image_bytes, loaded_[0], loaded_[1]);
  start_firmware();
}

// The boot code knows the revision read alone, and has no capabilities.
void Chip::execute(const Words& message) {
  if (dxt_topic) trace("dxt %u command%s", port_, hex_words(message).c_str());
  if (message.size() < 2) return reject(message);
  const bool is_read = message[0] & 0x8000;
  // 0601 0102 8000 is a write of two bytes to channel 1 with command 0x0601, pcm_channel.
  const auto command = static_cast<Command>((message[0] & 0x1F00) | message[1] >> 8);
  const unsigned channel = message[0] & 0xFF;
  const size_t length = message[1] & 0xFF;
  const Words header(message.begin(), message.begin() + 2);
  const Words payload(message.begin() + 2, message.end());

  if (is_read && command == Command::revision) {
    // Revision 2 reads as 0x0821 with firmware and 0x0801 without.
    const uint16_t version = revision_ << 10 | (runs_firmware() ? 0x021 : 0x001);
    const uint16_t capabilities = runs_firmware() ? 0x000F : 0x0000;
    return answer(header, {version, 0x00D2, capabilities});
  }
  if (!runs_firmware()) return;
  // In a read the length tells how many bytes are wanted, so only a write has to match its
  // payload.
  if (channel >= channels_.size() || (!is_read && length != 2 * payload.size())) return reject(message);
  if (is_read) return answer(header, channels_[channel].read(command, length / 2, payload));
  // One write through either channel counts for the whole chip.
  pcm_configured_ |= command == Command::pcm_interface;
  channels_[channel].write(command, payload);
}

void Chip::answer(Words header, const Words& payload) {
  header.insert(header.end(), payload.begin(), payload.end());
  // A reply raises no interrupt; the host finds it by the count in command_levels.
  const auto deliver = [this, header] { replies_.insert(replies_.end(), header.begin(), header.end()); };
  faults_.late_replies ? reply_timer_.start(late_reply_delay, deliver) : deliver();
}

void Chip::forget_firmware_state() {
  // The channels go first, so that any event they post meanwhile is removed with the others below.
  for (Channel& channel : channels_) channel.clear();
  pcm_configured_ = false;
  loaded_.clear();
  reply_timer_.stop();
  replies_.clear();
  events_.clear();
  update_interrupt();
}

void Chip::start_firmware() {
  // The phase has to change first, since post_words() drops events while no firmware runs.
  phase_ = Phase::firmware;
  post(0, EventClass::system, ready);
}

// The firmware and the host registers stay; every setting is lost.
void Chip::restart() {
  if (!runs_firmware()) return;
  forget_firmware_state();
  start_firmware();
}

void Chip::lose_clock() { post(0, EventClass::system, clock_failure); }

void Chip::hang() {
  frame_.reset();
  // A chip that ran firmware requests service once more. The host's next select or release
  // withdraws the request.
  last_gasp_ = runs_firmware();
  update_interrupt();
}

void Chip::post(unsigned channel, EventClass kind, uint16_t flags, const Words& details) {
  // The length is in bytes and leaves out the two header words. Off-hook on channel 1 becomes 0701
  // 0104 0000 0002.
  const unsigned length = 2 * (2 + details.size());
  Words message{static_cast<uint16_t>(0x0700 | channel),
                static_cast<uint16_t>(static_cast<unsigned>(kind) << 8 | length), 0, flags};
  for (const uint16_t word : details) message.push_back(word);
  post_words(std::move(message));
}

void Chip::post_words(Words message) {
  if (!runs_firmware()) return;
  if (events_.size() < longest_event_queue) {
    events_.push_back(std::move(message));
  } else {
    // The new message is lost, and the older ones stay in order.
    flag_mailbox_errors(event_overflow);
  }
  update_interrupt();
}

void Chip::flag_mailbox_errors(uint16_t bits) {
  registers_[mailbox_errors] |= bits;
  update_interrupt();
}

void Chip::reject(const Words& message) {
  Words details = message;
  // The event quotes exactly three words of the command, filled up with zeros if it was shorter.
  details.resize(3);
  post(0, EventClass::system, command_error, details);
}

// Whole messages only.
size_t Chip::offered_event_words() const {
  size_t words = 0;
  for (const Words& message : events_) {
    // Of five waiting messages of seven words, four are offered, thus 28 words, since a fifth
    // would make 35. A partly read message counts with what is left of it.
    if (words + message.size() > mailbox_words) break;
    words += message.size();
  }
  return words;
}

uint16_t Chip::take_event_word() {
  if (events_.empty()) return 0;
  Words& message = events_.front();
  const uint16_t word = message.front();
  message.erase(message.begin());
  // An emptied message must go at once, because front() above needs a word in each queued message.
  if (message.empty()) events_.pop_front();
  return word;
}

void Chip::update_interrupt() {
  const uint16_t enabled = registers_[interrupt_enable];
  const bool events = !events_.empty() && (enabled & event_interrupt);
  // An error needs its own bit in error_enable as well as the common one in interrupt_enable.
  const bool errors = (registers_[mailbox_errors] & registers_[error_enable]) && (enabled & error_interrupt);
  set_signal(Signal::receive_interrupt, answers() ? events || errors : last_gasp_);
}

}  // namespace sim::duslic
