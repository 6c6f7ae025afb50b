// Placeholders: no real chip runs these.
#include "sp_app/sli_service/duslic/data/data.h"
#include "sp_app/sli_service/linechip/placeholders.h"

namespace sp::dxt {
namespace {

constexpr size_t DXT_FW_SIZE = 33776;
constexpr size_t DXT_FW_SIZE_14 = 2288;
constexpr size_t patch_size = 3980;

// 80 records of all three types, with 1984 items.
constexpr std::array<uint8_t, patch_size> placeholder_patch() {
  struct Records {
    unsigned repeats;
    uint8_t type;
    uint8_t items;
    unsigned item_bytes;
  };
  auto patch = filler_image<patch_size>(0);
  size_t at = 2;
  uint16_t address = 0;
  for (const Records& run : {Records{1, 0, 19, 3}, {72, 1, 25, 2}, {6, 2, 24, 0}, {1, 2, 21, 0}}) {
    for (unsigned n = 0; n < run.repeats; ++n) {
      patch[at] = run.items;
      patch[at + 1] = run.type;
      os::put_be16(patch, at + 2, address);
      at += 4 + run.items * run.item_bytes;
      address += run.items;
    }
  }
  patch[at] = 0;
  return patch;
}

constexpr auto firmware = filler_image<DXT_FW_SIZE>(0x01);
constexpr auto firmware_14 = filler_image<DXT_FW_SIZE_14>(0x41);
constexpr auto asdsp_patch = placeholder_patch();

}  // namespace

constexpr os::ConstBytes dxt_fw = firmware;
constexpr os::ConstBytes dxt_fw_14 = firmware_14;
constexpr os::ConstBytes DXT_asdsp_image = asdsp_patch;

}  // namespace sp::dxt
