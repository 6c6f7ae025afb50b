// The countries as the DSP knows them.
#pragma once

#include "sp_app/core/country.h"

namespace sp {

struct country_rec {
  uint8_t dsp_index;  // below 8 it is also the number of the country's tone set
  const char* name;
};

const country_rec& get_country(Country country);

}  // namespace sp
