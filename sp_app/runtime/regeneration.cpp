#include "sp_app/runtime/regeneration.h"

#include "sp_app/core/port_record.h"
#include "sp_app/resources/switching/switching.h"

namespace sp {
namespace {

void LPno_gen() {}  // only the MP knows the line processor's number

constexpr std::array repairs{portid_gen, porttb_gen, smfrtb_gen, mfstb_gen, tonetb_gen, LPno_gen, portno_gen};
uint8_t DBREGEN_CNT = 0;

}  // namespace

void db_regen() {
  DBREGEN_CNT = (DBREGEN_CNT + 1) % repairs.size();
  repairs[DBREGEN_CNT]();
}

}  // namespace sp
