#include "sp_app/sli_service/slac/coefficients.h"

#include "os/mutex.h"
#include "sp_app/core/report.h"
#include "sp_app/sli_service/slac/slac.h"
#include "sp_app/sli_service/stations.h"

namespace sp {
namespace {

constexpr slac_cmd_entry slac_init[] = {
    {0x80, 2, 0xFF, {0xA9, 0xF0}},
    {0x82, 2, 0xFF, {0x42, 0xB0}},
    {0x84,
     15,
     0xFF,
     {0x23, 0xA4, 0x42, 0xC5, 0xBA, 0xBE, 0x2B, 0xDD, 0x3A, 0xB6, 0x2B, 0xA1, 0x97, 0x9F, 0x01}},
    {0x88, 12, 0xFF, {0x29, 0x70, 0xAA, 0x8F, 0x2A, 0xAE, 0xB2, 0xA7, 0xA2, 0x27, 0x2C, 0xBE}},
    {0x8A, 14, 0xFF, {0x1D, 0x01, 0xA2, 0xF0, 0xB7, 0xC6, 0x24, 0x2E, 0xA4, 0xB5, 0xD5, 0x6E, 0xAA, 0x87}},
    {0x86, 14, 0xFF, {0x2A, 0xCA, 0x2A, 0xCA, 0x92, 0xAB, 0xD9, 0x7F, 0xA7, 0x5D, 0x7C, 0xB7, 0xAC, 0x70}},
    {0x96, 2, 0xFF, {0xBD, 0x01}},
    {0xC8, 1, 0xFD, {0x28}},
    {0x50, 1, 0x7F, {0x14}},
    {0x54, 1, 0x1F, {0x1E}},
    {0x60, 1, 0xFF, {0x3F}},
};

constexpr GainRow Init_value = [] {
  GainRow row{};
  size_t at = 0;
  for (const slac_cmd_entry& entry : slac_init) at += os::put_bytes(row, at, entry.bytes());
  return row;
}();

constexpr uint8_t coefficient_wait = 5;
constexpr uint8_t row_for_other_attributes = 3;

// A row travels to and from the MP in segments.
constexpr size_t segment_size = 18;
constexpr uint8_t segment_count = 4;

// A row that the MP leaves out keeps the built-in values.
constinit auto Gain_value = [] {
  std::array<GainRow, 10> rows{};
  rows.fill(Init_value);
  return rows;
}();

struct Download {
  uint8_t next_segment = 0;
  GainRow row{};
};
constinit Download Temp_value;

// Hands each command of the list its share of a row.
template <class Byte, class Visitor>
void for_each_command(std::span<Byte> row, Visitor visit) {
  size_t at = 0;
  for (const slac_cmd_entry& entry : slac_init) {
    visit(CodecCommand{entry.command}, os::slice(row, at, entry.length));
    at += entry.length;
  }
}

unsigned load_row(Codec codec, os::ConstBytes row) {
  codec.latch_wait = coefficient_wait;
  codec.traced = station_codecs_traced();
  unsigned mismatches = 0;
  for_each_command(
      row, [&](CodecCommand command, os::ConstBytes data) { mismatches += codec.load(command, data); });
  return mismatches;
}

void report_segment(SystemPort asker, SystemPort station, uint8_t segment, os::ConstBytes row) {
  constexpr uint8_t coefficients = 3;
  constexpr size_t bytes_at = spmp_msg::size - segment_size;

  std::array<uint8_t, segment_size> bytes{};
  bytes.fill(0xFF);
  os::put_bytes(bytes, 0, os::slice(row, segment * segment_size));
  ipctx_regist(spmp_msg(Task::call, asker, spmp_msg::size, ReportId::memory, coefficients)
                   .data({segment, 0xFF, os::high_byte(station.value), os::low_byte(station.value)})
                   .put(bytes_at, bytes));
}

}  // namespace

unsigned Init_SLAC(const Codec& codec) { return load_row(codec, Init_value); }

unsigned Init_SLAC_2(const Codec& codec, uint8_t port_attr) {
  return load_row(codec, Gain_value[port_attr < Gain_value.size() ? port_attr : row_for_other_attributes]);
}

std::optional<GainRow> READ_SLAC(HwPort port) {
  if (!group_of(port) || traits(line_type(port)).family != StationFamily::slac) return std::nullopt;

  Codec codec = slac_codec(port);
  Codec selector = codec;
  codec.latch_wait = selector.command_wait = selector.data_wait = coefficient_wait;

  GainRow row{};
  porttb[port].busy = true;
  {
    const os::Lock lock(os::SharedMutex::station_codecs);
    selector.select(port.position() % slac_channels);
    for_each_command(os::Bytes(row),
                     [&](CodecCommand command, os::Bytes data) { codec.read(command, data); });
  }
  porttb[port].busy = false;
  return row;
}

void ini_sli2gain_db() { Temp_value.next_segment = 0; }

// The station is named in the data; the frame's own port only comes back in the reports.
void mid_4_subid_3(const mid_msg_rec& msg) {
  const SystemPort station(msg.data_le16(10));
  const auto port = hardware_port(station);
  if (!port || !LP_CARD_STS[port->slot()]) return;
  const auto row = READ_SLAC(*port);
  if (!row) return;
  for (uint8_t segment = 0; segment < segment_count; ++segment)
    report_segment(msg.port(), station, segment, *row);
}

// A segment out of turn discards the download. The last one says which row it was.
void mid_8_subid_6(const mid_msg_rec& msg) {
  if (!Port2LP(msg.port())) return;
  const uint8_t row = msg.data(0);
  const uint8_t segment = msg.data(3);
  if (segment != Temp_value.next_segment || row >= Gain_value.size()) return ini_sli2gain_db();

  os::put_bytes(Temp_value.row, segment * segment_size, msg.data_from(4, segment_size));
  if (++Temp_value.next_segment < segment_count) return;
  Gain_value[row] = Temp_value.row;
  SLI2_REG_VALUE = CodecSetUp::downloaded;
  ini_sli2gain_db();
}

}  // namespace sp
