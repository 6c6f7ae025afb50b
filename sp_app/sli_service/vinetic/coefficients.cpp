// Turns the blocks of a BBD coefficient set into commands.
#include "sp_app/sli_service/linechip/bbd.h"
#include "sp_app/sli_service/vinetic/download.h"
#include "sp_app/sli_service/vinetic/mailbox.h"
#include "sp_app/sli_service/vinetic/slot_record.h"

namespace sp::vxt {
namespace {

constexpr BbdTag VXT_CH_BBD_Blocks[] = {
    BbdTag::line_coefficients, BbdTag::unused_1002,        BbdTag::ring_config,
    BbdTag::unused_1004,       BbdTag::basic_config,       BbdTag::hardware_config,
    BbdTag::tone_detector,     BbdTag::voice_coefficients, BbdTag::stored_command,
};

constexpr size_t coefficient_size = 2;
constexpr size_t coefficients_per_command = 27;
constexpr uint8_t coefficient_module = 6;

// A whole command, as some blocks hold them.
struct StoredCommand {
  static constexpr size_t longest_payload = 116;

  linechip_cmd_hdr header;
  Payload<longest_payload / word_size> payload;

  size_t size() const { return linechip_cmd_hdr::size + header.length; }
  bool is_too_long() const { return header.length > longest_payload; }
};

// Nothing when the data end before the command does.
std::optional<StoredCommand> first_command(os::ConstBytes data) {
  if (data.size() < linechip_cmd_hdr::size) return std::nullopt;
  StoredCommand command{linechip_cmd_hdr::unpack(os::get_be32(data, 0)), {}};
  if (command.size() > data.size()) return std::nullopt;
  command.header.read = false;
  command.payload.load(data.subspan(linechip_cmd_hdr::size, command.header.length));
  return command;
}

// The block is a start address, the coefficients, and one more value. That fills the last command's last
// word if its count is even.
Result VXT_BBD_LineCoeff(HwPort port, os::ConstBytes data) {
  if (data.size() < 3 * coefficient_size) return Result::bad_parameter;
  const uint16_t address = os::get_be16(data, 0);
  const size_t total = data.size() / coefficient_size - 2;

  for (size_t done = 0; done < total; done += coefficients_per_command) {
    const size_t count = total - done < coefficients_per_command ? total - done : coefficients_per_command;
    const size_t length = (1 + (count | 1)) * coefficient_size;
    LineCoefficients command;
    command.load(data.subspan(done * coefficient_size, length));  // the value in front makes way for these:
    command.set(LineCoefficients::address, address + done);
    command.set(LineCoefficients::count, count);
    if (failed(send(port, command, length))) return Result::coefficients_failed;
  }
  return Result::ok;
}

template <class Config>
Result send_config(HwPort port, os::ConstBytes data) {
  if (data.size() < Config::length) return Result::bad_parameter;
  Config config;
  config.load(data);
  return send(port, config);
}

constexpr auto VXT_BBD_RingCfg = send_config<RingConfig>;
constexpr auto VXT_BBD_BasicCfg = send_config<BasicConfig>;
constexpr auto VXT_BBD_HardwareCfg = send_config<HardwareConfig>;

// These commands name their own channel.
Result VXT_BBD_VoFWCoeff(Slot slot, os::ConstBytes data) {
  while (auto command = first_command(data)) {
    if (command->is_too_long()) return Result::bad_parameter;
    if (command->header.code.mod != coefficient_module) return Result::wrong_module;
    const Result result = VXT_CRL_CmdProcess(ChipLock(slot), command->header, command->payload.words);
    if (failed(result)) return result;
    data = data.subspan(command->size());
  }
  return Result::ok;
}

// Only the lamp timing may come this way. It is sent when the lamp is first lit.
Result VXT_BBD_WhiteListedCmdWr(HwPort port, os::ConstBytes data) {
  auto command = first_command(data);
  if (!command || command->is_too_long()) return Result::bad_parameter;
  const auto& words = command->payload.words;
  if (command->header.code == LampTiming::code) {
    channel(port).line.lamp_timing.words = {words[0], words[1]};
    return Result::ok;
  }

  const auto print = [](uint32_t word) { rtl_printf("VXT BBD %% %08X\n", word); };
  command->header.chan = port.position();
  rtl_printf("\r\nVXT BBD ignoring non whitelisted block:\n");
  print(command->header.packed());
  for (const uint32_t word : std::span(words).first(command->header.length / word_size)) print(word);
  return Result::ok;
}

Result VXT_BBD_BlockHandler(HwPort port, const bbd_block_ref& block) {
  switch (block.tag) {
    case BbdTag::line_coefficients: return VXT_BBD_LineCoeff(port, block.data);
    case BbdTag::ring_config: return VXT_BBD_RingCfg(port, block.data);
    case BbdTag::basic_config: return VXT_BBD_BasicCfg(port, block.data);
    case BbdTag::hardware_config: return VXT_BBD_HardwareCfg(port, block.data);
    case BbdTag::stored_command: return VXT_BBD_WhiteListedCmdWr(port, block.data);
    case BbdTag::voice_coefficients: VXT_BBD_VoFWCoeff(port.slot(), block.data); break;  // optional
    case BbdTag::tone_detector: rtl_printf("\r\nBBD_VXT_UTD_BLOCK was not supported."); break;
    case BbdTag::unused_1002:
    case BbdTag::unused_1004: break;
    default:
      rtl_printf("\r\nVXT SLOT %d WARNING: unsupported block tag 0x%04X", port.slot().value,
                 os::raw(block.tag));
  }
  return Result::ok;
}

}  // namespace

Result VXT_BBD_Download(Slot slot) {
  SlicStatus& slics = vxt_chipinfo[slot].slics;
  if (const Result result = fetch(whole_chip(slot), slics); failed(result)) {
    rtl_printf("\r\n[SP] VXT SLOT %d CmdRead Error. before BBD download", slot.value);
    return result;
  }
  rtl_printf("\r\n[SLI3] SLOT:0x%02X SLST : 0x%02X", slot.value, slics.get(SlicStatus::fitted));

  const bbd_desc set = *VXT_BBD_DATA;
  if (!bbd_is_well_framed(set)) return Result::bad_parameter;
  return bbd_apply_blocks(set, BbdFamily::vinetic, VXT_CH_BBD_Blocks, [slot](const bbd_block_ref& block) {
    return for_each_fitted(slot, [&block](HwPort port) { return VXT_BBD_BlockHandler(port, block); });
  });
}

}  // namespace sp::vxt
