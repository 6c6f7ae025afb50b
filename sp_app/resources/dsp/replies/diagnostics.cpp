#include "sp_app/resources/dsp/replies/diagnostics.h"

#include <algorithm>

#include "platform/rtos.h"
#include "sp_app/resources/dsp/dsp_msg.h"

namespace sp {
namespace {

constexpr struct {
  const char* name;
  uint16_t code;
} dsp_models[] = {
    {"Mxxxxx", 0},    {"M82530", 1},    {"M82520", 2},    {"M82510", 3},    {"M82505", 4},
    {"M8261x", 5},    {"M82620", 7},    {"M827xx", 9},    {"M82803", 0x30}, {"M82801", 0x31},
    {"M82805", 0x32}, {"M82810", 0x33}, {"M82815", 0x34}, {"M82820", 0x35},
};

constexpr size_t counter_size = 4;
constexpr size_t codec_counters_at = 12;
constexpr unsigned known_codecs = 12;

int counter(os::ConstBytes counters, size_t index) { return os::get_le32(counters, index * counter_size); }

void print_border(unsigned columns) {
  rtl_printf(" [DIAG] +");
  for (unsigned column = 0; column < columns; ++column) rtl_printf("------+");
  rtl_printf("\n");
}

// A counter that `size` only begins gets a column too, provided that the message holds all of it.
unsigned codec_columns(os::ConstBytes data, size_t size) {
  const size_t begun = os::slice(data, codec_counters_at, size - std::min(size, codec_counters_at)).size();
  const size_t held = (data.size() - codec_counters_at) / counter_size;
  return std::clamp<size_t>((begun + counter_size - 1) / counter_size, known_codecs, held);
}

}  // namespace

const char* get_device_name(uint16_t code) {
  for (const auto& model : dsp_models) {
    if (model.code == code) return model.name;
  }
  return "Unknown";
}

void show_irm_spuconvtable_resp(os::ConstBytes data, size_t size) {
  rtl_printf(" [DIAG] Data type = 0x%02x;\n", data[0]);
  rtl_printf(" [DIAG] Diagnostics revision = 0x%02x;\n", data[1]);
  rtl_printf(" [DIAG] Diagnostics sequence number = %d;\n", os::get_le16(data, 2));
  rtl_printf(" [DIAG] Diagnostics timestamp = 0x%08x;\n", long_word(data, 4));
  rtl_printf(" [DIAG]\n");
  rtl_printf(" [DIAG] Format Revision = %d;\n", os::get_le32(data, 8));

  const unsigned columns = codec_columns(data, size);
  print_border(columns);
  rtl_printf(" [DIAG] | G723 | G726 | G729 |  AMR | EVRC |  SMV | QCELP| G728 | T.38 |G729eg|GSM-FR| iLBC |");
  for (unsigned column = known_codecs; column < columns; ++column) rtl_printf(" CDC%02u|", column + 1);
  rtl_printf("\n");
  print_border(columns);
  rtl_printf(" [DIAG] |");
  for (unsigned column = 0; column < columns; ++column) {
    rtl_printf("%4d  |", counter(data.subspan(codec_counters_at), column));
  }
  rtl_printf("\n");
  print_border(columns);
}

void ethstatPrint(os::ConstBytes data) {
  static constexpr const char* labels[] = {
      "Emitted Frames",    "Received Frames",     "Unknown Packet Type",  "Received Broadcast Packets",
      "Unknown Broadcast", "Emitted VLAN Frames", "Received VLAN Frames", "Received VLAN Frames with E-RIF",
  };
  rtl_printf("\n Format Revision  = %d Revision\n\n", counter(data, 0));
  size_t index = 0;
  for (const char* label : labels) rtl_printf(" \t%d %-31s\n", counter(data, ++index), label);
  rtl_printf("\n");
}

bool is0array(os::ConstBytes bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte == 0; });
}

}  // namespace sp
