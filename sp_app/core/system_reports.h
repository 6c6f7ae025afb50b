// Reports to the MP's configuration task about the line processor and its cards. Wherever `lp` selects the
// port of a report, it must be below line_processor_count.
#pragma once

#include <optional>

#include "sp_app/core/card_types.h"
#include "sp_app/core/report.h"

namespace sp {

// The two halves of the status report.
enum class StatusPart : uint8_t { cards = 0, gateways = 1 };

void init_spmsg(uint8_t lp);
void LPUP_msg(uint8_t lp, StatusPart part);
void LPsts_msg(uint8_t lp, StatusPart part);
void LP_HD_alive_msg(uint8_t lp);
void LPDOWN_msg(uint8_t lp);

void LPVer_Rsp_msg(uint8_t lp);
void EPLD_ID_msg(uint8_t lp);
void PCB_ver_msg(uint8_t lp);
void HW_VER_msg(uint8_t lp, std::optional<Slot> only = std::nullopt);

// The card's type as the MP shall know it: a SLAC card may show that it is the variant.
CardType reported_type(Slot slot);

void card_in_msg(Slot slot);
void card_out_msg(Slot slot);
void UNI_RESTART_END_MSG(Slot slot);
void SLM_block_msg(HwPort port, uint8_t value);
void active_result_msg(bool slot1_active, bool slot2_active);

// Cards with a processor. CARDvermsg takes a "new" byte and six of version, and clears the first.
void CARDvermsg(HwPort port, std::span<uint8_t, 7> record);
void ROVAD2_HW_ver_msg(SystemPort port, ReportId id, uint8_t first, uint8_t second);
void T1_PRIrst_msg2(LocalPort port, uint8_t value);
void T1rst_msg2(LocalPort port);
inline void T1_PRIrst_msg(HwPort port, uint8_t value) { T1_PRIrst_msg2(HNO2SNO[port], value); }
inline void T1rst_msg(HwPort port) { T1rst_msg2(HNO2SNO[port]); }

// Option boards
void crm_mode_resp(uint8_t sub, uint8_t lp, uint8_t first_modes, uint8_t second_modes);
void Exp_mfr_msg(SystemPort port, uint8_t value);

}  // namespace sp
