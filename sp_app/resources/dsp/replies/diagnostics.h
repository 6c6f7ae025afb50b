// Console reports of what the DSP tells about itself. `data` is a message's whole parameter area.
#pragma once

#include "os/bytes.h"

namespace sp {

const char* get_device_name(uint16_t code);

// How many channels run each codec. The table grows beyond the known codecs as far as `size` goes.
void show_irm_spuconvtable_resp(os::ConstBytes data, size_t size);

void ethstatPrint(os::ConstBytes data);

bool is0array(os::ConstBytes bytes);

}  // namespace sp
