// The line-card driver behind /dev/isdnbrm, which owns the S/T chips: records in both directions, and
// control requests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "brm_v/appl/init/config_records.h"
#include "brm_v/appl/init/message.h"

namespace brm {

// A stack message by value. It starts with the six bytes of the MsgHeader.
struct isdn_dev_rec {
  static constexpr size_t device_info = 6;
  static constexpr size_t length = 8;  // 16 bits, little-endian
  static constexpr size_t data = 12;
  static constexpr size_t most_data = 336;
};

// The entity function of Entity::ph and Entity::ph_d: writes the message to the driver. A B-channel
// request that the driver refuses is written again, in its order, until the driver takes it.
void ph_d_sx(Msg msg);
void ph_d_sx_release();

// Call control has reset the access's channels as configuration leaves them, without a word to the driver.
// A request that still waits to switch one on, close its loop or start it belongs to a call or a test that
// the reset ended, and is dropped; one that switches off or stops is still written.
void ph_d_sx_reset_channels(uint8_t nai);

// The body of the thread that hands each of the driver's records to the entity that it names.
void read_device(void* unused);

void open_device();
void close_device();

// Probes the module positions, and tells whether any holds a BRI module.
bool set_physical_port_offset();
bool module_present(uint8_t module);

void ioctl_set_isac_mode(uint8_t nai, AccessMode mode);
void ioctl_reset_all_isac(uint8_t slot);
void ioctl_set_sys_init_flag(uint16_t flag);
void ioctl_turn_on_led(uint8_t module);
void ioctl_turn_off_led(uint8_t module);
void ioctl_mask_or_unmask_isac_int(uint8_t nai, bool masked);  // nil_byte: every access
void ioctl_card_reset(uint8_t card);
void ioctl_sys_reset(bool asserted);
void ioctl_set_int_flag(uint8_t value);
void ioctl_set_gpio(uint8_t output, uint8_t value);
void ioctl_isac_chip_test();

// Where the kit's chip driver reports events. This board has no use for them.
inline void isac_sx_event(uint8_t /*chip*/, uint8_t /*event*/) {}

void ph_d_sx_retransmit(Msg msg, Entity to, uint8_t code);

}  // namespace brm
