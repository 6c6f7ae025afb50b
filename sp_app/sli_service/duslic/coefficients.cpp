// What each block of a coefficient set does to a channel. A block too short for its purpose fails.
#include <algorithm>

#include "sp_app/sli_service/duslic/download.h"
#include "sp_app/sli_service/duslic/line_record.h"
#include "sp_app/sli_service/duslic/mailbox.h"

namespace sp::dxt {
namespace {

// Turns a coefficient set into commands for a chip: the set's integrity is checked once, then each
// block handed over is run for both lines of the chip by a handler chosen by its tag. Coefficients
// and stored commands are written without reading the chip first. The two configuration blocks are
// merged with what the chip reports, so that bits outside the block's share survive. Values that
// other code needs later are left in the line's cache and the chip's record.
constexpr BbdTag DXT_CH_BBD_Blocks[] = {BbdTag::line_coefficients, BbdTag::unused_1002, BbdTag::ring_config,
                                        BbdTag::basic_config, BbdTag::stored_command};

// A start address, the coefficients, and a last word that is not sent.
Status DXT_BBD_DwldCram(Line line, os::ConstBytes data) {
  // Two bytes of address and two of the unsent last word; a block of 258 bytes thus carries (258 -
  // 4) / 2 = 127 coefficients. Testing the size first keeps the subtraction from wrapping.
  constexpr size_t framing_bytes = 4;
  // One payload word goes to the range that heads each command.
  constexpr size_t most_in_a_command = longest_payload - 1;
  const size_t total = data.size() < framing_bytes ? 0 : (data.size() - framing_bytes) / 2;
  if (total == 0) return Status::empty_block;

  for (size_t sent = 0; sent < total; sent += most_in_a_command) {
    const size_t count = std::min(total - sent, most_in_a_command);
    // Each piece names its own range, so the start moves on by the words already sent. A failure
    // midway leaves the earlier pieces written.
    std::array<uint16_t, longest_payload> payload{coefficient_range(os::get_be16(data, 0) + sent, count)};
    DXT_cpb2w(Words(payload).subspan(1), data.subspan(2 + 2 * sent, 2 * count));
    const Status status = DXT_CmdWrite(line, command::coefficients, Words(payload).first(1 + count));
    if (failed(status)) return status;
  }
  return Status::ok;
}

// The block has the layout of the command, but not all of its bits are the block's to set.
Status DXT_BBD_RingCfg(Line line, os::ConstBytes data) {
  constexpr uint16_t first_word_bits = 0x3F00;
  constexpr size_t bytes_used = 2 * (ring_config_words - 1);
  if (data.size() < bytes_used) return Status::block_failed;

  Reply<ring_config_words> reply;
  if (const Status status = DXT_CmdRead(line, command::ring_config, reply.words); failed(status))
    return status;

  auto& config = cache_of(line).dxt_ring_cfg_cmd;
  // The block fills all words but the last, which has to be cleared here or an old value would go
  // out with the command.
  config = {};
  DXT_cpb2w(config, data.first(bytes_used));
  // Only bits 8 to 13 come from the block: 0x1234 over a chip word of 0xABCD gives 0x1200 | 0x80CD
  // = 0x92CD.
  assign_bits(config[0], ~first_word_bits, reply.payload()[0]);
  return DXT_CmdWrite(line, command::ring_config, config);
}

// The fields that only version 3 of the basic configuration carries.
struct dxt_dc_basic_rec {
  bool IdleExt = false;
  bool AutoBias = false;
  bool LpBias = false;
  uint8_t LpVoltOff = 0;
  bool GrFaultDisEn = false;
};

// Reads up to byte 5 unchecked, so the caller must test the block's size first. An unknown version
// is not an error: all fields are then off, IdleExt included, whereas version 1 turns that one on.
dxt_dc_basic_rec decode_basic_config(Line line, const bbd_block_ref& block) {
  if (block.version == 1) {
    rtl_printf("\r\nDXT BBD Dwld: Basic Cfg block v1 setting defaults for new parameters\n\r");
    return {.IdleExt = true};
  }
  if (block.version != 3) {
    rtl_printf("\r\nDXT BBD Dwld: unknown Basic Cfg block version\n\r");
    return {};
  }
  const auto bit = [&block](size_t byte, unsigned number) { return (block.data[byte] >> number & 1) != 0; };
  const dxt_dc_basic_rec fields{.IdleExt = bit(3, 3),
                                .AutoBias = bit(3, 5),
                                .LpBias = bit(5, 0),
                                .LpVoltOff = os::high_nibble(block.data[4]),
                                .GrFaultDisEn = bit(5, 4)};
  if (TRACE_DXT_INITIAL) {
    rtl_printf("\r\nDXT BBD Dwld ch%d:Idle Ext %d, AutoBias %d, LpBias %d, LpVoltOff %d GrFaultDisEn %d\n\r",
               line.channel(), fields.IdleExt, fields.AutoBias, fields.LpBias, fields.LpVoltOff,
               fields.GrFaultDisEn);
  }
  return fields;
}

Status DXT_BBD_DcBasicCfg(Line line, const bbd_block_ref& block) {
  constexpr std::array<uint16_t, 3> block_bits{0xFFF0, 0xFFC0, 0x0FF0};  // of the first words
  constexpr std::array<uint16_t, 3> chip_bits{0x000F, 0x0017, 0x0000};
  if (block.data.size() < 2 * basic_config_words) return Status::block_failed;
  const dxt_dc_basic_rec fields = decode_basic_config(line, block);

  Reply<basic_config_words> reply;
  if (const Status status = DXT_CmdRead(line, command::basic_config, reply.words); failed(status))
    return status;

  std::array<uint16_t, basic_config_words> config{};
  DXT_cpb2w(config, block.data.first(2 * basic_config_words));
  // Bits in neither mask become zero, which leaves bits 3 and 5 of word 1 free for the decoded
  // fields. With 0x1268 in a version 3 block and 0x0035 in the chip, word 1 becomes 0x1240 |
  // 0x0015 | 0x0028 = 0x127D. Words after the third are the block's alone.
  for (size_t n = 0; n < block_bits.size(); ++n) {
    config[n] = (config[n] & block_bits[n]) | (reply.payload()[n] & chip_bits[n]);
  }
  config[1] |= fields.AutoBias << 5 | fields.IdleExt << 3;
  config[2] |= fields.LpVoltOff << 12 | fields.GrFaultDisEn << 3 | fields.LpBias << 0;

  cache_of(line).gnd_fault_dis = fields.GrFaultDisEn;
  dxt_dev[line.chip()].idle_ext = fields.IdleExt;
  return DXT_CmdWrite(line, command::basic_config, config);
}

Status DXT_BBD_WhiteListedCmdWr(Line line, os::ConstBytes data) {
  if (data.size() < linechip_cmd_hdr::size) return Status::block_failed;
  auto header = linechip_cmd_hdr::unpack(os::get_be32(data, 0));
  // The low nibble is replaced by this line's channel, so one stored command serves both lines.
  header.chan = (header.chan & 0xF0) | line.channel();

  const os::ConstBytes stored = data.subspan(linechip_cmd_hdr::size);
  // The length counts bytes and must be even to fill whole words; stored bytes beyond it are
  // ignored.
  const bool fits = header.length <= std::min(stored.size(), 2 * longest_payload);
  if (!fits || header.length % 2 != 0) return Status::block_failed;
  std::array<uint16_t, longest_payload> payload{};
  return DXT_CmdWrite(line.chip(), header, DXT_cpb2w(payload, stored.first(header.length)));
}

Status DXT_BBD_BlockHandler(Line line, const bbd_block_ref& block) {
  switch (block.tag) {
    case BbdTag::line_coefficients: return DXT_BBD_DwldCram(line, block.data);
    case BbdTag::unused_1002: return Status::ok;
    case BbdTag::ring_config: return DXT_BBD_RingCfg(line, block.data);
    case BbdTag::basic_config: return DXT_BBD_DcBasicCfg(line, block);
    case BbdTag::stored_command: return DXT_BBD_WhiteListedCmdWr(line, block.data);
    default:
      rtl_printf("\r\nDXT device driver WARNING: unsupported block tag 0x%04X", os::raw(block.tag));
      return Status::ok;
  }
}

}  // namespace

// Null data skips the integrity check. A handler's own status is reduced to block_failed, and the
// lines already written keep the new values.
Status DXT_BBD_Download(Chip chip, bbd_desc set) {
  if (set.data() != nullptr && bbd_check_integrity(set, BbdFamily::duslic) != BbdVerdict::sound) {
    return Status::bad_coefficient_set;
  }
  return bbd_apply_blocks(set, BbdFamily::duslic, DXT_CH_BBD_Blocks, [chip](const bbd_block_ref& block) {
    for (const Line line : lines_of(chip)) {
      if (failed(DXT_BBD_BlockHandler(line, block))) return Status::block_failed;
    }
    return Status::ok;
  });
}

}  // namespace sp::dxt
