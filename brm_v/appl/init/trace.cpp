#include "brm_v/appl/init/trace.h"

#include "brm_v/appl/init/acu_codes.h"
#include "brm_v/appl/init/codes.h"
#include "platform/rtos.h"

namespace brm {
namespace {

template <class Code>
struct Name {
  Code code;
  const char* text;
};

constexpr Name<Entity> entity_names[] = {
    {Entity::sm, "ENT_SM"},   {Entity::cc, "ENT_CC"},       {Entity::acu, "ENT_ACU"},
    {Entity::ns, "ENT_NS"},   {Entity::mns, "ENT_MNS"},     {Entity::appli, "ENT_APPLI"},
    {Entity::dl, "ENT_DL"},   {Entity::dl_b, "ENT_DL_B"},   {Entity::dl_d, "ENT_DL_D"},
    {Entity::mdl, "ENT_MDL"}, {Entity::ph, "ENT_PH"},       {Entity::ph_d, "ENT_PH_D"},
    {Entity::mph, "ENT_MPH"}, {Entity::mph_d, "ENT_MPH_D"}, {Entity::timer, "ENT_TI"},
    {Entity::nil, "ENT_NIL"}, {Entity::mp, "MP"},
};

#define NAMED(code) \
  { code, #code }

constexpr Name<uint8_t> ph_names[] = {
    NAMED(PH_DEVICE_RS),   NAMED(PH_BUSY_RQ),       NAMED(PH_BUSY_IN),       NAMED(PH_INT_SYNC_RQ),
    NAMED(PH_INT_SYNC_CO), NAMED(PH_DEVICE_IN),     NAMED(PH_ACT_RQ),        NAMED(PH_DEA_RQ),
    NAMED(PH_DA_RQ),       NAMED(PH_DETECTION_RQ),  NAMED(PH_CLEAR_RQ),      NAMED(PH_POLL_RQ),
    NAMED(PH_COMMIT_RQ),   NAMED(PH_CLEAR_BUSY_RQ), NAMED(PH_CLEAR_BUSY_IN), NAMED(PH_ACT_IN),
    NAMED(PH_DEA_IN),      NAMED(PH_DA_IN),         NAMED(PH_DETECTION_IN),  NAMED(PH_CLEAR_CO),
    NAMED(PH_POLL_CO),     NAMED(PH_COMMIT_CO),     NAMED(PH_EVENT_IN),      NAMED(PH_TX_DONE_IN),
    NAMED(PH_DEVICE_RQ),   NAMED(PH_DEVICE_CO),
};

constexpr Name<uint8_t> mph_names[] = {
    NAMED(MPH_DEVICE_RS),       NAMED(MPH_DEVICE_IN),   NAMED(MPH_SET_CONFIG_RQ), NAMED(MPH_RESET_CONFIG_RQ),
    NAMED(MPH_INIT_RQ),         NAMED(MPH_STOP_RQ),     NAMED(MPH_ACT_RQ),        NAMED(MPH_DEA_RQ),
    NAMED(MPH_INFO_RQ),         NAMED(MPH_ROUTE_RQ),    NAMED(MPH_DL_DLCI_RQ),    NAMED(MPH_SET_CONFIG_CO),
    NAMED(MPH_RESET_CONFIG_CO), NAMED(MPH_INIT_CO),     NAMED(MPH_STOP_CO),       NAMED(MPH_ACT_IN),
    NAMED(MPH_DEA_IN),          NAMED(MPH_II_C_IN),     NAMED(MPH_II_D_IN),       NAMED(MPH_IT_ERR_IN),
    NAMED(MPH_IT_STATUS_IN),    NAMED(MPH_IT_EVENT_IN), NAMED(MPH_ABORT_IN),      NAMED(MPH_INFO_CO),
    NAMED(MPH_ROUTE_CO),        NAMED(MPH_DEVICE_RQ),   NAMED(MPH_DEVICE_CO),
};

constexpr Name<uint8_t> message_names[] = {
    NAMED(ACU_RESTART_CO),   NAMED(ACU_MCID_RQ),      NAMED(ACU_DIVERSION_RQ), NAMED(ACU_DIVERSION_IN),
    NAMED(ACU_FAC_ERROR_IN), NAMED(ACU_SS_SET_RQ),    NAMED(ACU_CCBS_RQ),      NAMED(ACU_CCBS_IN),
    NAMED(ACU_ERR_IN),       NAMED(ACU_CONN_RQ),      NAMED(ACU_CONN_RS),      NAMED(ACU_CLEAR_RQ),
    NAMED(ACU_CLEAR_RS),     NAMED(ACU_ALERT_RQ),     NAMED(ACU_PROGRESS_RQ),  NAMED(ACU_INFO_RQ),
    NAMED(ACU_INIT_RQ),      NAMED(ACU_SETPARM_RQ),   NAMED(ACU_USER_INFO_RQ), NAMED(ACU_SUSPEND_RQ),
    NAMED(ACU_RESUME_RQ),    NAMED(ACU_DIGIT_RQ),     NAMED(ACU_FACILITY_RQ),  NAMED(ACU_INFORMATION_RQ),
    NAMED(ACU_CALL_PROC_RQ), NAMED(ACU_HOLD_RS),      NAMED(ACU_RET_RS),       NAMED(ACU_RESTART_RQ),
    NAMED(ACU_CONN_IN),      NAMED(ACU_CONN_CO),      NAMED(ACU_CLEAR_IN),     NAMED(ACU_CLEAR_CO),
    NAMED(ACU_ALERT_IN),     NAMED(ACU_PROGRESS_IN),  NAMED(ACU_INFO_CO),      NAMED(ACU_INIT_CO),
    NAMED(ACU_SETPARM_CO),   NAMED(ACU_USER_INFO_IN), NAMED(ACU_SUSPEND_CO),   NAMED(ACU_RESUME_CO),
    NAMED(ACU_DIGIT_CO),     NAMED(ACU_FACILITY_IN),  NAMED(ACU_FACILITY_CO),  NAMED(ACU_INFORMATION_IN),
    NAMED(ACU_DIGIT_IN),     NAMED(ACU_HOLD_IN),      NAMED(ACU_RET_IN),       {'z', "VERSION INFO"},
};

#undef NAMED

template <class Code>
const char* name_in(std::span<const Name<Code>> names, Code code) {
  for (const Name<Code>& name : names) {
    if (name.code == code) return name.text;
  }
  return "Unknown";
}

}  // namespace

void print_trap(unsigned cause, const char* function, int place) {
  rtl_printf("\n[ISDN-appl] Trap cause %02x %s %d\n", cause, function, place);
}

void print_tag() { rtl_printf("\n[ISDN-APPL] : "); }

const char* getEntity(Entity id) { return name_in<Entity>(entity_names, id); }
const char* getPHString(uint8_t code) { return name_in<uint8_t>(ph_names, code); }
const char* getMPHString(uint8_t code) { return name_in<uint8_t>(mph_names, code); }
const char* getMessageString(uint8_t code) { return name_in<uint8_t>(message_names, code); }

void print_msg(const stack_msg& msg) {
  rtl_printf(" %c %c %.02x %.02x %.02x %c %.04x %.04x\n", os::raw(msg.from), os::raw(msg.to), msg.nai,
             msg.sapi, msg.conn_id, msg.code, msg.buffer != nullptr ? msg.buffer->size : 0, msg.inline_size);
}

void print_time(const char* label) {
  const Nanoseconds now = rtl_clock();
  rtl_printf("\n %s : %.03d,%.03dmsec ", label, static_cast<int>(now / seconds(1)),
             static_cast<int>(now % seconds(1) / milliseconds(1)));
}

}  // namespace brm
