// PLACEHOLDERS. They have the size and framing of the real image and sets, but a real chip does not work
// with them. Put the real bytes into these four arrays; nothing else in the driver changes.
#include "sp_app/sli_service/vinetic/data/chip_data.h"

#include "sp_app/sli_service/linechip/placeholders.h"

namespace sp::vxt {
namespace {

constexpr auto placeholder_coefficients(uint8_t seed) {
  return placeholder_set<400>(BbdFamily::vinetic, seed,
                              {{BbdTag::line_coefficients, 1, 264, {0x00, 0x10}},
                               {BbdTag::ring_config, 1, 20},
                               {BbdTag::basic_config, 3, 24},
                               {BbdTag::stored_command, 1, 12, {0x01, 0x00, 0x06, 0x08}},
                               {BbdTag::hardware_config, 2, 12}});
}

constexpr auto firmware = filler_image<81364>(0x00);
constexpr auto kor_usa = placeholder_coefficients(0x90);
constexpr auto complex = placeholder_coefficients(0xB0);
constexpr auto australia = placeholder_coefficients(0xD0);

}  // namespace

constinit const os::ConstBytes vxt_fw = firmware;
constinit const os::ConstBytes VXT_BBD_DATA_KOR_USA = kor_usa;
constinit const os::ConstBytes VXT_BBD_DATA_COMPLEX = complex;
constinit const os::ConstBytes VXT_BBD_DATA_AUSTRALIA = australia;

}  // namespace sp::vxt
