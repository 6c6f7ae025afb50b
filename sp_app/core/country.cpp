/*
 * Turns a country code into its line settings by searching a constant table. Each row pairs a
 * 64-bit set of codes with one profile, and a code in no row gets the shared default. The result
 * refers to constant data, so it stays valid.
 */
#include "sp_app/core/country.h"

#include <initializer_list>

namespace sp {
namespace {

using enum LineStandard;

struct Group {
  uint64_t codes;  // a bit for each
  CountryProfile profile;
};

// codes({0, 1}) gives 0x3 and codes({5}) gives 0x20. A listed code must be below 64 to have a bit.
constexpr uint64_t codes(std::initializer_list<unsigned> list) {
  uint64_t bits = 0;
  for (const unsigned code : list) bits |= uint64_t{1} << code;
  return bits;
}

// clang-format off
constexpr Group groups[] = {
    //                                             trunk    station    line       ring  tone  meter  second
    //                                             codecs   codecs     chips      mode  set   pulse  DID table
    {codes({0, 1}),                               {normal,  normal,    normal,    0,    0,    2,     false}},
    {codes({2, 4, 6, 7, 9, 11, 13, 15, 19, 20}),  {complex, complex,   complex,   1,    15,   2,     true}},
    {codes({3, 8, 10, 12, 16, 17, 18, 22, 24}),   {complex, complex,   complex,   1,    15,   2,     false}},
    {codes({5}),                                  {complex, complex,   normal,    1,    15,   2,     false}},
    {codes({14}),                                 {complex, complex,   complex,   1,    15,   6,     false}},
    {codes({23}),                                 {complex, australia, australia, 1,    15,   2,     false}},
    {codes({29}),                                 {normal,  normal,    normal,    1,    0,    2,     false}},
};
// Code 21 ends up here, as do 25 to 28 and everything from 30 up.
constexpr CountryProfile elsewhere =              {normal,  normal,    normal,    1,    15,   2,     false};
// clang-format on

}  // namespace

const CountryProfile& country_profile(Country country) {
  const auto code = static_cast<unsigned>(country);
  for (const Group& group : groups) {
    // The bound comes first because shifting a 64-bit value by 64 or more is undefined.
    if (code < 64 && (group.codes >> code & 1)) return group.profile;
  }
  return elsewhere;
}

}  // namespace sp
