// What the chip's maker supplies. The driver passes it on without looking into it.
#pragma once

#include "os/bytes.h"

namespace sp::vxt {

extern const os::ConstBytes vxt_fw;

extern const os::ConstBytes VXT_BBD_DATA_KOR_USA;
extern const os::ConstBytes VXT_BBD_DATA_COMPLEX;
extern const os::ConstBytes VXT_BBD_DATA_AUSTRALIA;

}  // namespace sp::vxt
