// The primitives between call control ('C') and network signalling ('S'). Each stands for one Q.931 message.
//
// A primitive starts with an offset table: one byte for each element that its code can carry, 0 when the
// element is absent. The instances follow, 4-aligned and starting below offset 256. Byte 0 of an instance
// is the offset of the next instance of the same element; its fields are Q.931 values, one to a byte.
#pragma once

#include <initializer_list>
#include <optional>

#include "os/bytes.h"

namespace brm {

enum NsCode : uint8_t {
  NS_CONN_RQ = 65,
  NS_CONN_RS = 66,
  NS_CLEAR_RQ = 67,
  NS_CLEAR_RS = 68,
  NS_INFO_RQ = 69,
  NS_ALERT_RQ = 71,
  NS_SUSPEND_RQ = 72,
  NS_RESUME_RQ = 73,
  NS_FAC_RQ = 75,
  NS_REG_RQ = 76,
  NS_USER_INFO_RQ = 77,
  NS_CALL_PROC_RQ = 78,
  NS_SETUP_ACK_RQ = 79,
  NS_PROGRESS_RQ = 80,
  NS_DROP_RQ = 81,       // forgets a restarted call without a word on the line
  NS_HAND_OVER_RQ = 82,  // inline data: u16 entity that shall take the incoming call
  NS_RESTART_RS = 89,
  NS_NOTIFY_RQ = 90,
  NS_HOLD_RQ = 238,
  NS_HOLD_RS = 239,
  NS_RET_RQ = 240,
  NS_RET_RS = 241,

  NS_ERR_IN = 63,  // inline data: u16 NsError, u16 diagnostic
  NS_CONN_IN = 97,
  NS_CONN_CO = 98,
  NS_CLEAR_IN = 99,
  NS_CLEAR_CO = 100,
  NS_INFO_IN = 101,
  NS_SUSPEND_CO = 102,
  NS_ALERT_IN = 103,
  NS_FAC_IN = 107,
  NS_USER_INFO_IN = 109,
  NS_CALL_PROC_IN = 110,
  NS_SETUP_ACK_IN = 111,
  NS_PROGRESS_IN = 112,
  NS_RESTART_IN = 113,
  NS_FAC_CO = 115,
  NS_RESUME_CO = 118,
  NS_FAC_DONE = 119,  // answers NS_FAC_RQ; no elements
  NS_REG_DONE = 120,  // answers NS_REG_RQ; no elements
  NS_NOTIFY_IN = 122,
  NS_HOLD_IN = 206,
  NS_HOLD_CO = 207,
  NS_RET_IN = 208,
  NS_RET_CO = 209,
};

constexpr uint8_t ns_sapi = 0;

// The connection id of restarts and of facilities outside any call.
constexpr uint8_t call_independent_id = 127;

// The letters of NS_ERR_IN, named for what call control makes of them.
enum class NsError : uint8_t {
  not_allowed = 'a',  // the call steps back to its previous state, as after any letter not listed here
  not_possible = 'j',
  facility_refused = 'f',
  call_lost_g = 'g',  // after these five the call is gone, and no NS_CLEAR_CO is awaited
  call_lost_h = 'h',
  call_lost_i = 'i',
  call_lost_k = 'k',
  link_lost = 'l',
  congested = 'm',  // the call stays as it is
};

enum class Ie : uint8_t {
  sending_complete,
  more_data,
  bearer,
  cause,
  call_identity,
  channel,
  facility,
  progress,
  network_facilities,
  notification,
  display,
  date_time,
  keypad,
  information_request,
  feature_activation,
  connected_number,
  connected_subaddress,
  calling_number,
  calling_subaddress,
  called_number,
  called_subaddress,
  redirecting_number,
  redirection_number,
  transit_network,
  restart,
  low_layer,
  high_layer,
  user_user,
  charge_codeset_5,
  charge_codeset_6,
};

// Where the fields of an instance lie. Behind a `length` come that many bytes; in a text they end with a
// terminator, which the length counts and `max_text` does not.
namespace ie {

constexpr uint8_t absent = 255;

namespace bearer {
constexpr size_t coding = 1, capability = 2, mode = 3, rate = 4, structure = 5, return_rate = 6;
constexpr size_t layer_1 = 7, asynchronous = 8, negotiation = 9, user_rate = 10, intermediate_rate = 11;
constexpr size_t nic_tx = 12, nic_rx = 13, flow_control_tx = 14, flow_control_rx = 15;
constexpr size_t stop_bits = 16, data_bits = 17, parity = 18, duplex = 19, modem = 20;
constexpr size_t layer_2 = 21, layer_3 = 22, size = 24;
}  // namespace bearer

namespace low_layer {
constexpr size_t coding = 1, capability = 2, out_band_negotiation = 3, mode = 4, rate = 5;
constexpr size_t layer_1 = 8, asynchronous = 9, negotiation = 10, user_rate = 11;
constexpr size_t stop_bits = 23, data_bits = 24, parity = 25, layer_2 = 28, layer_3 = 30;
constexpr size_t last_field = 31, size = 36;
}  // namespace low_layer

namespace high_layer {
constexpr size_t coding = 1, teleservice = 2, extended = 3, size = 4;
}

// Interface type 0 is a basic access, whose channel is the selection; any other type lists its channels.
namespace channel {
constexpr size_t interface_type = 1, exclusive = 2, d_channel = 3, selection = 4, length = 8;
constexpr uint8_t none = 0, any = 3;
}  // namespace channel

namespace progress {
constexpr size_t coding = 1, location = 2, description = 3, size = 4;
}

// Calling and connected number.
namespace party {
constexpr size_t type = 1, plan = 2, presentation = 3, screening = 4, length = 5, max_text = 20;
}

namespace called {
constexpr size_t type = 1, plan = 2, length = 3, max_text = 20;
}

// A user-specified subaddress is bare bytes, without a terminator.
namespace subaddress {
constexpr size_t type = 1, odd = 2, length = 3, max_text = 20;
constexpr uint8_t nsap = 0, user_specified = 2;
}  // namespace subaddress

namespace display {
constexpr size_t length = 1, max_text = 80;
}

namespace keypad {
constexpr size_t length = 1, max_text = 32;
}

namespace call_identity {
constexpr size_t length = 1, max_text = 8;
}

namespace user_user {
constexpr size_t protocol = 1, length = 2, max_bytes = 128;
}

// The class is the upper three bits of the cause, the value the lower four. Then comes the diagnostic.
namespace cause {
constexpr size_t coding = 1, location = 2, recommendation = 3, cause_class = 4, value = 5, length = 6;
constexpr size_t max_bytes = 27;
}  // namespace cause

// The amount comes least significant byte first.
namespace charge {
constexpr size_t type = 3, multiplier = 4, period = 5, length = 6, amount = 7, size = 10;
}

namespace date_time {
constexpr size_t year = 1, month = 2, day = 3, hour = 4, minute = 5, second = 6, size = 8;
}

namespace notification {
constexpr size_t description = 1, size = 4;
}

namespace restart {
constexpr size_t restart_class = 1, size = 4;
constexpr uint8_t indicated_channels = 0, single_interface = 6, all_interfaces = 7;
}  // namespace restart

namespace feature_activation {
constexpr size_t identifier = 1, extension = 2, size = 4;
}

namespace information_request {
constexpr size_t indicator = 1, type = 2, size = 4;
}

// Count and length are little-endian u16. The block is a chain of component records, not BER.
namespace facility {
constexpr size_t component_count = 2, block_length = 4, block = 8;
}

}  // namespace ie

// The elements that a code can carry, in the order of its offset table.
std::span<const Ie> ns_elements(uint8_t code);
std::optional<size_t> ns_element_index(uint8_t code, Ie element);
size_t ns_table_size(uint8_t code);

// One instance of an element in a received primitive, or the lack of one.
class IeView {
 public:
  constexpr IeView() = default;
  constexpr IeView(os::ConstBytes primitive, size_t offset) : primitive_(primitive), offset_(offset) {}

