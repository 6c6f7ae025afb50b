// Placeholders: the blocks are well formed, and their coefficients fit no line.
#include "sp_app/sli_service/duslic/data/data.h"
#include "sp_app/sli_service/linechip/placeholders.h"

namespace sp::dxt {
namespace {

// Builds two sets at compile time from one block list, differing only in their seed, and offers
// each as a view of bytes. The views point into the constants here, so they own nothing.
constexpr size_t DXT_BBD_SIZE = 402;

// The coefficient block opens with start address 0. The basic configuration is marked version 3,
// so its extra fields are decoded from the data instead of taking defaults.
constexpr auto placeholder(uint8_t seed) {
  return placeholder_set<DXT_BBD_SIZE>(BbdFamily::duslic, seed,
                                       {
                                           {BbdTag::line_coefficients, 1, 258, {0x00, 0x00}},
                                           {BbdTag::unused_1002, 1, 2},
                                           {BbdTag::ring_config, 1, 18},
                                           {BbdTag::basic_config, 3, 24},
                                           {BbdTag::stored_command, 1, 12, {0x01, 0x00, 0x06, 0x08}},
                                           {BbdTag::stored_command, 1, 12, {0x01, 0x00, 0x0C, 0x08}},
                                       });
}

constexpr auto kor_usa = placeholder(0x18);
constexpr auto complex_impedance = placeholder(0xE8);

}  // namespace

constexpr os::ConstBytes BBD_DATA_KOR_USA = kor_usa;
constexpr os::ConstBytes BBD_DATA_COMPLEX = complex_impedance;

}  // namespace sp::dxt
