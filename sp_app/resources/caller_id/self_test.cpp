#include "sp_app/resources/caller_id/self_test.h"

#include <algorithm>

#include "platform/rtos.h"
#include "sp_app/core/report.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/resources/dsp/caller_id_signal.h"
#include "sp_app/resources/switching/time_switch.h"

namespace sp {
namespace {

constexpr unsigned loops = CidChannel::count / 2;
constexpr Range senders{CidChannel{0}, loops};
constexpr Range receivers{CidChannel{loops}, loops};

// The date ends in a counter, so that no test can pass on the message of an earlier one.
constexpr size_t counter_at = 7;
constinit std::array<uint8_t, 40> cidData{
    0x80,                                                        //
    1,    8,  '0', '2', '1', '2', '0', '0', '0', '0',            //
    2,    10, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',  //
    7,    14, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
};
uint32_t cidDateTime = 0x30303030;  // "0000"

uint8_t CIDtestTimer = 0;

void mspCIDTSWconn() {
  for (const CidChannel sender : senders) {
    const Channel near = CID_PNO2CH(sender);
    const Channel far = CID_PNO2CH(sender + loops);
    write_connection(near, far.value, tsw_control::connected);
    write_connection(far, near.value, tsw_control::connected);
  }
}

void cidRxReady() {
  cmbuf = {};
  for (const CidChannel channel : receivers) msp_CID_DETECTION(CMSNO2TS(channel), true);
}

void cidTxReady() { os::put_be32(cidData, counter_at, ++cidDateTime); }

void cidDataTransmit() {
  for (const CidChannel channel : senders) {
    mDSP_StartCallerId(CMSNO2TS(channel), cidData, Hook::on, CidVariant::standard);
  }
}

// The DSP has put a length byte behind the type.
bool received_intact(CidChannel channel) {
  return std::equal(cidData.begin() + 1, cidData.end(),
                    cmbuf[channel].bytes.begin() + cid_rx_msg_rec::header_size);
}

void cidDataAnalysis() {
  bool failed = false;
  for (const CidChannel channel : receivers) {
    if (received_intact(channel)) continue;
    rtl_printf("\n[MSP_CID_AFT] CID CH #%d RECV FAIL #####", channel.value);
    failed = true;
  }
  AFT_msg(SystemPort(FIRST_PORT), Task::function_test, ReportId::self_test, caller_id_test, failed,
          std::array<uint8_t, 6>{});
}

void cidRXEnd() {
  for (const CidChannel channel : receivers) msp_CID_DETECTION(CMSNO2TS(channel), false);
}

void mspTSWdisconn() {
  for (const CidChannel channel : all_cid_channels) write_idle(CID_PNO2CH(channel));
}

// By passes of the main loop, which are 40 ms apart while the MP is quiet.
constexpr struct {
  uint8_t pass;
  const char* name;
  void (*run)();
} steps[] = {
    {1, "mspCIDTSWconn", mspCIDTSWconn},
    {3, "cidRxReady", cidRxReady},
    {5, "cidTxReady", cidTxReady},
    {10, "cidDataTransmit", cidDataTransmit},
    {50, "cidDataAnalysis", cidDataAnalysis},
    {60, "cidRxEnd", cidRXEnd},
    {65, "mspTSWdisconn", mspTSWdisconn},
};
constexpr uint8_t last_pass = 66;

void print_step(unsigned number, const char* name) {
  if (CID_PRINT_FLAG) rtl_printf("\n%u. [CID_SELF_TEST] %s()", number, name);
}

void cidTestInitial() {
  CIDtestTimer = 0;
  print_step(0, "cidTestInitial");
}

}  // namespace

void start_caller_id_test(uint8_t slot) {
  testslot = slot;
  selfCIDTestStart = true;
  cidTestInitial();
}

void mspCIDTest() {
  if (!selfCIDTestStart) return;
  for (unsigned i = 0; i < std::size(steps); ++i) {
    if (steps[i].pass != CIDtestTimer) continue;
    print_step(i + 1, steps[i].name);
    steps[i].run();
  }
  if (CIDtestTimer++ == last_pass) selfCIDTestStart = false;
}

}  // namespace sp
