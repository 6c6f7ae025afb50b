// The command mailbox. A reply is read under the same hold of the chip as its command, so the replies of
// different threads cannot mix.
#pragma once

#include "sp_app/sli_service/vinetic/host.h"

namespace sp::vxt {

// Writes the bytes into the inbox as they are, once it has room for all of them.
Result VXT_CRL_RawDataWrite(const ChipLock& chip, os::ConstBytes data);

// Sends the header with as much of the payload as its length says, in whole words. If the header asks for a
// read, it goes alone and the reply fills the payload.
Result VXT_CRL_CmdProcess(const ChipLock& chip, linechip_cmd_hdr header, std::span<uint32_t> payload);

template <class Message>
Result send(const ChipLock& chip, HwPort port, Message message, uint8_t length = Message::length) {
  const uint8_t number = port.position();
  return VXT_CRL_CmdProcess(chip, {.code = Message::code, .chan = number, .length = length}, message.words);
}

template <class Message>
Result send(HwPort port, const Message& message, uint8_t length = Message::length) {
  return send(ChipLock(port.slot()), port, message, length);
}

template <class Message>
Result fetch(const ChipLock& chip, HwPort port, Message& message) {
  const uint8_t number = port.position();
  return VXT_CRL_CmdProcess(
      chip, {.code = Message::code, .chan = number, .length = Message::length, .read = true}, message.words);
}

template <class Message>
Result fetch(HwPort port, Message& message) {
  return fetch(ChipLock(port.slot()), port, message);
}

// Commands for the chip as a whole go to channel 0.
constexpr HwPort whole_chip(Slot slot) { return port_at(slot, 0); }

}  // namespace sp::vxt
