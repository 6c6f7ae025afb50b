// 0C/3 brings a caller's number, the date and time, and the name in one frame each. The name completes them.
#include "sp_app/sli_service/caller_id.h"

#include "platform/rtos.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/sli_service/station_driver.h"
#include "sp_app/sli_service/stations.h"

namespace sp {
namespace {

// last_part has no number of its own in the sequence. The chip path takes it straight as the name,
// while the generator path counts it as one more than the part before it.
enum Part : uint8_t { number_part = 1, date_time_part = 2, name_part = 3, last_part = 255 };

constexpr size_t text_at = 2;
constexpr uint8_t unavailable = 'O';

// A first text byte from here on stands for an absent value: private, unavailable, or a coin telephone.
constexpr uint8_t first_absence_code = 0xF0;
constexpr std::array<uint8_t, 3> absence_reasons{'P', unavailable, 'C'};

// A field whose value is missing goes out under its absent type with a one-byte reason. Where
// there is no absent type, as for the date and time, it goes out under its present type with
// length 0.
struct Field {
  CidParameterType present;
  std::optional<CidParameterType> absent;
  size_t longest;
};

constexpr Field number_field{CidParameterType::number, CidParameterType::number_absent, 15};
constexpr Field date_time_field{CidParameterType::date_time, std::nullopt, 8};
constexpr Field name_field{CidParameterType::name, CidParameterType::name_absent, CidParameter::longest};

// The generator takes the parts strictly by their order.
struct Collection {
  uint8_t CIDcnt = 0;  // the part that came last
  CallerData caller{.date_time = {.type = date_time_field.present},
                    .number = {.type = number_field.present},
                    .name = {.type = name_field.present}};
};

constinit PerPort<CallerData> chip_cid_tx_buf{};
// Runs parallel to cidTxData: entry n gathers the parts for slot n until the last one arrives.
constinit std::array<Collection, cidTxData.size()> cidTempBuf{};

// Skips the part number and the byte behind it, then strips the padding at the end, so a frame of
// nothing but spaces or 0xFF gives an empty text.
os::ConstBytes text_of(const mid_msg_rec& msg) {
  os::ConstBytes text = os::slice(msg.data_from(0, msg.data_length()), text_at);
  while (!text.empty() && is_one_of(text.back(), ' ', 0xFF)) text = text.first(text.size() - 1);
  return text;
}

CidParameter absent(const Field& field, uint8_t reason) {
  if (!field.absent) return {.type = field.present};
  return {.type = *field.absent, .length = 1, .value = {reason}};
}

CidParameter parameter(const Field& field, os::ConstBytes text) {
  if (field.absent && !text.empty()) {
    // The difference wraps within a byte, so one comparison tests both ends of the range: 0xF1
    // gives 1 and the reason 'O', while 'A' (0x41) gives 0x51 and stays ordinary text.
    const uint8_t reason = text.front() - first_absence_code;
    if (reason < absence_reasons.size()) return absent(field, absence_reasons[reason]);
  }
  CidParameter result{.type = field.present};
  result.length = os::put_bytes(result.value, 0, os::slice(text, 0, field.longest));
  return result;
}

void collect_for_chip(HwPort port, const StationDriver& driver, uint8_t part, os::ConstBytes text) {
  CallerData& caller = chip_cid_tx_buf[port];
  if (part == number_part) {
    // The number opens a new call. Clearing all three fields here keeps a date left from the call
    // before out of this one, should its own not come.
    caller = {};
    caller.number = parameter(number_field, text);
  } else if (part == date_time_part) {
    caller.date_time = parameter(date_time_field, text);
  } else if (part == last_part) {
    // An empty name is sent as absent only for chip families that want it so; for the others it
    // becomes a name parameter of length 0.
    const bool nameless = text.empty() && driver.family.empty_name_is_absent;
    caller.name = nameless ? absent(name_field, unavailable) : parameter(name_field, text);
    driver.take_caller_id(port, compose_caller_id(caller));
  }
}

void collect_for_generator(cid_tx_slot_rec& slot, Collection& collection, uint8_t part, os::ConstBytes text) {
  const auto take = [&](const Field& field) {
    // On this path a leading zero byte also means that the value is unavailable.
    return !text.empty() && text.front() == 0 ? absent(field, unavailable) : parameter(field, text);
  };

  // After parts 1 and 2, a last part counts as 3 and is stored as the name. A repeated last part
  // counts as 4 and is dropped.
  collection.CIDcnt = part == last_part ? collection.CIDcnt + 1 : part;
  switch (collection.CIDcnt) {
    case number_part: collection.caller.number = take(number_field); break;
    case date_time_part: collection.caller.date_time = take(date_time_field); break;
    case name_part: collection.caller.name = take(name_field); break;
    default: return;
  }
  if (part != last_part) return;

  // The slot gets the caller in one piece, and only now, so the sender does not see parts of an
  // unfinished call through a set flag.
  slot.caller = collection.caller;
  if (CID_PRINT_FLAG) rtl_printf("\n[SP_CID_TX] 9. CID DATA RECEIVED");
  slot.complete = true;
}

}  // namespace

// The field limits make the longest message fit exactly: 2 bytes of head, 10 for the date and
// time, 17 for the number, 22 for the name and 1 for the checksum are 52, which is
// mdmf_cid_msg::longest. There is no bounds check here, so raising a limit means raising that size
// as well.
mdmf_cid_msg compose_caller_id(const CallerData& caller) {
  constexpr uint8_t head_size = 2;
  mdmf_cid_msg message{.length = head_size, .data = {mdmf_message_type}};
  const auto append = [&](uint8_t byte) { message.data[message.length++] = byte; };

  for (const CidParameter* part : {&caller.date_time, &caller.number, &caller.name}) {
    if (part->type == CidParameterType::not_received) continue;
    append(os::raw(part->type));
    append(part->length);
    for (const uint8_t character : part->text()) append(character);
  }
  // Counts the parameters alone, so it has to be set before the checksum is appended, and before
  // the sum, which includes it.
  message.data[1] = message.length - head_size;

  uint8_t sum = 0;
  for (const uint8_t byte : message.bytes()) sum += byte;
  // Makes all bytes of the message add up to 0 modulo 256: a sum of 0x3C gives the checksum 0xC4.
  append(-sum);
  return message;
}

void mid_C_subid_3(const mid_msg_rec& msg) {
  const auto port = hardware_port(msg.port());
  if (!port) return;
  const uint8_t part = msg.data(0);

  if (const auto group = group_of(*port); group && group->driver().family.chip_sends_caller_id) {
    return collect_for_chip(*port, group->driver(), part, text_of(msg));
  }
  // A free slot has no station and matches no port. Without a slot for this station the part is
  // dropped.
  for (size_t n = 0; n < cidTxData.size(); ++n) {
    if (cidTxData[n].station == msg.port())
      return collect_for_generator(cidTxData[n], cidTempBuf[n], part, text_of(msg));
  }
}

}  // namespace sp
