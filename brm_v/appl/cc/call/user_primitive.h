// Builds a primitive for the user: a fixed part, and behind it texts and extension elements in the order
// in which they are appended. Displays and elements that do not fit are left out.
#pragma once

#include "brm_v/appl/cc/call/job.h"

namespace brm::call_control {

class UserPrimitive {
 public:
  explicit UserPrimitive(size_t fixed_size) : size_(fixed_size) {}

  os::ConstBytes data() const { return std::span{bytes_}.first(size_); }

  void put(size_t at, uint8_t value) { bytes_[at] = value; }
  void put(size_t at, os::ConstBytes values) { os::put_bytes(bytes_, at, values); }

  template <class Enum>
  requires std::is_enum_v<Enum>
  void put(size_t at, Enum value) { put(at, os::raw(value)); }

  void cc_write_call_chan_list_to_acu(size_t at, uint8_t nai, const ChannelList& channels);
  void cc_store_progress_ind(size_t at, std::optional<Progress> progress);
  void cc_store_charging_info(size_t at, std::optional<Charging> charging);
  void cc_put_layer_1_info_from_temp(size_t at, const Layer1Info& info);

  void append(os::ConstBytes text) { size_ += os::put_bytes(bytes_, size_, text); }
  void append_zeros(size_t count);

  // The length counts the terminator. Without number and subaddress it stays 0.
  void append_address(size_t length_at, const Address& address);

  // The length follows the protocol byte.
  void append_uui(size_t protocol_at, std::optional<UserToUser> uui);

  // Takes the displays out of the job, and leaves room for a number or keypad text behind them.
  void cc_store_display(size_t record_at, Job& job);

  // Ends the primitive. An answer to call control's own invoke gets no error or reject element.
  void cc_store_ext_data_in_acu_prim(const Job& job, const Extensions& extensions);

 private:
  // The zeroed element with its head filled in, or nothing.
  os::Bytes add_element(uint16_t type, size_t length);
  void add_low_layer(const LowLayer& low_layer);
  void add_facility(const Components& components, uint16_t own_invoke_id);
  void add_failure(FieldReader component);

  std::array<uint8_t, stack_buffer_rec::capacity> bytes_{};
  size_t size_;
};

}  // namespace brm::call_control
