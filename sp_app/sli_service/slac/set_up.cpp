// Programs the codecs of a SLAC card, at bring-up and after a fault. No step ends the sequence: what does
// not read back is counted, and the total decides.
#include "os/mutex.h"
#include "sp_app/core/alarms.h"
#include "sp_app/core/delays.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/sli_service/slac/coefficients.h"
#include "sp_app/sli_service/slac/slac.h"
#include "sp_app/sli_service/stations.h"

namespace sp {
namespace {

unsigned chips_of(const StationGroup& card) { return traits(card.type).stations / slac_channels; }

// 1 on a mismatch.
unsigned read_back(const Codec& codec, CodecCommand command, uint8_t written) {
  const uint8_t kept = codec.read(command);
  if (kept == written) return 0;
  if (station_codecs_traced()) rtl_printf("\ncommand: %x  data: %x ", os::raw(command), kept);
  return 1;
}

unsigned verified_write(const Codec& codec, CodecCommand command, uint8_t value) {
  codec.write(command, value);
  return read_back(codec, command, value);
}

void SLAC_HW_RESET(const Codec& codec, unsigned chip) {
  codec.hardware_reset();
  if (station_codecs_traced()) rtl_printf("\nSLAC H/W Reset: %x", chip);
}

unsigned Set_SLAC_clk(const Codec& codec) {
  codec.write(CodecCommand::clock, codec_setting::clock);
  delay_msec_wa(1);
  return read_back(codec, CodecCommand::clock, codec_setting::clock);
}

unsigned set_tx_TS(const Codec& codec, uint8_t time_slot) {
  return verified_write(codec, CodecCommand::tx_time_slot, time_slot);
}

unsigned set_rx_TS(const Codec& codec, uint8_t time_slot) {
  return verified_write(codec, CodecCommand::rx_time_slot, time_slot);
}

unsigned set_clock_TS(const Codec& codec) {
  return verified_write(codec, CodecCommand::clock_slot, codec_setting::clock_slot);
}

// Some of the pins are inputs, so a mismatch is no failure.
void set_SLIC(const Codec& codec) { verified_write(codec, CodecCommand::slic_pins, os::raw(Slic::idle)); }

unsigned set_A_u_law(const Codec& codec, CodecLaw law) {
  return verified_write(codec, CodecCommand::functions, codec_setting::functions(law));
}

unsigned Set_OPER_COND(const Codec& codec) {
  return verified_write(codec, CodecCommand::conditions, codec_setting::conditions);
}

void act_SLAC(const Codec& codec) { codec.send(CodecCommand::activate); }

unsigned set_up_channel(HwPort port, bool narrated) {
  const Codec codec = slac_codec(port);
  const uint8_t time_slot = port.position();
  unsigned failures = 0;
  const auto step = [&](const char* name, unsigned mismatches) {
    if (narrated) rtl_printf("\r\n%s, fail count: %d ", name, mismatches);
    failures += mismatches;
  };

  codec.select(port.position() % slac_channels);
  const bool downloaded = SLI2_REG_VALUE == CodecSetUp::downloaded;
  step("SLAC Init", downloaded ? Init_SLAC_2(codec, porttb[port].port_attr) : Init_SLAC(codec));
  step("Set tx time slot", set_tx_TS(codec, time_slot));
  step("Set rx time slot", set_rx_TS(codec, time_slot));
  step("Set clock time slot clock", set_clock_TS(codec));
  set_SLIC(codec);
  const CodecLaw law = board_codec_law();
  step(law == CodecLaw::a_law ? "A law set" : "U law set", set_A_u_law(codec, law));
  step("Operation control set", Set_OPER_COND(codec));
  act_SLAC(codec);
  if (narrated) rtl_printf("\r\nSLAC %d Activation set", port.position() / slac_channels);
  return failures;
}

// A bad clock is not counted by itself: it shows in everything behind it.
unsigned set_up_chip(Slot slot, unsigned chip, bool narrated) {
  const Codec codec = slac_codec(slot, chip);
  SLAC_HW_RESET(codec, chip);
  const unsigned clock_failures = Set_SLAC_clk(codec);
  if (narrated && clock_failures != 0) rtl_printf("\r\nSLAC Clock Set, fail count: %d ", clock_failures);

  unsigned failures = 0;
  for (const HwPort port : Range(port_at(slot, chip * slac_channels), slac_channels)) {
    failures += set_up_channel(port, narrated);
  }
  return failures;
}

bool has_lost_clock(const Codec& codec) {
  const os::Lock lock(os::SharedMutex::station_codecs);
  return (codec.read(CodecCommand::slic_direction) & codec_status::clock_failed) != 0;
}

bool has_lost_channel(const Codec& codec, unsigned channel) {
  const os::Lock lock(os::SharedMutex::station_codecs);
  return (codec.read_channel(channel, CodecCommand::slic_direction) & codec_status::channel_active) == 0;
}

bool SLC2_FAULT_CHECK(Slot slot, unsigned chip) {
  const Codec codec = slac_codec(slot, chip);
  bool faulty = has_lost_clock(codec);
  if (faulty) {
    SLAC_alarm_status_msg(SLOT2SNO[slot], slot, chip, codec_fault::clock);
    if (TRACE_SLAC_RECOVERY)
      rtl_printf("\r\nCLOCK FAIL, SLI2 Initial SLOT:%02X, Chip:%02X", slot.value, chip);
  }
  for (unsigned channel = 0; channel < slac_channels; ++channel) {
    if (!has_lost_channel(codec, channel)) continue;
    faulty = true;
    SLAC_alarm_status_msg(SLOT2SNO[slot], slot, chip, codec_fault::channel);
    if (TRACE_SLAC_RECOVERY) {
      rtl_printf("\r\nCHANNEL CLEARED, SLI2 Initial SLOT:%02X, Chip:%02X Channel:%02X", slot.value, chip,
                 channel);
    }
  }
  return faulty;
}

// Calls on the chip's channels are not told; their lines fall back to idle until the state machine sets them
// again.
void SLC2_SLAC_RECOVERY(Slot slot, unsigned chip) {
  uint8_t failures = 0;
  {
    const os::Lock lock(os::SharedMutex::station_codecs);
    failures = set_up_chip(slot, chip, false);
  }
  rtl_printf("\r\nSLI2(%02X) Recovery Total Fail count: %d", chip, failures);
}

}  // namespace

// Needs no lock: the periodic jobs keep away from a card that is not running.
bool init_slc16_2(const StationGroup& card) {
  init_id(card.ports(), card.type);
  unsigned failures = 0;
  for (unsigned chip = 0; chip < chips_of(card); ++chip) {
    failures += set_up_chip(card.slot, chip, station_codecs_traced());
  }

  if (failures == 0) {
    rtl_printf("\n[16SLI2/8COMBO2] Initial Success      slot: %02x", card.slot.value);
  } else {
    rtl_printf("\n[16SLI2/8COMBO2] Initial      slot: %02x, count: 0x%02X", card.slot.value, failures);
  }
  return failures == 0;
}

bool watch_slac_codecs(const StationGroup& card) {
  bool set_up = false;
  for (unsigned chip = 0; chip < chips_of(card); ++chip) {
    if (!SLC2_FAULT_CHECK(card.slot, chip)) continue;
    SLC2_SLAC_RECOVERY(card.slot, chip);
    set_up = true;
  }
  return set_up;
}

void SLAC_SW_RESET(Slot slot, unsigned chip) {
  Codec codec = slac_codec(slot, chip);
  codec.command_wait = 10;
  codec.send(CodecCommand::software_reset);
  if (station_codecs_traced()) rtl_printf("\nSLAC S/W Reset: %x", chip);
}

void SP_TRAP_SLAC(const Codec& codec, CodecCommand mode, uint8_t mode_bit, CodecCommand command,
                  uint8_t data) {
  codec.write(mode, mode_bit);
  codec.write(command, data);
  codec.send(CodecCommand::no_operation);
}

}  // namespace sp
