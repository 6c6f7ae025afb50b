#include "os/tasks.h"

namespace os {

// clang-format off
constexpr std::array<const char*, task_count> vSYS_TaskNameTbl{
    /*   0 */ "tCONFIG",             "tERRH",               "tNP_PER",             "tUSRPRT",
    /*   4 */ "tDIAG",               "tSMART",              "tCALL",               "tP_PER",
    /*   8 */ "tSMDR",               "tTMMC",               "tIDLE",               "tHMMC",
    /*  12 */ "tDBSAVE",             "tSIO",                "tLAN",                "tDUMMY_0f",
    /*  16 */ "tIPP",                "tINET",               "tH323",               "tSIP",
    /*  20 */ "tOSID",               "tTMRID",              "tDUMMY_16",           "tVDSL",
    /*  24 */ "tTELNET",             "tDTMF",               "tIPC",                "tSPMAIN",
    /*  28 */ "tSP10M",              "tSP50M",              "tVTIMER",             "tREADY",
    /*  32 */ "tWSG",                "tPDHCP",              "tFPP",                "tLM",
    /*  36 */ "tWSIP",               "tCPDHCP",             "tWPA",                "tWLI",
    /*  40 */ "tLMD",                "tFPPD",               "tPDHCPSD",            "tPRINT",
    /*  44 */ "tWMMC",               "tNMS",                "tHELLO",              "tTRAP",
    /*  48 */ "tDUMMY_30",           "tDUMMY_31",           "tBRIMAIN",            "tDUMMY_33",
    /*  52 */ "tDUMMY_34",           "tDUMMY_35",           "tDUMMY_36",           "tProvision",
    /*  56 */ "tMVS",                "tDNS",                "tDUMMY_3a",           "tMGIMAIN",
    /*  60 */ "tMPS",                "tRTG",                "tDUMMY_3e",           "tDUMMY_3f",
    /*  64 */ "tSYSOSMAIN",          "tSTARTUP",            "tMMCDAEMON",          "tAFT",
    /*  68 */ "tINSTALL",            "tCTI_LINK",           "tDUMMY_46",           "tDUMMY_47",
    /*  72 */ "tCLISRV",             "tSGLC_RXMSG",         "tSGLC_TXMSG",         "tSGLC_RXSOCKET",
    /*  76 */ "tSGLC_TXSOCKET",      "tSGLC_CONNECT",       "tSGLC_LINKTEST",      "tSGLC_TEST",
    /*  80 */ "tVMSMAIN",            "tVMSMGI_PORT1",       "tVMSMGI_PORT2",       "tVMSMGI_PORT3",
    /*  84 */ "tVMSMGI_PORT4",       "tDUMMY_55",           "tDUMMY_56",           "tDUMMY_57",
    /*  88 */ "tDUMMY_58",           "tDUMMY_59",           "tDUMMY_5a",           "tDUMMY_5b",
    /*  92 */ "tDUMMY_5c",           "tDUMMY_5d",           "tDUMMY_5e",           "tDUMMY_5f",
    /*  96 */ "tDATAMAIN",           "tDATA_DSMI",          "tDATA_AFT",           "tEMGW_IPC",
    /* 100 */ "tEMGW_SMTP_MNGR",     "tEMGW_SMTP_CLIENT",   "tNTP",                "tTELNET_SEND_PRINT",
    /* 104 */ "tTELNET_RECV_PRINT",  "tDUMMY_69",           "tDUMMY_6a",           "tDUMMY_6b",
    /* 108 */ "tDUMMY_6c",           "tDUMMY_6d",           "tDUMMY_6e",           "tDUMMY_6f",
    /* 112 */ "tWMMC_CALL",          "tWMMC_VM",            "tWSRV_CALL",          "tWSRV_VM",
    /* 116 */ "tWSRV_STARTUP",       "tDUMMY_75",           "tDUMMY_76",           "tDUMMY_77",
    /* 120 */ "tDUMMY_78",           "tDUMMY_79",           "tDUMMY_7a",           "tDUMMY_7b",
    /* 124 */ "tDUMMY_7c",           "tDUMMY_7d",           "tDUMMY_7e",           "tDUMMY_7f",
    /* 128 */ "tPSMP_MSG",           "tPSMP_FILE",          "tPSMP_TLNT",          "tPSMP_SIO",
    /* 132 */ "tPSMP_HRTBT",         "tPSMP_CLI",           "tDUMMY_86",           "tDUMMY_87",
    /* 136 */ "tDUMMY_88",           "tDUMMY_89",           "tDUMMY_8a",           "tDUMMY_8b",
    /* 140 */ "tDUMMY_8c",           "tDUMMY_8d",           "tDUMMY_8e",           "tDUMMY_8f",
};
// clang-format on

}  // namespace os
