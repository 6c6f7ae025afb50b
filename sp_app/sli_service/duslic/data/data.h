// The images and coefficient sets that are loaded into the chips. Those in this folder are placeholders: put
// the real bytes in their place, and nothing else changes.
#pragma once

#include "os/bytes.h"

namespace sp::dxt {

extern const os::ConstBytes dxt_fw;
extern const os::ConstBytes dxt_fw_14;        // for revision 3
extern const os::ConstBytes DXT_asdsp_image;  // the patch for revision 2

extern const os::ConstBytes BBD_DATA_KOR_USA;
extern const os::ConstBytes BBD_DATA_COMPLEX;

}  // namespace sp::dxt