  constexpr explicit operator bool() const { return offset_ != 0; }

  // The fields of an absent element read as ie::absent, those beyond the primitive as 0.
  constexpr uint8_t operator[](size_t field) const {
    if (!*this) return ie::absent;
    return offset_ + field < primitive_.size() ? primitive_[offset_ + field] : 0;
  }

  constexpr uint16_t u16(size_t field) const { return (*this)[field] | (*this)[field + 1] << 8; }

  // These three give no more than the primitive holds, and nothing for an absent element.
  constexpr os::ConstBytes bytes(size_t field, size_t count) const {
    return *this ? os::slice(primitive_, offset_ + field, count) : os::ConstBytes{};
  }
  constexpr os::ConstBytes counted(size_t length) const { return bytes(length + 1, (*this)[length]); }
  os::ConstBytes text(size_t length) const;  // without the terminator

  // A link must point forward, so every chain ends.
  constexpr IeView next() const {
    return *this && (*this)[0] > offset_ ? IeView{primitive_, (*this)[0]} : IeView{};
  }

 private:
  os::ConstBytes primitive_;
  size_t offset_ = 0;
};

class NsReader {
 public:
  constexpr NsReader() = default;
  constexpr NsReader(uint8_t code, os::ConstBytes primitive) : code_(code), primitive_(primitive) {}

  constexpr uint8_t code() const { return code_; }
  IeView first(Ie element) const;
  bool has(Ie element) const { return static_cast<bool>(first(element)); }

 private:
  uint8_t code_ = 0;
  os::ConstBytes primitive_;
};

struct NsContext {
  os::Bytes primitive;
  size_t position = 0;  // just behind the last byte written
};

// Starts a primitive with an empty offset table. The area must hold at least that table.
void ns_int_init_ctx_rq_rs(size_t table_size, os::Bytes area, NsContext& context);

// Starts an instance at the next aligned position and links it to the end of its element's chain. Traps and
// gives false when a link cannot reach that far.
bool ns_int_set_offset(size_t index, NsContext& context);

// Builds a primitive. An element that the code cannot carry, or that does not fit, is left out.
class NsWriter {
 public:
  using Fields = std::initializer_list<uint8_t>;  // from byte 1 on

  NsWriter(uint8_t code, os::Bytes area);

  size_t size() const { return context_.position; }

  // A zeroed instance of `size` bytes for the caller to fill from byte 1; empty when it is left out.
  os::Bytes add(Ie element, size_t size);

  // An element without content takes no room: the next instance starts at the same offset.
  void add_flag(Ie element) { add(element, 0); }

  void add_fixed(Ie element, size_t size, Fields fields);

  // The fields, a length, and that many bytes.
  void add_counted(Ie element, Fields fields, os::ConstBytes bytes);

  // The same with a terminator behind the text, which is cut to `max_text` characters.
  void add_text(Ie element, Fields fields, os::ConstBytes text, size_t max_text);

  void add_facility(uint16_t component_count, os::ConstBytes block);

 private:
  void add_with_length(Ie element, Fields fields, os::ConstBytes bytes, size_t length);

  uint8_t code_;
  NsContext context_;
};

// The characters before the first terminator.
constexpr os::ConstBytes until_terminator(os::ConstBytes text) {
  size_t length = 0;
  while (length < text.size() && text[length] != 0) ++length;
  return text.first(length);
}

}  // namespace brm
