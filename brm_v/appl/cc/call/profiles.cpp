/*
 * Looks up the fixed properties of calls in two constant tables by linear search. A service's
 * class comes from the profile search as well, which works because the services have rows whose id
 * is the service letter itself. The rate table is independent of the profiles. Nothing here
 * changes at run time, so row order alone decides between rows with the same id.
 */
#include "brm_v/appl/cc/call/profiles.h"

namespace brm::call_control {
namespace {

using enum ServiceClass;

// clang-format off
constexpr cc_profile_rec t_default_cc_profiles[] = {
    {'V', 'V', true, true, {'n', 'n'}, 'B', voice},
    {'D', 'D', true, true, {'n', 'n'}, 'C', data},
    {'X', 'X', true, true, {'n', 'n'}, 'C', data},
    {'F', 'F', true, true, {'n', 'n'}, 'A', voice},
    {'4', '4', true, true, {'n', 'n'}, 'C', data},
    {'M', 'M', true, true, {'n', 'n'}, 'A', voice},
    {'7', '7', true, true, {'n', 'n'}, 'C', data},
    {'K', 'K', true, true, {'n', 'n'}, 'C', data},
    {'P', 'P', true, true, {'n', 'n'}, 'C', no_b_channel},
    {'O', 'O', true, true, {'n', 'n'}, 'C', data},
    {'Q', 'Q', true, true, {'n', 'n'}, 'C', data},
    {'0', '0', true, true, {'n', 'n'}, 'G', multi_channel},
    {'H', 'H', true, true, {'n', 'n'}, 'H', multi_channel},
    {'I', 'I', true, true, {'n', 'n'}, 'I', multi_channel},
    {'R', 'R', true, true, {'n', 'n'}, 'J', multi_channel},
    {'S', 'S', true, true, {'n', 'n'}, 'K', multi_channel},
    {'1', '1', true, true, {'R', 'n'}, 'F', data},
    {'2', '2', true, true, {'2', 'n'}, 'C', data},
    {'N', 'N', false, false, {'n', 'n'}, 'O', no_b_channel},
    {'G', 'V', true, true, {'n', 'n'}, 'C', voice},
    {':', 'V', true, false, {'n', 'n'}, 'C', voice},
    {'!', 'D', true, false, {'n', 'n'}, 'C', data},
    {'T', 'D', true, true, {'n', 'n'}, 'E', data},
    {'W', 'V', true, true, {'n', 'n'}, 'E', voice},
    {'Y', 'D', true, true, {'i', 'n'}, 'C', data},
    {'Z', 'D', true, true, {'!', 'n'}, 'C', data},
    {'v', 'V', true, true, {'R', 'n'}, 'E', voice},
    {'g', 'V', true, true, {'R', 'n'}, 'C', voice},
    {'d', 'D', true, true, {'R', 'n'}, 'C', data},
    {'x', 'X', true, true, {'R', 'n'}, 'C', data},
    {'f', 'F', true, true, {'R', 'n'}, 'E', voice},
    {'m', 'M', true, true, {'R', 'n'}, 'E', voice},
    {'t', 'D', true, true, {'R', 'n'}, 'E', data},
    {'k', 'K', true, true, {'R', 'n'}, 'C', data},
    {'3', '3', true, true, {'n', 'n'}, 'A', voice},
    {'o', 'o', true, true, {'n', 'n'}, 0, unspecified},
    {'s', 's', true, true, {'n', 'n'}, 0, unspecified},
    {'x', 'x', true, true, {'n', 'n'}, 0, unspecified},
    {'l', 'l', true, true, {'n', 'n'}, 0, unspecified},
    {'r', 'V', true, true, {'R', 'n'}, 'E', voice},
};
// clang-format on

struct RateMapping {
  uint8_t user_rate;
  uint8_t intermediate_rate;
};

// Rates 0, 17 and 13 are listed with 0, so a caller cannot tell them from a rate that has no row.
constexpr RateMapping t_ph_to_inter_rate[] = {
    {0, 0},  {17, 0}, {13, 0}, {11, 3}, {9, 3},  {8, 2},  {5, 1},  {3, 1},  {2, 1},
    {1, 1},  {25, 1}, {26, 1}, {23, 1}, {22, 1}, {27, 1}, {21, 1}, {28, 1}, {29, 1},
    {30, 1}, {24, 1}, {4, 1},  {6, 2},  {7, 2},  {31, 3}, {10, 3}, {12, 3},
};

}  // namespace

// The result points into the constant table, so call records and address entries can keep it
// without owning it. Id 'x' has two rows and yields the earlier one, with service 'X'.
const cc_profile_rec* cc_access_profile(uint8_t id) {
  for (const cc_profile_rec& profile : t_default_cc_profiles) {
    if (profile.id == id) return &profile;
  }
  return nullptr;
}

// Uses the service letter as a profile id: '3' finds the row '3' and gives voice.
ServiceClass cc_service_to_class(uint8_t service_id) {
  const cc_profile_rec* const profile = cc_access_profile(service_id);
  // 'U', the unknown service, has no row and therefore counts as data.
  return profile != nullptr ? profile->service_class : data;
}

// User rate 8 gives 2 and 9 gives 3; Layer1Info::rate_56k, which is 15, has no row and gives 0.
uint8_t intermediate_rate(uint8_t user_rate) {
  for (const RateMapping& mapping : t_ph_to_inter_rate) {
    if (mapping.user_rate == user_rate) return mapping.intermediate_rate;
  }
  return 0;
}

}  // namespace brm::call_control
