#include "platform/rtos.h"
#include "sp_app/maintenance/console/commands.h"

namespace sp::console {
namespace {

// The technicians' terminals take EUC-KR: the escapes are its signs for "at least" and "at most".
// clang-format off
constexpr const char* menu[] = {
    "\r\n==========================================================================================================",
    "\r\n[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[ QP5300 SP S/W TRACE PROGRAM ]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
    "\r\n==========================================================================================================",
    "\r\n0. HELP       :COMMAND MENU                                 EX) HELP",
    "\r\n1. RMEM       :                                             ",
    "\r\n2. WMEM       :                                             ",
    "\r\n3. MSG        : RECEIVED MESSAGE FROM MP                    EX) MSG E",
    "\r\n4. INTRX      : RECEIVED MESSAGE FROM DGP                   EX) INTRX 20 E",
    "\r\n5. INTTX      : TRANSFER MESSAGE TO ROVAD                   EX) INTTX 20 E",
    "\r\n6. DGP        : DLI TRACE ON                                EX) DGP E",
    "\r\n7. DGP00      : DLI TRACE ON                                EX) DGP00 E",
    "\r\n8. CID        : CID FUNCTION FLOW TRACE ON                  EX) CID E",
    "\r\n9. CONF       : CONFERENCE DATA TRACE ON                    EX) CONF E",
    "\r\n10.SLI2       : READ SLM, 16SLI2 PORT REGISTER              EX) SLI2 E",
    "\r\n11.TRK        : READ TRM, 16TRK PORT REGISTER               EX) TRK E",
    "\r\n12.MSP        : MSP TRACE MESSAGE ON                        EX) MSP E",
    "\r\n13.QACT       : QDASL PORT ACTIVATION COMMAND               EX) QACT 20 E",
    "\r\n14.QDACT      : QDASL PORT DEACTIVATION COMMAND             EX) QDACT 20 E",
    "\r\n15.TPMR       : RECEIVED MESSAGE FROM ROVAD                 EX) TPMR E",
    "\r\n16.TPMT       : TRANSFER MESSAGE TO ROVAD                   EX) TPMT E",
    "\r\n17.BPT        : RECEIVED BRI PRI MESSAGE FROM MP            ",
    "\r\n18.LCSMP      :                                             ",
    "\r\n19.LCSSP      :                                             ",
    "\r\n20.DLI16K     :                                             ",
    "\r\n21.SCPT       :                                             ",
    "\r\n22.PWRT       :                                             ",
    "\r\n23.MMFR       : APIT, CLIENT MFR TRACE                      EX) MMFR E",
    "\r\n24.TSW        : T-SWITCH TRACE                              EX) TSW E",
    "\r\n25.DLIS       : DLI STATUS (SLOT) (PORT)                    EX) DLIS 0 1",
    "\r\n25.RESTART    : RESTART LOC                                 EX) RESTART 0 1",
    "\r\n27.DXT        : DuSLIC-xT                                   ",
    "\r\n                - TRACE                                     ",
    "\r\n                   - SPI DATA TRACE                         EX) DXT TRACE DATA E/D",
    "\r\n                   - SPI INTERRUPT TRACE                    EX) DXT TRACE INT E/D",
    "\r\n                   - SPI OPMODE TRACE                       EX) DXT TRACE OPMODE E/D",
    "\r\n                - SET PORT GAIN. TX:-4~24  RX:-24~1         EX) DXT GAIN SLOT LOC PORT TX RX",
    "\r\n                - SET ALL PORT GAIN. TX:-4~24  RX:-24~1     EX) DXT GAIN ALL TX RX",
    "\r\n                - VIEW ALL PORT GAIN STATUS                 EX) DXT GAIN STATUS",
    "\r\n                - SET DTMF COEF. LEVEL:-40~0  TWIST:0~12    EX) DXT DTMF SLOT LOC PORT LEVEL TWIST",
    "\r\n                - READ CH STATUS, Revision, Opmode          EX) DXT STATUS SLOT LOC PORT",
    "\r\n                - READ BBD DATA                             EX) DXT BBD SLOT LOC PORT",
    "\r\n                - MUTE DTMF GEN, CID GEN                    EX) DXT MUTE ON/OFF SLOT LOC PORT",
    "\r\n                - OPMODE CHANGE                             EX) DXT OPMODE SLOT LOC PORT VALUE",
    "\r\n                - PCM MODE SET                              EX) DXT PCM E/D SLOT LOC PORT",
    "\r\n                - KILL(SW RESET) CHIP                       EX) DXT KILL SLOT LOC CHIP",
    "\r\n                - SLEEP ERROR COUNTER                       EX) DXT SLEEPINFO",
    "\r\n28.VXT        : Vinetic-xT                                  ",
    "\r\n                - SET PORT GAIN TX\241\303-4 RX\241\3020                EX) VXT GAIN SLOT CH TXGAIN RXGAIN",
    "\r\n                - SLIC TEMPERATURE SHOW                     EX) VXT TEMP SLOT",
    "\r\n                - LINE MODE SET. MODE < 22                  EX) VXT LINEMODE SLOT PORT MODE",
    "\r\n                - READ ContMeasure                          EX) VXT MEASURE SLOT PORT",
    "\r\n                - DISAPLAY GK COUNT                         EX) VXT GKCOUNT SLOT",
    "\r\n                - LONG LOOP CHECK                           EX) VXT LOOPCHK E/D",
    "\n==========================================================================================================\n\n",
};
// clang-format on

}  // namespace

void help_command() {
  for (const char* text : menu) rtl_printf("%s", text);
}

}  // namespace sp::console
