#include "sp_app/resources/caller_id/parser.h"

#include <algorithm>

#include "platform/rtos.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/sli_service/caller_id.h"

namespace sp {
namespace {

using Status = cid_parse_rec::Status;

constexpr uint8_t message_waiting_type = 0x06;
constexpr CidParameterType second_number_type{3};

constexpr uint8_t date_time_size = 8;
constexpr uint8_t shortest_message = date_time_size + 1;
constexpr uint8_t text_size_bits = 31;
constexpr unsigned parameter_header_size = 2;

class Parser {
 public:
  explicit Parser(os::ConstBytes bytes) : bytes_(bytes) {}

  cid_parse_rec parse() {
    const uint8_t type = take_head();
    const uint8_t length = take_head();
    switch (type) {
      case mdmf_message_type: result_.status = multiple_data(length); break;
      case message_waiting_type: result_.status = message_waiting(length); break;
      default: result_.status = single_data(length);
    }
    return result_;
  }

 private:
  // What lies beyond the message reads as 0.
  uint8_t take() {
    const uint8_t byte = at_ < bytes_.size() ? bytes_[at_++] : 0;
    checksum_ += byte;
    return byte;
  }

  // The message's type and length, and the type of each parameter.
  uint8_t take_head() {
    ++budget_;
    const uint8_t byte = take();
    if (SCP_TRACE == 1) rtl_printf(" %02x", byte);
    return byte;
  }

  void take_text(os::Bytes text) {
    for (uint8_t& character : text) character = take();
  }

  // A number ends where the budget does, and keeps its blanks from there on.
  void take_number(CidField& number, uint8_t length) {
    number.length = length & text_size_bits;
    for (uint8_t& digit : std::span(number.text).first(number.length)) {
      if (++budget_ > bytes_.size()) return;
      digit = take();
    }
  }

  Status take_checksum() {
    take();
    return checksum_ == 0 ? Status::correct : Status::damaged;
  }

  Status single_data(uint8_t length) {
    if (length < shortest_message) return Status::nothing_to_report;
    take_text(result_.date_time);
    if (length == shortest_message) {
      result_.number.absence_reason = take();
    } else {
      take_number(result_.number, length - date_time_size);
    }
    return take_checksum();
  }

  // The indicator is one character three times. The MP is not told of a good one.
  Status message_waiting(uint8_t length) {
    constexpr uint8_t lamp_on = 'B';
    constexpr uint8_t lamp_off = 'o';
    std::array<uint8_t, 3> indicator{};
    if (length != indicator.size()) return Status::nothing_to_report;

    take_text(indicator);
    const bool known = indicator == std::array{lamp_on, lamp_on, lamp_on} ||
                       indicator == std::array{lamp_off, lamp_off, lamp_off};
    return take_checksum() == Status::correct && known ? Status::nothing_to_report : Status::damaged;
  }

  Status multiple_data(uint8_t length) {
    if (length < shortest_message) return Status::damaged;
    unsigned counted = 0;
    while (counted < length) counted += parameter_header_size + take_parameter();

    if (seen(second_number_type) && !seen(CidParameterType::number)) {
      result_.number.length = second_number_.length;
      result_.number.text = second_number_.text;
    }
    return counted == length ? take_checksum() : Status::damaged;
  }

  // Gives the size that the parameter's value counts for, which is not always what has been read of it.
  unsigned take_parameter() {
    const auto type = CidParameterType{take_head()};
    const uint8_t size = take();
    if (!is_new(type)) return skip(size);

    if (type == second_number_type) {
      take_number(second_number_, size);
      return size;
    }
    switch (type) {
      case CidParameterType::date_time: return take_date_time(size);
      case CidParameterType::number: take_number(result_.number, size); return size;
      case CidParameterType::name: take_name(size); return size;
      case CidParameterType::number_absent: return take_reason(result_.number, size);
      case CidParameterType::name_absent: return take_reason(result_.name, size);
      default: return skip(size);
    }
  }

  unsigned take_date_time(uint8_t size) {
    const os::Bytes text = std::span(result_.date_time).first(std::min(size, date_time_size));
    take_text(text);
    return text.size();
  }

  void take_name(uint8_t size) {
    result_.name.length = size;
    if (size <= result_.name.text.size()) take_text(std::span(result_.name.text).first(size));
  }

  unsigned take_reason(CidField& field, uint8_t size) {
    constexpr uint8_t reason_size = 1;
    if (size == reason_size) field.absence_reason = take();
    return reason_size;
  }

  unsigned skip(uint8_t size) {
    CidField discarded;
    take_number(discarded, size);
    return size;
  }

  bool seen(CidParameterType type) const { return seen_[os::raw(type)]; }

  // Only the first parameter of each known type counts.
  bool is_new(CidParameterType type) {
    if (os::raw(type) >= seen_.size() || seen(type)) return false;
    seen_[os::raw(type)] = true;
    return true;
  }

  os::ConstBytes bytes_;
  size_t at_ = 0;
  size_t budget_ = 0;  // counts heads, numbers and what is skipped
  uint8_t checksum_ = 0;
  std::array<bool, os::raw(CidParameterType::name_absent) + 1> seen_{};
  CidField second_number_;
  cid_parse_rec result_;
};

}  // namespace

cid_parse_rec parse_caller_id(const cid_rx_msg_rec& message) { return Parser(message.bytes).parse(); }

}  // namespace sp
