#include <utility>

#include "sp_app/core/delays.h"
#include "sp_app/sli_service/duslic/download.h"
#include "sp_app/sli_service/duslic/mailbox.h"

namespace sp::dxt {
namespace {

constexpr Nanoseconds pacing_pause = milliseconds(10);
constexpr size_t bytes_between_pauses = 1024;

constexpr unsigned start_polls = 100;
constexpr uint16_t start_poll_usec = 2000;
constexpr uint16_t firmware_state_field = 0x00F0;
constexpr uint16_t firmware_running = 0x0040;

// Raw words into the command inbox.
class Transfer {
 public:
  Transfer(Chip chip, Pacing pacing) : chip_(chip), pacing_(pacing) {}

  bool await_empty_inbox() const {
    const ChipOwner owner(chip_);
    return !failed(Wait_CIB_Space(chip_, mailbox_words));
  }

  bool send(ConstWords words) const {
    if (!await_empty_inbox()) return false;
    const ChipOwner owner(chip_);
    dxt_write_spi(chip_, Register::command_mailbox, words);
    return true;
  }

  bool send_paced(ConstWords words) {
    if (!send(words)) return false;
    bytes_since_pause_ += words.size_bytes();
    if (bytes_since_pause_ >= bytes_between_pauses) {
      pause_if_paced(pacing_);
      bytes_since_pause_ = 0;
    }
    return true;
  }

 private:
  Chip chip_;
  Pacing pacing_;
  size_t bytes_since_pause_ = 0;
};

// The boot code takes the low half of each 32-bit word first.
void DXT_WordSwap(Words words) {
  for (size_t at = 1; at < words.size(); at += 2) std::swap(words[at - 1], words[at]);
}

Status DXT_DwldBinary(Chip chip, os::ConstBytes image, Pacing pacing) {
  Transfer transfer(chip, pacing);
  for (size_t at = 0; at < image.size(); at += 2 * mailbox_words) {
    std::array<uint16_t, mailbox_words> buffer{};
    const Words piece = DXT_cpb2w(buffer, os::slice(image, at, 2 * mailbox_words));
    DXT_WordSwap(piece);
    if (!transfer.send_paced(piece) || !transfer.await_empty_inbox()) return Status::transfer_stalled;
  }
  return Status::ok;
}

void DXT_ResetController(Chip chip) {
  write_register(chip, Register::configuration, controller_reset);
  dxt_dev[chip].dev_flags.started = false;
}

// The state is read once more after the time has run out, but that reading no longer counts.
bool await_firmware(Chip chip) {
  for (unsigned poll = 0; poll <= start_polls; ++poll) {
    const uint16_t state = read_register(chip, Register::firmware_state);
    delay_usec(start_poll_usec);
    if ((state & firmware_state_field) == firmware_running) return poll < start_polls;
  }
  return false;
}

// The head of a record; the data of `count` items follow it.
struct asdsp_record {
  enum class Type : uint8_t { three_bytes = 0, zeros = 2 };  // every other type has two bytes for an item

  uint8_t count;
  Type type;
  uint16_t address;
};

// A patch is two bytes and then records. A count of 0 ends it.
class PatchReader {
 public:
  using Item = std::array<uint16_t, 3>;  // an address, and the 32 bits that go there

  explicit PatchReader(os::ConstBytes image) : image_(image) {}

  std::optional<Item> next() {
    if (rest_.count == 0 && !open_record()) return std::nullopt;
    --rest_.count;
    Item item{rest_.address++};
    if (rest_.type != asdsp_record::Type::zeros) item[1] = take_word();
    if (rest_.type == asdsp_record::Type::three_bytes) item[2] = take_byte() << 8;
    if (cut_short()) return std::nullopt;
    return item;
  }

  bool cut_short() const { return at_ > image_.size(); }

 private:
  bool open_record() {
    rest_.count = take_byte();
    if (rest_.count == 0) return false;
    rest_.type = asdsp_record::Type{take_byte()};
    rest_.address = take_word();
    return true;
  }

  uint8_t take_byte() { return at_++ < image_.size() ? image_[at_ - 1] : 0; }

  uint16_t take_word() {
    const uint8_t high = take_byte();
    return high << 8 | take_byte();
  }

  os::ConstBytes image_;
  size_t at_ = 2;
  asdsp_record rest_{};  // of the record under way
};

// Gives the sum of the words sent, or nothing when the inbox stalls.
std::optional<uint16_t> send_patch(Transfer transfer, PatchReader& patch) {
  constexpr size_t items_in_a_batch = 10;
  std::array<uint16_t, items_in_a_batch * std::tuple_size_v<PatchReader::Item>> batch{};
  size_t filled = 0;
  uint16_t sum = 0;
  while (const auto item = patch.next()) {
    for (const uint16_t word : *item) {
      batch[filled++] = word;
      sum += word;
    }
    if (filled < batch.size()) continue;
    if (!transfer.send_paced(batch)) return std::nullopt;
    filled = 0;
  }
  if (filled > 0 && !transfer.send(std::span(batch).first(filled))) return std::nullopt;
  if (!transfer.await_empty_inbox()) return std::nullopt;
  return sum;
}

}  // namespace

void pause_if_paced(Pacing pacing) {
  if (pacing == Pacing::paced) rtl_sleep(pacing_pause);
}

void DXT_SetBootConfig(Chip chip, BootStep step) { write_register(chip, Register::boot, os::raw(step)); }

Status DXT_DwldFirmware(Chip chip, os::ConstBytes image, Pacing pacing) {
  DXT_SetBootConfig(chip, BootStep::load_firmware);
  DXT_ResetController(chip);
  if (failed(DXT_DwldBinary(chip, image, pacing))) return Status::image_not_sent;

  if (!await_firmware(chip)) {
    if (TRACE_DXT_INITIAL) {
      chip.print("\r\nDXT slot:%02X, loc:%02X, chip:%02X INFO: DXT_DwldFirmware returned an error\n\r");
    }
    return Status::firmware_silent;
  }
  dxt_dev[chip].dev_flags.firmware_loaded = true;
  if (TRACE_DXT_INITIAL) {
    chip.print("\r\n[DXT] SLOT:%02X LOC:%02X CHIP:%02X INFO: DXT_DwldFirmware returned successfully\n\r");
  }
  return Status::ok;
}

Status DXT_DwldAsDspRAM(Chip chip, os::ConstBytes image, Pacing pacing) {
  DXT_SetBootConfig(chip, BootStep::load_patch);
  PatchReader patch(image);
  const auto our_sum = send_patch({chip, pacing}, patch);
  if (!our_sum) return Status::transfer_stalled;

  DXT_SetBootConfig(chip, BootStep::patch_loaded);
  const uint16_t chips_sum = read_register(chip, Register::patch_sum);
  write_register(chip, Register::patch_sum, 0);
  read_register(chip, Register::patch_status);

  const bool sound = *our_sum == chips_sum && !patch.cut_short();
  if (TRACE_DXT_INITIAL) {
    chip.print("\r\nDXP slot:%02X, loc:%02X, chip:%02X asdsp download %s, write crc (%04X), read crc (%04X)",
               sound ? "OK" : "FAILED", *our_sum, chips_sum);
  }
  return sound ? Status::ok : Status::bad_patch;
}

}  // namespace sp::dxt
