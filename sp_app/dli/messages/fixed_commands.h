// The commands without parameters, each with the queue that carries it. Call one with its station.
#pragma once

#include "sp_app/dli/phone_commands.h"

namespace sp {

struct FixedCommand {
  enum class Queue : uint8_t { general, display };

  Queue queue;
  dgp_cmd_entry entry;

  void operator()(HwPort station) const {
    queue == Queue::display ? lcdtb[station].append(entry) : EtcTb[station].append(entry);
  }
};

namespace fixed {

constexpr FixedCommand control(std::initializer_list<uint8_t> codes) {
  return {FixedCommand::Queue::general, {phone_command::control, codes}};
}
constexpr FixedCommand clock_format(std::initializer_list<uint8_t> codes) {
  return {FixedCommand::Queue::general, {phone_command::display_mode, codes}};
}
constexpr FixedCommand display_mode(uint8_t code) {
  return {FixedCommand::Queue::display, {phone_command::display_mode, {code}}};
}

// An instruction of the phone's LCD controller. Those that leave the text alone may overtake it.
constexpr FixedCommand lcd(uint8_t instruction) {
  return {FixedCommand::Queue::display, {phone_command::lcd_control, {instruction}}};
}
constexpr FixedCommand lcd_switches(bool display, bool cursor, bool blink) {
  const uint8_t instruction = 0x88 | display << 2 | cursor << 1 | blink;
  return {FixedCommand::Queue::general, {phone_command::lcd_control, {instruction}}};
}

}  // namespace fixed

// Audio
constexpr FixedCommand mute_off_msg = fixed::control({0x95});
constexpr FixedCommand mute_on_msg = fixed::control({0x96});
constexpr FixedCommand hdset_off_msg = fixed::control({0x97});
constexpr FixedCommand hdset_on_msg = fixed::control({0x98});
constexpr FixedCommand spkr_off_msg = fixed::control({0x99});
constexpr FixedCommand spkr_on_msg = fixed::control({0x9A});
constexpr FixedCommand ktone_on_msg = fixed::control({0x9D});
constexpr FixedCommand ktone_off_msg = fixed::control({0x9E});
constexpr FixedCommand spf_mode_msg = fixed::control({0xAD});  // speaker phone
constexpr FixedCommand hfu_mode_msg = fixed::control({0xAE});  // hands free
constexpr FixedCommand mic_off_msg = fixed::control({0xAF});
constexpr FixedCommand mic_on_msg = fixed::control({0xB0});
constexpr FixedCommand ofhk_ring_msg = fixed::control({0xB1});  // off-hook ringing
constexpr FixedCommand path_to_hand = fixed::control({0xC1});
constexpr FixedCommand path_to_spkr = fixed::control({0xC2});
constexpr FixedCommand external_mic_on = fixed::control({0xE1});
constexpr FixedCommand external_mic_off = fixed::control({0xE2});
constexpr FixedCommand spkr_on_mic_off_msg = fixed::control({0x9A, 0xAF});

constexpr FixedCommand dor_rly_msg{FixedCommand::Queue::general, {phone_command::door_relay, {0x80}}};
constexpr FixedCommand req_vers_msg{FixedCommand::Queue::general, version_request};

// Call duration, time and date
constexpr FixedCommand dur_on_msg = fixed::display_mode(0x80);
constexpr FixedCommand dur_off_msg = fixed::display_mode(0x81);
constexpr FixedCommand time_on_msg = fixed::display_mode(0x86);
constexpr FixedCommand time_off_msg = fixed::display_mode(0x87);
constexpr FixedCommand clkmd_12_msg = fixed::clock_format({0x82});
constexpr FixedCommand clkmd_24_msg = fixed::clock_format({0x83});
constexpr FixedCommand date_kor_up_msg = fixed::clock_format({0x85, 0x8B});
constexpr FixedCommand date_kor_lo_msg = fixed::clock_format({0x85, 0x8A});
constexpr FixedCommand date_usa_up_msg = fixed::clock_format({0x84, 0x8B});
constexpr FixedCommand date_usa_lo_msg = fixed::clock_format({0x84, 0x8A});

// The LCD
constexpr FixedCommand clear_lcd = fixed::lcd(0x81);
constexpr FixedCommand crhome_msg = fixed::lcd(0x82);  // cursor home
constexpr FixedCommand cdns_msg = fixed::lcd(0x84);    // writing moves the cursor left,
constexpr FixedCommand cds_msg = fixed::lcd(0x85);     //   and shifts the display
constexpr FixedCommand cins_msg = fixed::lcd(0x86);    // writing moves the cursor right,
constexpr FixedCommand cis_msg = fixed::lcd(0x87);     //   and shifts the display
constexpr FixedCommand cmsl_msg = fixed::lcd(0x93);    // cursor left
constexpr FixedCommand cmsr_msg = fixed::lcd(0x97);    // cursor right
constexpr FixedCommand dssl_msg = fixed::lcd(0x9B);    // display left
constexpr FixedCommand dssr_msg = fixed::lcd(0x9F);    // display right

// Display, cursor and blinking, each on or off
constexpr FixedCommand dfcfbf_msg = fixed::lcd_switches(false, false, false);
constexpr FixedCommand dfcfbo_msg = fixed::lcd_switches(false, false, true);
constexpr FixedCommand dfcobf_msg = fixed::lcd_switches(false, true, false);
constexpr FixedCommand dfcobo_msg = fixed::lcd_switches(false, true, true);
constexpr FixedCommand docfbf_msg = fixed::lcd_switches(true, false, false);
constexpr FixedCommand docfbo__msg = fixed::lcd_switches(true, false, true);
constexpr FixedCommand docobf_msg = fixed::lcd_switches(true, true, false);
constexpr FixedCommand docobo_msg = fixed::lcd_switches(true, true, true);
constexpr FixedCommand cursor_on_msg = docobf_msg;
constexpr FixedCommand cursor_off_msg = docfbf_msg;

}  // namespace sp
