#include "sp_app/resources/caller_id/reports.h"

#include <algorithm>

#include "platform/rtos.h"
#include "sp_app/core/report.h"
#include "sp_app/core/trace_switches.h"

namespace sp {
namespace {

enum class Item : uint8_t { number = 0, name = 1, date_time = 0xFF };

constexpr size_t text_at = 12;
constexpr size_t longest_text = spmp_msg::size - text_at;
constexpr uint8_t filler = 0xFF;

// The MP's codes count up from 0xF0. A name has only the first three.
constexpr std::array<uint8_t, 6> absence_reasons{'P', 'O', 'C', 0, 1, 2};
constexpr size_t name_reasons = 3;
constexpr uint8_t first_reason_code = 0xF0;
constexpr uint8_t present = 0;

uint8_t reason_code(const CidField& field, os::ConstBytes known) {
  const auto found = std::find(known.begin(), known.end(), field.absence_reason);
  return found == known.end() ? present : first_reason_code + (found - known.begin());
}

// The MP gets the length as it was received, also when the text has been cut.
void report(SystemPort port, Item item, uint8_t reason, uint8_t length, os::ConstBytes text) {
  text = text.first(std::min<size_t>(length, longest_text));
  const bool odd = text.size() % 2 != 0;

  spmp_msg message(Task::call, port, text_at + text.size() + odd, ReportId::caller_id, os::raw(item));
  message.data({reason, length}).put(text_at, text);
  if (odd) message.put(text_at + text.size(), {filler});

  if (SCP_TRACE == 1) {
    rtl_printf("\nCID TO MP: ");
    for (const uint8_t byte : message.bytes()) rtl_printf("%x", byte);
  }
  ipctx_regist(message);
}

}  // namespace

void CID_number_msg(SystemPort port, const cid_parse_rec& caller) {
  const CidField& number = caller.number;
  report(port, Item::number, reason_code(number, absence_reasons), number.length, number.text);
}

void CID_name_msg(SystemPort port, const cid_parse_rec& caller) {
  const CidField& name = caller.name;
  report(port, Item::name, reason_code(name, std::span(absence_reasons).first(name_reasons)), name.length,
         name.text);
}

void CID_date_time_msg(SystemPort port, const cid_parse_rec& caller) {
  report(port, Item::date_time, present, caller.date_time.size(), caller.date_time);
}

}  // namespace sp
