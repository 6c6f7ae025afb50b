// The MP's country codes, and which tables each country takes.
#pragma once

#include <cstdint>

namespace sp {

// The MP may send any byte; a code without a name takes the defaults.
enum class Country : uint8_t {
  korea = 0,
  usa = 1,
  uk = 3,
  austria = 4,
  denmark = 6,
  finland = 7,
  france = 8,
  germany = 9,
  holland = 11,
  ireland = 12,
  italy = 13,
  norway = 14,
  poland = 15,
  portugal = 16,
  slovenia = 17,
  spain = 18,
  sweden = 19,
  switzerland = 20,
  russia = 21,
  south_africa = 22,
  australia = 23,
  new_zealand = 24,
  brazil = 25,
  argentina = 26,
  malaysia = 27,
  chile = 28,
  china = 29,
  belarus = 30,
  india = 31,
  egypt = 32,
  tunisia = 33,
  kuwait = 34,
  jordan = 35,
  latvia = 36,
  saudi = 37,
  israel = 38,
  singapore = 39,
  dubai = 40,
  srilanka = 41,
  mexico = 42,
  panama = 43,
  peru = 44,
  uruguay = 45,
  morocco = 46,
  turkey = 47,
};

// The line impedance that a set of coefficients and gains is made for.
enum class LineStandard : uint8_t { normal, complex, australia };

struct CountryProfile {
  LineStandard trunk_codecs;  // normal or complex
  LineStandard station_codecs;
  LineStandard line_chips;  // DuSLIC-xT and VINETIC-xT
  uint8_t ring_mode;
  uint8_t tone_selection;  // of the hardware receivers
  uint8_t shortest_meter_pulse;
  bool second_did_table;
};

const CountryProfile& country_profile(Country country);

}  // namespace sp
