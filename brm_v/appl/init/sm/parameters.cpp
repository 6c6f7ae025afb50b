#include "brm_v/appl/init/sm/parameters.h"

#include <algorithm>
#include <optional>

#include "brm_v/appl/init/fields.h"
#include "brm_v/appl/init/memory.h"
#include "brm_v/appl/init/trace.h"
#include "brm_v/appl/init/utility.h"

namespace brm {
namespace {

constexpr uint8_t valid_mark = 'Z';
constexpr size_t profile_at = 1;
constexpr size_t first_value_at = 2;
constexpr uint8_t no_profile = 255;

// Bytes and words are stored with a bias, so that cleared and erased memory both read as "not set".
constexpr uint8_t byte_bias = 1;
constexpr uint16_t word_bias = 256;

using Value = std::array<uint8_t, 256>;

os::Bytes memory;
std::span<const MemoryParameter> listed;

struct Place {
  size_t offset;
  MemoryParameter parameter;
};

std::optional<Place> find(uint16_t id) {
  size_t offset = first_value_at;
  for (const MemoryParameter& parameter : listed) {
    if (parameter.id == id) return Place{offset, parameter};
    offset += parameter.length;
  }
  return std::nullopt;
}

uint8_t digit_code(uint8_t digit) {
  if (digit == '*') return 10;
  if (digit == '#') return 11;
  return os::low_nibble(digit > '9' ? digit + 9 : digit);
}

unsigned nibble_shift(size_t digit) { return digit % 2 == 0 ? 4 : 0; }

// `stored` is zeroed and has the parameter's length; a longer value is cut.
void encode(ParameterType type, FieldReader value, os::Bytes stored) {
  FieldWriter out(stored);
  const os::Bytes body = os::slice(stored, 1);
  switch (type) {
    case ParameterType::byte: out.put(0, value[0] + byte_bias); break;
    case ParameterType::word: out.put_le16(0, value.le16(0) + word_bias); break;
    case ParameterType::digits: {
      const size_t count = std::min(value.size(), 2 * body.size());
      out.put(0, count);
      for (size_t i = 0; i < count; ++i) body[i / 2] |= digit_code(value[i]) << nibble_shift(i);
      break;
    }
    default: out.put(0, os::put_bytes(body, 0, value.bytes(0, SIZE_MAX)));
  }
}

size_t decode(ParameterType type, FieldReader stored, os::Bytes value) {
  FieldWriter out(value);
  if (type == ParameterType::word) {
    if (stored.le16(0) == 0 || stored.le16(0) == 0xFFFF) return 0;
    out.put_le16(0, stored.le16(0) - word_bias);
    return sizeof(uint16_t);
  }
  const uint8_t first = stored[0];
  if (first == 0 || first == 0xFF) return 0;
  if (type == ParameterType::byte) return out.fill(0, 1, first - byte_bias);
  if (type != ParameterType::digits) return out.copy(0, stored, 1, first);
  for (size_t i = 0; i < first; ++i) {
    out.put(i, "0123456789*#CDEF"[os::low_nibble(stored[1 + i / 2] >> nibble_shift(i))]);
  }
  return first;
}

Result set_profile(uint8_t profile) { return sm_mem_write(profile_at, std::array{profile}); }

// The part of the memory that an access may touch.
os::Bytes window(size_t offset, size_t count, const char* who, int place) {
  if (memory[0] != valid_mark) sm_mem_reset();
  if (offset + count <= memory.size()) return memory.subspan(offset, count);
  print_trap(2000, who, place);
  return {};
}

}  // namespace

Result sm_mem_init(size_t size) {
  if (memory.size() != size) memory = mem_alloc(size, "sm_mem_init", 0);
  sm_mem_reset();
  return result_of(!memory.empty());
}

void sm_mem_reset() {
  memset_far(memory, 0);
  os::put_bytes(memory, 0, std::array{valid_mark});
}

Result sm_mem_read(os::Bytes out, size_t offset) {
  if (memory.empty()) return Result::failed;
  memcpy_far(out, window(offset, out.size(), "sm_mem_read", 204));
  return Result::ok;
}

Result sm_mem_write(size_t offset, os::ConstBytes data) {
  if (memory.empty()) return Result::failed;
  memcpy_far(window(offset, data.size(), "sm_mem_write", 246), data);
  return Result::ok;
}

Result sm_init_update_par(std::span<const MemoryParameter> list) {
  listed = list;
  size_t size = first_value_at;
  for (const MemoryParameter& parameter : listed) size += parameter.length;
  return sm_mem_init(size);
}

Result sm_set_update_par(uint16_t id, os::ConstBytes data) {
  const FieldReader given(data);
  switch (id) {
    case parameter_none:
    case parameter_reserved: return Result::ok;
    case parameter_config_result:
      return Result{given[0]} == Result::failed ? set_profile(no_profile) : Result::ok;
    case parameter_profile: return set_profile(given[1]);
    default: break;
  }
  const auto place = find(id);
  if (!place) return Result::failed;
  Value storage{};
  const os::Bytes stored = os::Bytes(storage).first(place->parameter.length);
  encode(place->parameter.type, given.from(1, given[0]), stored);
  return sm_mem_write(place->offset, stored);
}

size_t sm_move_update_par(uint16_t id, os::Bytes out) {
  std::array profile{no_profile};
  sm_mem_read(profile, profile_at);
  const auto place = find(id);
  if (profile[0] == no_profile || !place) return 0;
  Value storage{};
  const os::Bytes stored = os::Bytes(storage).first(place->parameter.length);
  sm_mem_read(stored, place->offset);
  return std::min(decode(place->parameter.type, FieldReader{stored}, out), out.size());
}

size_t sm_move_config_par(uint16_t id, os::Bytes out) {
  for (const sm_config_entry& entry : p_config) {
    for (const ConfigUpdate& update : entry.updates) {
      if (update.id == id)
        return os::put_bytes(out, 0, os::slice(entry.record, update.offset, update.length));
    }
  }
  return 0;
}

void sm_config_update(const sm_config_entry& entry, os::Bytes copy) {
  for (const ConfigUpdate& update : entry.updates) {
    sm_move_update_par(update.id, os::slice(copy, update.offset, update.length));
  }
}

Result sm_trf_cfg_update_value(uint16_t from, uint16_t to) {
  Value data{};
  data[0] = sm_move_config_par(from, os::Bytes(data).subspan(1));
  return data[0] == 0 ? Result::failed : sm_set_update_par(to, data);
}

}  // namespace brm
