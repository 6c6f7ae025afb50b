// The layouts of the ACU primitives, which travel between call control and the adapter in the data area of
// a stack message. Every constant is a byte offset unless it says otherwise, and numbers are little-endian.
//
// Texts follow the fixed part from `texts` on, in the order of their lengths here. A primitive's stated
// size can fall short of its last field, so readers are bounded by the message's area and not by its size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "brm_v/appl/init/acu_codes.h"

namespace brm::acu {

constexpr uint8_t call_sapi = 'a';
constexpr uint8_t management_sapi = 'A';
constexpr uint8_t call_independent_conn_id = 127;

// At the start of every primitive whose own fields begin at 8.
struct Extension {
  static constexpr size_t element_count = 0;  // 16 bits
  static constexpr size_t total_length = 2;   // 16 bits
  static constexpr size_t first_element = 4;  // 32 bits: an offset in the primitive, 0 for none
};

// Elements follow the texts, at a multiple of 4.
struct Element {
  static constexpr size_t type = 0;    // 16 bits
  static constexpr size_t length = 2;  // 16 bits, this head included
  static constexpr size_t data = 4;
};

struct FacilityElement : Element {
  static constexpr uint16_t type_value = 0x0100;
  static constexpr size_t component_count = 4;  // 16 bits
  static constexpr size_t components = 8;
};

// Holds fields 1 to 6 and 7 to 31 of a low layer compatibility, with a gap between them.
struct LowLayerElement : Element {
  static constexpr uint16_t type_value = 1;
  static constexpr size_t head = 4, head_size = 6, tail = 13, tail_size = 25, size = 40;
};

// These two follow a facility element, one for each of its components of that type.
struct ReturnErrorElement : Element {
  static constexpr uint16_t type_value = 0x0101;
  static constexpr size_t invoke_id = 4, error = 6, size = 8;
};

struct RejectElement : Element {
  static constexpr uint16_t type_value = 0x0102;
  static constexpr size_t problem_tag = 4, invoke_id = 6, problem = 8, further_problem = 9, size = 12;
};

enum class ComponentType : uint8_t { invoke = 1, return_result = 2, return_error = 3, reject = 4 };

struct Component {
  static constexpr size_t next = 0;             // 16 bits, from this record; 0 in the last
  static constexpr size_t argument_offset = 2;  // 16 bits, from this record; 0 without argument
  static constexpr size_t type = 4;
  static constexpr size_t tag = 5;
  static constexpr size_t invoke_id = 6;  // 16 bits
  static constexpr size_t problem = 8;    // 16 bits
  static constexpr size_t operation = 10;
  static constexpr size_t argument = 12;
};

struct ChannelList {
  static constexpr size_t count = 0, exclusive = 1;
  static constexpr size_t access = 4, b_channel = 5;  // of the first entry
  static constexpr size_t entry_size = 4;
};

struct Progress {
  static constexpr size_t count = 0, location = 4, description = 5;
};

struct Charging {
  static constexpr size_t value = 0;  // 32 bits
  static constexpr size_t present = 4, type = 5;
};

struct Display {
  static constexpr size_t most_instances = 5;
  static constexpr size_t count = 0, total_length = 1, types = 2;
  static constexpr size_t text_offsets = 8;  // 32 bits each: an offset in the primitive, 0 for no text
  static constexpr size_t text_sizes = 28;
  static constexpr size_t size = 36;
};

// Toward the MP

struct ConnIn {  // and ACU_SETUP_REPORT_IN
  static constexpr size_t service = 8, entry_data = 9, layer1 = 12, interworking = 20, sending_complete = 21;
  static constexpr size_t channels = 24;
  static constexpr size_t calling_presentation = 32, calling_type = 33, calling_plan = 34;
  static constexpr size_t calling_screening = 35, uui_protocol = 60, unused_mark = 112;
  static constexpr size_t called_type = 48, called_plan = 49;
  static constexpr size_t calling_length = 36, second_length = 44, called_length = 50, fourth_length = 56;
  static constexpr size_t uui_length = 61, facility_length = 62, display = 64, last_length = 100;
  static constexpr size_t progress = 104, texts = 116;
};

struct ConnCo {
  static constexpr size_t service = 8, channels = 12, charging = 20, date_time = 28, progress = 44;
  static constexpr size_t uui_protocol = 52, signal = 93;
  static constexpr size_t connected_presentation = 96, connected_type = 97, connected_screening = 98;
  static constexpr size_t connected_plan = 100;
  static constexpr size_t first_length = 40, uui_length = 53, facility_length = 54, display = 56;
  static constexpr size_t fifth_length = 92, connected_length = 99, texts = 104;
};

struct AlertIn {
  static constexpr size_t kind = 8, channels = 12, uui_protocol = 28, signal = 69, progress = 72;
  static constexpr size_t first_length = 24, uui_length = 29, facility_length = 30, display = 32;
  static constexpr size_t last_length = 68, texts = 80;
};

struct ProgressIn {  // and ACU_PROGRESS_RQ
  static constexpr size_t event = 8, cause = 9, progress = 12, signal = 20, channels = 24;
  static constexpr size_t first_length = 32, display = 36, last_length = 72, texts = 76;
};

struct ClearCo {  // and ACU_CLEAR_RS
  static constexpr size_t kind = 8, cause = 9, charging = 12, uui_protocol = 20, signal = 61;
  static constexpr size_t uui_length = 21, facility_length = 22, display = 24, last_length = 60, texts = 64;
};

struct ClearIn : ClearCo {  // and ACU_CLEAR_RQ
  static constexpr size_t progress = 64, texts = 72;
};

// All three facility primitives. A separator byte follows each text before the display's.
struct Facility {
  static constexpr size_t service = 8, action = 9, code = 10, cause = 11;
  static constexpr size_t called_address = 12, called_address_size = 54;
  static constexpr size_t facility_length = 66, calling_length = 67, third_length = 68, display = 72;
  static constexpr size_t unused_mark = 115, b_channel = 120;
  static constexpr size_t texts = 124;
};

struct UserInfo {  // both directions
  static constexpr size_t kind = 8, uui_protocol = 9, uui_length = 10, texts = 12;
};

struct DigitIn {
  static constexpr size_t sending_complete = 8, digit_count = 9, second_length = 13, texts = 48;
};

struct DigitCo {
  static constexpr size_t display = 0, texts = 36;
};

// Both directions, and ACU_INFO_CO. A separator byte stands between the display's text and the keypad.
struct Information {
  static constexpr size_t flag = 0, charging = 4, display = 12, keypad_length = 48, texts = 52;
  static constexpr size_t info_indicator = 12, info_type = 13;  // ACU_INFO_CO only
  static constexpr size_t terminal_mark = 50;
};

struct Suspend {  // all four
  static constexpr size_t result = 0, cause = 1, call_identity = 2, call_identity_size = 5;
  static constexpr size_t display = 8, texts = 44;
};

struct Resume {  // all four
  static constexpr size_t result = 0, cause = 1, service = 2, b_channel = 3, exclusive = 4;
  static constexpr size_t call_identity = 5, call_identity_size = 5, display = 12, texts = 48;
};

struct Notify {  // both directions
  static constexpr size_t notification = 0, display = 4, texts = 40;
};

// Toward call control. A zero byte follows each text.

struct ConnRq {
  static constexpr size_t service = 8, profile = 10, sending_complete = 11, layer1 = 12, channels = 20;
  static constexpr size_t service_flags = 28, called_type = 36, called_plan = 37;
  static constexpr size_t calling_presentation = 40, calling_type = 41, calling_plan = 42;
  static constexpr size_t calling_screening = 43;
  static constexpr size_t joins_call = 29, joined_conn_id = 30, restricted = 31;
  static constexpr size_t third_length = 52, uui_protocol = 56, display = 60;
  static constexpr size_t called_length = 38, calling_length = 44, uui_length = 57, facility_length = 58;
  static constexpr size_t progress = 100, texts = 108;
};

struct ConnRs {
  static constexpr size_t service = 8, channels = 20, charging = 28, date_time = 36, signal = 85;
  static constexpr size_t progress = 88;
  static constexpr size_t connected_presentation = 96, connected_type = 97, connected_screening = 98;
  static constexpr size_t connected_plan = 100, presentation_copy = 104;
  static constexpr size_t profile = 9, layer1 = 12, uui_protocol = 44, display = 48, fourth_length = 84;
  static constexpr size_t uui_length = 45, facility_length = 46, connected_length = 99, texts = 108;
};

struct AlertRq {
  static constexpr size_t channels = 8, signal = 57, progress = 60;
  static constexpr size_t uui_protocol = 16, display = 20;
  static constexpr size_t uui_length = 17, facility_length = 18, texts = 68;
};

struct CallProcRq {
  static constexpr size_t channels = 8, display = 16, progress = 56, texts = 64;
};

struct DigitRq {
  static constexpr size_t sending_complete = 0, digit_count = 1, texts = 40;
};

struct InfoRq {
  static constexpr size_t feature = 1, feature_extension = 2;
};

struct HoldRs {  // and ACU_RET_RS
  static constexpr size_t cause = 0;
};

struct Init {  // request and confirmation
  static constexpr size_t result = 0, entity = 1, sapi = 2, size = 4;
};

struct Test {  // request and confirmation
  static constexpr size_t action = 0, kind = 1, loop_closed = 2, b_channel = 3;
};

}  // namespace brm::acu
