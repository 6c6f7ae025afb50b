// Programs the codecs of an SLM module, at bring-up and after a fault. A chip is known here by its first
// port.
#include <optional>

#include "os/mutex.h"
#include "sp_app/core/alarms.h"
#include "sp_app/core/delays.h"
#include "sp_app/core/port_maps.h"
#include "sp_app/sli_service/slm/command_lists.h"
#include "sp_app/sli_service/slm/slm.h"
#include "sp_app/sli_service/stations.h"

namespace sp {
namespace {

// The value is written to the clock command and must read back the same; a difference counts as
// one failure.
constexpr uint8_t clock_setting = 0x82;
constexpr uint32_t clock_settling_wait = 5000;
constexpr uint8_t both_channels = 0x03;
// One byte for each channel, with only bit 0 clear. That is the bit which slm.cpp reads as a
// closed loop in a signalling byte.
constexpr std::array<uint8_t, slm_channels> only_hook_interrupts{0xFE, 0xFE};
constexpr uint8_t alarm_clock_failed = 0x80;

// Counts chips across the whole slot, for the traces: position 6 gives 3. The `chip` numbers in
// the functions below are 0 or 1 within a module.
unsigned chip_index(HwPort port) { return port.position() / slm_channels; }

// 1 on a mismatch.
unsigned check(const char* finding, CodecCommand command, uint8_t value, uint8_t expected,
               int line = __builtin_LINE()) {
  // The mismatch is counted whether or not it is traced, so callers can add the results up.
  if (value == expected) return 0;
  if (station_codecs_traced()) {
    rtl_printf("\n%s command [%02X] data [%02X] %s (%d)", finding, os::raw(command), value, __FILE_NAME__,
               line);
  }
  return 1;
}

// Writes, reads the same command back and returns 0 or 1. The default argument takes the line of
// the call, and passing it on makes the trace name that line instead of the one below.
unsigned verified_write(const Codec& codec, CodecCommand command, uint8_t value,
                        int line = __builtin_LINE()) {
  codec.write(command, value);
  return check("Fail", command, codec.read(command), value, line);
}

void SLM_SLAC_HW_RESET(HwPort chip) {
  const Codec codec = slow_slm_codec(chip);
  codec.hardware_reset();
  if (station_codecs_traced()) rtl_printf("\nSLM SLAC H/W RESET = %x  ", chip_index(chip));
  delay_int_loop2(codec.data_wait);
}

// Returns 0 to 2: one for a setting that did not read back, one for a signalling byte other than
// 0. That byte is read only after the settling wait; the 0xFF of a codec that does not answer
// counts as a failure here.
unsigned SLM_Set_SLAC_clk(HwPort chip) {
  const Codec codec = slow_slm_codec(chip);
  unsigned failures = verified_write(codec, CodecCommand::clock, clock_setting);
  delay_int_loop2(clock_settling_wait);
  failures += check("Detected CFAIL", CodecCommand::signalling, codec.read(CodecCommand::signalling), 0);
  if (station_codecs_traced() && failures != 0) rtl_printf("\r\nSLAC Clock Set, fail count: %d ", failures);
  return failures;
}

// The codec is taken by value, so that setting `traced` does not alter the caller's. An empty list
// loads nothing and returns 0, which looks the same as success.
unsigned load_command_list(Codec codec) {
  codec.traced = station_codecs_traced();
  unsigned failures = 0;
  for (const slac_cmd_entry& entry : slm_slac_init) {
    const unsigned mismatches = codec.load(CodecCommand{entry.command}, entry.bytes());
    if (codec.traced && mismatches != 0) trace_codec_command(entry.command, entry.bytes());
    failures += mismatches;
  }
  return failures;
}

// Both directions get the port's position in its slot: position 5 is channel 1 of its chip and
// gets time slot 5. The channel must be selected before the writes, under the lock, or they could
// land on the other channel. wrong_time_slots() expects the same numbers.
void set_time_slots(const Codec& codec, HwPort port) {
  codec.select(slm_channel(port));
  codec.write(CodecCommand::tx_time_slot, port.position());
  codec.write(CodecCommand::rx_time_slot, port.position());
}

// The lines stay open until the last step. The caller holds the lock, and chooses the pace.
unsigned set_up_chip(HwPort chip, const Codec& codec) {
  // The reset, the clock and the law go through the slow codec whatever pace the caller chose;
  // `codec` sets the pace of the other steps.
  SLM_SLAC_HW_RESET(chip);
  unsigned failures = SLM_Set_SLAC_clk(chip);

  unsigned doubts = verified_write(codec, CodecCommand::channel_enable, both_channels);
  doubts += verified_write(codec, CodecCommand::system_state, os::raw(SystemState::open));
  // Mismatches in the two writes above count towards the result only while the codecs are traced.
  if (station_codecs_traced()) failures += doubts;
  failures += load_command_list(codec);

  const CodecLaw law = board_codec_law();
  if (station_codecs_traced()) rtl_printf("\nSLM Set %c-law", law == CodecLaw::a_law ? 'A' : 'U');
  TRK_set_A_u_law(slow_slm_codec(chip), law);

  codec.write(CodecCommand::clock_slot, codec_setting::clock_slot);
  for (const HwPort port : Range(chip, slm_channels)) set_time_slots(codec, port);
  codec.write(CodecCommand::interrupt_mask, only_hook_interrupts);
  // The loop above ends with the chip's second channel selected, so both are enabled again before
  // the state is written; otherwise one line could stay open.
  codec.write(CodecCommand::channel_enable, both_channels);
  codec.write(CodecCommand::system_state, os::raw(SystemState::idle));
  return failures;
}

// Reads two alarm bytes but judges by the first alone. It takes the lock itself and gives it up on
// return, before the caller sends any alarm.
bool has_lost_clock(HwPort chip) {
  std::array<uint8_t, 2> alarms{};
  const os::Lock lock(os::SharedMutex::station_modules);
  slow_slm_codec(chip).read(CodecCommand::alarms, alarms);
  return (alarms.front() & alarm_clock_failed) != 0;
}

struct TimeSlots {
  uint8_t tx = 0;
  uint8_t rx = 0;
};

// Only a call would notice a wrong time slot.
std::optional<TimeSlots> wrong_time_slots(HwPort port) {
  if (!is_off_hook(porttb[port])) return std::nullopt;
  const Codec codec = slm_codec(port);
  const os::Lock lock(os::SharedMutex::station_modules);
  codec.select(slm_channel(port));
  const TimeSlots found{codec.read(CodecCommand::tx_time_slot), codec.read(CodecCommand::rx_time_slot)};
  if (found.tx == port.position() && found.rx == port.position()) return std::nullopt;
  return found;
}

// Writes both directions even if only one was wrong, and does not read them back; a write that
// failed is found by the next check.
void repair_time_slots(HwPort port, TimeSlots found) {
  rtl_printf("\nSLAC invalid time slot!!  slot : %02X,  ch : %02X, tx : %02X, rx : %02X", port.slot().value,
             port.position(), found.tx, found.rx);
  const os::Lock lock(os::SharedMutex::station_modules);
  set_time_slots(slm_codec(port), port);
}

// True when the chip must be programmed anew.
bool SLM_FAULT_CHECK(Module module, unsigned chip) {
  const Slot slot = module.slot();
  const HwPort first = first_port_of_chip(module, chip);
  // The time slots are still checked after a clock failure, so one chip can raise up to three
  // alarms in a call: one for the clock and one for each channel. Wrong slots are repaired here
  // and do not affect the result.
  const bool clock_failed = has_lost_clock(first);
  if (clock_failed) {
    SLAC_alarm_status_msg(SLOT2SNO[slot], slot, chip, codec_fault::clock);
    rtl_printf("\nCLOCK FAIL, SLM Initial SLOT:%02X, Chip:%02X", slot.value, chip);
  }
  for (const HwPort port : Range(first, slm_channels)) {
    const auto found = wrong_time_slots(port);
    if (!found) continue;
    // The MP hears of it before it is put right.
    SLAC_alarm_status_msg(SLOT2SNO[slot], slot, chip, codec_fault::channel);
    repair_time_slots(port, *found);
  }
  return clock_failed;
}

// The failure count is only printed, so watch_slm_codecs() returns true even if the codec did not
// keep everything. The chip's lines are left idle, whatever calls they carried.
void SLM_SLAC_RECOVERY(Module module, unsigned chip) {
  const HwPort first = first_port_of_chip(module, chip);
  if (station_codecs_traced()) {
    rtl_printf("\n\nChip initial Start !!!\nchip_no = %02X, time_slot = %02X", chip, first.position());
  }
  unsigned failures = 0;
  {
    // Held for the whole sequence, as a channel selected by another thread in between would
    // misdirect the writes that follow.
    const os::Lock lock(os::SharedMutex::station_modules);
    failures = set_up_chip(first, slm_codec(first));
  }
  rtl_printf("\r\nSLM Recovery Total Fail count: %d", failures);
}

}  // namespace

// Both chips are programmed even if the first fails, and their failures are added up. A single one
// gives false, on which the SLM driver gives the module up and raises the card alarm.
bool init_slm(Module module) {
  const Slot slot = module.slot();
  if (station_codecs_traced()) {
    rtl_printf("\n\nSLM initial Start !!!\nport = %08X ,   slac no = %02X", SLOT2ADDR[slot],
               chip_index(port_at(module, 0)));
  }
  init_id(ports_of(module), CardType::slm);

  unsigned failures = 0;
  {
    const os::Lock lock(os::SharedMutex::station_modules);
    for (unsigned chip = 0; chip < slm_chips; ++chip) {
      const HwPort first = first_port_of_chip(module, chip);
      failures += set_up_chip(first, slow_slm_codec(first));
    }
  }

  if (failures == 0) {
    rtl_printf("\n[SLM] Initial Success     slot : %02x, module : %02x", slot.value, module.place());
  } else {
    rtl_printf("\n[SLM] Initial Fail        slot : %02x, module : %02x, count: 0x%02X", slot.value,
               module.place(), failures);
  }
  return failures == 0;
}

// Each chip is checked and, if need be, recovered before the next one is looked at, so a fault in
// one does not hide a fault in the other.
bool watch_slm_codecs(Module module) {
  bool set_up = false;
  for (unsigned chip = 0; chip < slm_chips; ++chip) {
    if (!SLM_FAULT_CHECK(module, chip)) continue;
    SLM_SLAC_RECOVERY(module, chip);
    set_up = true;
  }
  return set_up;
}

void check_slm_timeslot(Module module) {
  // The codec addresses hold only for an SLM module, and one that is still coming up gets its time
  // slots from set_up_chip().
  if (unicardtb[module] != CardType::slm || UNI_INIT_END[module] != InitState::running) return;
  for (const HwPort port : ports_of(module)) {
    if (const auto found = wrong_time_slots(port)) repair_time_slots(port, *found);
  }
}

}  // namespace sp
