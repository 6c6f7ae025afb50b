// The entities of the ISDN stack, and the addresses by which messages find them.
#pragma once

#include <cstdint>
#include <optional>

namespace brm {

enum class Entity : uint8_t {
  mp = 6,  // the source of frames from the MP's call task
  sm = 'z',
  cc = 'C',
  acu = 'u',
  ns = 'S',
  mns = 'M',
  appli = 'A',
  dl = 'l',
  dl_b = 'b',
  dl_d = 'd',
  mdl = 'm',
  ph = 'p',
  ph_d = 'D',
  mph = 'P',
  mph_d = 'W',
  timer = 'T',      // the source of expiries
  interrupt = 'q',  // the source of congestion news from the interrupt side
  nil = 'n',
};

// The verdict of the stack's routines, with the values that it has in confirmations.
enum class Result : uint8_t { ok = 2, failed = 3 };

constexpr Result result_of(bool success) { return success ? Result::ok : Result::failed; }

// "None" or "all" in a one-byte field.
constexpr uint8_t nil_byte = 255;

// Three module positions in each of two slots; module m serves the accesses 2m and 2m + 1.
constexpr uint8_t modules_per_slot = 3;
constexpr uint8_t module_count = 2 * modules_per_slot;
constexpr uint8_t accesses_per_module = 2;
constexpr uint8_t accesses_per_slot = modules_per_slot * accesses_per_module;
constexpr uint8_t access_count = module_count * accesses_per_module;

constexpr uint8_t module_of(uint8_t nai) { return nai / accesses_per_module; }
constexpr uint8_t first_access_of(uint8_t module) { return module * accesses_per_module; }
// The number by which the driver knows the slot of an access: 0 for the first, 1 for the second.
constexpr uint8_t slot_index_of(uint8_t nai) { return nai < accesses_per_slot ? 0 : 1; }
constexpr uint8_t first_module_in_slot_of(uint8_t nai) { return slot_index_of(nai) * modules_per_slot; }

// The MP gives each slot 64 ports, and each access two of them.
constexpr uint8_t ports_per_slot = 64;

constexpr uint16_t physical_port_to_logical(uint8_t nai) {
  return nai < accesses_per_slot ? ports_per_slot + 2 * nai
                                 : 2 * ports_per_slot + 2 * (nai - accesses_per_slot);
}

constexpr std::optional<uint8_t> logical_port_to_physical(uint16_t port) {
  const uint8_t slot = (port & 0xFF) / ports_per_slot;
  const uint8_t access = port % ports_per_slot / 2;
  if (slot < 1 || slot > 2 || access >= accesses_per_slot) return std::nullopt;
  return (slot - 1) * accesses_per_slot + access;
}

}  // namespace brm
