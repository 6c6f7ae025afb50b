#include "sp_app/sli_service/duslic/diagnostics.h"

#include <algorithm>

#include "sp_app/sli_service/duslic/line_record.h"
#include "sp_app/sli_service/duslic/mailbox.h"

namespace sp::dxt {
namespace {

constexpr unsigned status_registers = 16;
constexpr unsigned coefficient_count = 127;
constexpr unsigned coefficients_in_a_row = 10;

// Free words in the inbox.
constexpr uint8_t room_for_requests = 8;
constexpr uint8_t room_worth_a_warning = 4;

void print_words(ConstWords words) {
  for (const uint16_t word : words) rtl_printf(" %04X", word);
}

void dump_registers(Chip chip) {
  for (unsigned n = 0; n < status_registers; ++n) {
    const auto address = static_cast<Register>(os::raw(Register::boot) + 2 * n);
    chip.print("\r\n[DXT] SLOT:0x%02X LOC:0x%02X CHIP:0x%02X HOST REG%02u : %04X", n,
               read_register(chip, address));
  }
  chip.print("\r\n[DXT] SLOT:0x%02X LOC:0x%02X CHIP:0x%02X HOST LEN CB : %04X",
             read_register(chip, Register::command_levels));
  chip.print("\r\n[DXT] SLOT:0x%02X LOC:0x%02X CHIP:0x%02X HOST LEN EB : %04X",
             read_register(chip, Register::event_level));
}

struct StatusRead {
  CommandCode code;
  size_t payload_words;
  const char* result;
  const char* error;
};

constexpr StatusRead status_reads[] = {
    {command::channel_status, 1, "\r\n[DXT] Read Ch Status. SLOT:%02X, LOC:%02X CHIP:%02X, CH:%02X, Result :",
     "\r\n[DXT] Read Ch Status. SLOT:%02X, LOC:%02X CHIP:%02X, CH:%02X, Read Error"},
    {command::operating_mode, 1, "\r\n[DXT] Read Opmode. SLOT:%02X, LOC:%02X CHIP:%02X, CH:%02X, Result :",
     "\r\n[DXT] Read Opmode. SLOT:%02X, LOC:%02X, CHIP:%02X, CH:%02X, Read Error"},
    {command::revision, 3, "\r\n[DXT] Read Revision. SLOT:%02X, LOC:%02X, CHIP:%02X, CH:%02X, Result :",
     "\r\n[DXT] Read Revision. SLOT:%02X, LOC:%02X, CHIP:%02X, CH:%02X, Read Error"},
};

void dump_status(Line line, const StatusRead& read) {
  std::array<uint16_t, mailbox_words> buffer{};
  const Words reply = Words(buffer).first(header_words + read.payload_words);
  const Line asked = read.code == command::revision ? Line(line.chip(), 0) : line;
  if (failed(DXT_CmdRead(asked, read.code, reply))) return line.print(read.error);
  line.print(read.result);
  print_words(reply);
}

void dump_error_counters(const dxt_error_entry& errors) {
  const auto print = [](const char* name, unsigned count) { rtl_printf("\r\n - %-22s : %u", name, count); };
  rtl_printf("\r\n********* ERROR STATUS *********");
  print("Thermal Fault", errors.thermal_faults);
  print("Thermal Fault Recovery", errors.thermal_recoveries);
  print("Over Currnet", errors.over_currents);
  print("Ground Key", errors.ground_keys);
  print("Ground Fault", errors.ground_faults);
  print("Command Error", errors.command_errors);
  print("Clock Fail", errors.clock_failures);
}

void dump_coefficients(Line line) {
  constexpr size_t head = header_words + 1;  // the reply repeats the range
  for (unsigned first = 0; first < coefficient_count; first += coefficients_in_a_row) {
    const unsigned count = std::min(coefficient_count - first, coefficients_in_a_row);
    const uint16_t range = coefficient_range(first, count);
    std::array<uint16_t, head + coefficients_in_a_row> buffer{};
    const Words reply = Words(buffer).first(head + count);
    if (failed(DXT_CmdRead_xT(line, command::coefficients, {&range, 1}, reply))) {
      return rtl_printf("\r\n[DXT] BBD SDD_Coeff Read Error.");
    }
    rtl_printf("\r\n[DXT] BBD Coeff %03u ~ %03u :", first, first + count - 1);
    print_words(reply.subspan(head));
  }
}

// Low byte first, as the words lie in memory.
void dump_configuration(Line line, CommandCode code, Words reply, const char* name) {
  if (failed(DXT_CmdRead(line, code, reply))) rtl_printf("\r\n[DXT] BBD %s Read Error.", name);
  rtl_printf("\r\n[DXT] BBD %s :", name);
  for (const uint16_t word : reply) rtl_printf(" %02X%02X", os::low_byte(word), os::high_byte(word));
}

}  // namespace

void DXT_READ_CH_STATUS(Line line) {
  dump_registers(line.chip());
  const uint8_t room = os::low_byte(read_register(line.chip(), Register::command_levels));
  if (room >= room_for_requests) {
    for (const StatusRead& read : status_reads) dump_status(line, read);
  } else if (room < room_worth_a_warning) {
    line.print(
        "\r\n[DXT] Read Ch Status. SLOT:%02X, LOC:%02X, CHIP:%02X, CH:%02X, Less than four words available");
  }
  dump_error_counters(dxt_error_info[line.port()]);
}

void DXT_READ_BBD_DATA(Line line) {
  Reply<basic_config_words> basic;
  Reply<ring_config_words> ring;
  dump_coefficients(line);
  dump_configuration(line, command::basic_config, basic.words, "BasicConfig");
  dump_configuration(line, command::ring_config, ring.words, "RingConfig");
}

Status DXT_TONE_GEN_TEST(Line line) {
  static constexpr uint16_t coefficients[] = {0x0B33, 0x0E14};
  static constexpr uint16_t level[] = {0x2020};
  static constexpr uint16_t switch_on[] = {0x8080};
  struct Phase {
    CommandCode code;
    ConstWords payload;
  };
  static constexpr Phase phases[] = {{command::tone_coefficients, coefficients},
                                     {command::tone_level, level},
                                     {command::tone_control, switch_on}};

  for (unsigned n = 0; n < std::size(phases); ++n) {
    if (const Status status = DXT_CmdWrite(line, phases[n].code, phases[n].payload); failed(status)) {
      rtl_printf("\r\nTest Tone Error. Phase %u", n + 1);
      return status;
    }
  }
  return Status::ok;
}

Status DXT_TONE_GEN_DISABLE(Line line) { return DXT_CmdWrite(line, command::tone_control, uint16_t{0}); }

void reset_by_software(Chip chip) { write_register(chip, Register::configuration, controller_reset); }

}  // namespace sp::dxt
