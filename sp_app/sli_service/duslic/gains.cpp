#include "sp_app/sli_service/duslic/gains.h"

#include <algorithm>
#include <array>
#include <span>

namespace sp::dxt {
namespace {

constexpr size_t gain_levels = 10;

using GainMapping = std::array<int8_t, gain_levels>;

constexpr GainMapping DXT_RX_GAIN_MAPPING_TABLE_KOR_USA{-58, -48, -38, -28, -18, -8, 2, 10, 10, 10};
constexpr GainMapping DXT_TX_GAIN_MAPPING_TABLE_KOR_USA{45, 35, 25, 15, 5, -5, -15, -25, -35, -40};
constexpr GainMapping DXT_RX_GAIN_MAPPING_TABLE_UK_EUROPE{-60, -50, -40, -30, -20, -10, 0, 10, 10, 10};
constexpr GainMapping DXT_TX_GAIN_MAPPING_TABLE_UK_EUROPE{50, 40, 30, 20, 10, 0, -10, -20, -30, -40};
constexpr GainMapping DXT_RX_GAIN_MAPPING_TABLE_AUSTRALIA{-66, -56, -46, -36, -26, -16, -6, 4, 10, 10};
constexpr GainMapping DXT_TX_GAIN_MAPPING_TABLE_AUSTRALIA{52, 42, 32, 22, 12, 2, -8, -18, -28, -38};

const GainMapping* DXT_RX_GAIN_MAPPING_TABLE = &DXT_RX_GAIN_MAPPING_TABLE_KOR_USA;
const GainMapping* DXT_TX_GAIN_MAPPING_TABLE = &DXT_TX_GAIN_MAPPING_TABLE_KOR_USA;

// 30720 x 10^(dB / 20), by 0.1 dB.
constexpr int32_t DXT_ALM_RXGAIN_OFFSET = 240;
constexpr std::array<uint16_t, 251> DXT_AlmRxGain{
    1938,  1961,  1983,  2006,  2030,  2053,  2077,  2101,  2125,  2150,  2175,  2200,  2225,  2251,  2277,
    2304,  2330,  2357,  2385,  2412,  2440,  2468,  2497,  2526,  2555,  2585,  2615,  2645,  2676,  2707,
    2738,  2770,  2802,  2834,  2867,  2900,  2934,  2968,  3002,  3037,  3072,  3108,  3144,  3180,  3217,
    3254,  3292,  3330,  3368,  3407,  3447,  3487,  3527,  3568,  3609,  3651,  3693,  3736,  3779,  3823,
    3867,  3912,  3958,  4003,  4050,  4097,  4144,  4192,  4241,  4290,  4339,  4390,  4440,  4492,  4544,
    4596,  4650,  4704,  4758,  4813,  4869,  4925,  4982,  5040,  5098,  5157,  5217,  5277,  5339,  5400,
    5463,  5526,  5590,  5655,  5720,  5787,  5854,  5921,  5990,  6059,  6129,  6200,  6272,  6345,  6418,
    6493,  6568,  6644,  6721,  6799,  6877,  6957,  7038,  7119,  7201,  7285,  7369,  7455,  7541,  7628,
    7717,  7806,  7896,  7988,  8080,  8174,  8268,  8364,  8461,  8559,  8658,  8758,  8860,  8962,  9066,
    9171,  9277,  9385,  9493,  9603,  9715,  9827,  9941,  10056, 10172, 10290, 10409, 10530, 10652, 10775,
    10900, 11026, 11154, 11283, 11414, 11546, 11679, 11815, 11951, 12090, 12230, 12371, 12515, 12660, 12806,
    12955, 13105, 13256, 13410, 13565, 13722, 13881, 14042, 14204, 14369, 14535, 14704, 14874, 15046, 15220,
    15396, 15575, 15755, 15938, 16122, 16309, 16498, 16689, 16882, 17077, 17275, 17475, 17678, 17882, 18089,
    18299, 18511, 18725, 18942, 19161, 19383, 19607, 19834, 20064, 20297, 20532, 20769, 21010, 21253, 21499,
    21748, 22000, 22255, 22512, 22773, 23037, 23304, 23573, 23846, 24122, 24402, 24684, 24970, 25259, 25552,
    25848, 26147, 26450, 26756, 27066, 27379, 27696, 28017, 28341, 28670, 29002, 29337, 29677, 30021, 30368,
    30720, 31076, 31436, 31800, 32168, 32540, 32917, 33298, 33684, 34074, 34468};

// 20224 x 10^(-dB / 20), by 0.1 dB.
constexpr int32_t DXT_ALM_TXGAIN_OFFSET = 40;
constexpr std::array<uint16_t, 281> DXT_AlmTxGain{
    32053, 31686, 31323, 30965, 30610, 30260, 29913, 29571, 29233, 28898, 28567, 28240, 27917, 27597, 27281,
    26969, 26660, 26355, 26054, 25755, 25461, 25169, 24881, 24596, 24315, 24036, 23761, 23489, 23220, 22954,
    22692, 22432, 22175, 21921, 21670, 21422, 21177, 20935, 20695, 20458, 20224, 19992, 19764, 19537, 19314,
    19093, 18874, 18658, 18445, 18233, 18025, 17818, 17614, 17413, 17213, 17016, 16822, 16629, 16439, 16251,
    16064, 15881, 15699, 15519, 15341, 15166, 14992, 14821, 14651, 14483, 14317, 14154, 13992, 13831, 13673,
    13517, 13362, 13209, 13058, 12908, 12760, 12614, 12470, 12327, 12186, 12047, 11909, 11772, 11638, 11504,
    11373, 11243, 11114, 10987, 10861, 10737, 10614, 10492, 10372, 10253, 10136, 10020, 9905,  9792,  9680,
    9569,  9459,  9351,  9244,  9138,  9034,  8930,  8828,  8727,  8627,  8528,  8431,  8334,  8239,  8145,
    8051,  7959,  7868,  7778,  7689,  7601,  7514,  7428,  7343,  7259,  7176,  7094,  7012,  6932,  6853,
    6774,  6697,  6620,  6544,  6469,  6395,  6322,  6250,  6178,  6108,  6038,  5969,  5900,  5833,  5766,
    5700,  5635,  5570,  5506,  5443,  5381,  5319,  5259,  5198,  5139,  5080,  5022,  4964,  4908,  4851,
    4796,  4741,  4687,  4633,  4580,  4528,  4476,  4425,  4374,  4324,  4274,  4225,  4177,  4129,  4082,
    4035,  3989,  3943,  3898,  3854,  3809,  3766,  3723,  3680,  3638,  3596,  3555,  3515,  3474,  3435,
    3395,  3356,  3318,  3280,  3242,  3205,  3169,  3132,  3096,  3061,  3026,  2991,  2957,  2923,  2890,
    2857,  2824,  2792,  2760,  2728,  2697,  2666,  2636,  2605,  2576,  2546,  2517,  2488,  2460,  2431,
    2404,  2376,  2349,  2322,  2295,  2269,  2243,  2218,  2192,  2167,  2142,  2118,  2093,  2070,  2046,
    2022,  1999,  1976,  1954,  1931,  1909,  1887,  1866,  1844,  1823,  1802,  1782,  1761,  1741,  1721,
    1702,  1682,  1663,  1644,  1625,  1606,  1588,  1570,  1552,  1534,  1517,  1499,  1482,  1465,  1448,
    1432,  1415,  1399,  1383,  1367,  1352,  1336,  1321,  1306,  1291,  1276};

// 32767 x 10^(dB / 20), from 0 dB down.
constexpr int32_t lowest_cid_level = -96;
constexpr std::array<uint16_t, 1 - lowest_cid_level> cid_tx_levels{
    32767, 29204, 26028, 23197, 20675, 18426, 16422, 14636, 13045, 11626, 10362, 9235, 8231, 7336,
    6538,  5827,  5193,  4628,  4125,  3677,  3277,  2920,  2603,  2320,  2067,  1843, 1642, 1464,
    1304,  1163,  1036,  923,   823,   734,   654,   583,   519,   463,   413,   368,  328,  292,
    260,   232,   207,   184,   164,   146,   130,   116,   104,   92,    82,    73,   65,   58,
    52,    46,    41,    37,    33,    29,    26,    23,    21,    18,    16,    15,   13,   12,
    10,    9,     8,     7,     7,     6,     5,     5,     4,     4,     3,     3,    3,    2,
    2,     2,     2,     1,     1,     1,     1,     1,     1,     1,     1,     1,    1};

std::optional<uint16_t> word_for(int32_t gain, std::span<const uint16_t> table, int32_t offset) {
  const uint32_t index = static_cast<uint32_t>(gain) + offset;
  if (index >= table.size()) return std::nullopt;
  return table[index];
}

}  // namespace

void select_gain_mapping(LineStandard standard) {
  const auto use = [](const GainMapping& receive, const GainMapping& transmit) {
    DXT_RX_GAIN_MAPPING_TABLE = &receive;
    DXT_TX_GAIN_MAPPING_TABLE = &transmit;
  };
  switch (standard) {
    case LineStandard::normal:
      return use(DXT_RX_GAIN_MAPPING_TABLE_KOR_USA, DXT_TX_GAIN_MAPPING_TABLE_KOR_USA);
    case LineStandard::complex:
      return use(DXT_RX_GAIN_MAPPING_TABLE_UK_EUROPE, DXT_TX_GAIN_MAPPING_TABLE_UK_EUROPE);
    case LineStandard::australia:
      return use(DXT_RX_GAIN_MAPPING_TABLE_AUSTRALIA, DXT_TX_GAIN_MAPPING_TABLE_AUSTRALIA);
  }
}

std::optional<Gains> gains_of_level(uint8_t level) {
  if (level >= gain_levels) return std::nullopt;
  return Gains{(*DXT_RX_GAIN_MAPPING_TABLE)[level], (*DXT_TX_GAIN_MAPPING_TABLE)[level]};
}

std::optional<uint16_t> receive_gain_word(int32_t gain) {
  return word_for(gain, DXT_AlmRxGain, DXT_ALM_RXGAIN_OFFSET);
}

std::optional<uint16_t> transmit_gain_word(int32_t gain) {
  return word_for(gain, DXT_AlmTxGain, DXT_ALM_TXGAIN_OFFSET);
}

uint16_t cid_level_word(int32_t level) {
  return cid_tx_levels[-std::clamp<int32_t>(level, lowest_cid_level, 0)];
}

}  // namespace sp::dxt
