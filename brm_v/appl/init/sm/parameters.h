// Update parameters: values that entities leave with system management, and that override fields of the
// configuration records. This board lists none, so only the active profile is ever stored.
#pragma once

#include <span>

#include "brm_v/appl/init/sm/descriptors.h"

namespace brm {

enum class ParameterType : uint8_t { raw = 0, byte = 'c', digits = 'd', word = 's' };

struct MemoryParameter {
  uint16_t id;
  uint8_t length;  // as stored
  ParameterType type;
};

// The ids that need no entry in the list.
enum BuiltInParameter : uint16_t {
  parameter_none = 0,
  parameter_config_result = 1,
  parameter_profile = 2,
  parameter_reserved = 3,
};

constexpr std::span<const MemoryParameter> p_mem_param;

// Forgets every value.
Result sm_init_update_par(std::span<const MemoryParameter> list = p_mem_param);

// `data` is a length byte and the value; for parameter_config_result it is the bare Result.
Result sm_set_update_par(uint16_t id, os::ConstBytes data);

// These give the number of bytes written: 0 for a value that is not set.
size_t sm_move_update_par(uint16_t id, os::Bytes out);
size_t sm_move_config_par(uint16_t id, os::Bytes out);

// Applies the entry's updates to a copy of its record.
void sm_config_update(const sm_config_entry& entry, os::Bytes copy);

// Makes the configured value of one parameter the stored value of another.
Result sm_trf_cfg_update_value(uint16_t from, uint16_t to);

Result sm_mem_init(size_t size);
void sm_mem_reset();
Result sm_mem_read(os::Bytes out, size_t offset);
Result sm_mem_write(size_t offset, os::ConstBytes data);

}  // namespace brm
