// What no command of the MP brings about, on a running module.
#include <gtest/gtest.h>

#include "sim/cabinet.h"
#include "sim/kernel/scheduler.h"
#include "sim/script/player.h"
#include "sp_app/core/interrupt_gate.h"
#include "sp_app/core/marks.h"
#include "sp_app/sli_service/duslic/cid_sender.h"
#include "sp_app/sli_service/duslic/diagnostics.h"
#include "sp_app/sli_service/duslic/download.h"
#include "sp_app/sli_service/linechip/placeholders.h"

namespace sp::dxt {
namespace {

using sim::script::play;

constexpr Line line(HwPort{33});  // port 65

class Duslic : public testing::Test {
 protected:
  void SetUp() override {
    sim::build_cabinet();
    for (const char* command : {"slot 1 uni dxt", "load", "service country 1", "trace dxt on"}) play(command);
  }
  void TearDown() override { sim::script::finish(); }

  // The driver may be called only from a thread of the cabinet.
  static void in_thread(std::function<void()> work) {
    rtl_thread_create(
        {"test"}, [](void* job) { (*static_cast<std::function<void()>*>(job))(); }, &work);
    sim::run_until(sim::now() + milliseconds(200));
  }

  static int result_of(const std::function<Status()>& operation) {
    int result = -99;
    in_thread([&] { result = os::raw(operation()); });
    return result;
  }

  static int download(const PlaceholderBlock& block, size_t bytes_lost = 0) {
    const auto set = placeholder_set<200>(BbdFamily::duslic, 0, {block});
    const size_t size = 3 * bbd_block_hdr::size + bbd_master_length + block.length - bytes_lost;
    const std::vector<uint8_t> exact(set.begin(), set.begin() + size);
    return result_of([&] { return DXT_BBD_Download(line.chip(), exact); });
  }

  static void sent(const std::string& words) { play("expect 5s dxt 64 command " + words); }
  static void printed(const std::string& text) { play("expect 5s console " + text); }
};

TEST_F(Duslic, DamagedCoefficientSetsFailAndSendNothing) {
  EXPECT_EQ(download({BbdTag::ring_config, 1, 18}, 9), 17);
  EXPECT_EQ(download({BbdTag::ring_config, 1, 15}), 18);
  EXPECT_EQ(download({BbdTag::basic_config, 3, 23}), 18);
  EXPECT_EQ(download({BbdTag::line_coefficients, 1, 4}), 18);
  EXPECT_EQ(download({BbdTag::line_coefficients, 1, 1}), 18);
  EXPECT_EQ(download({BbdTag::stored_command, 1, 3}), 18);
  EXPECT_EQ(download({BbdTag::stored_command, 1, 10, {0x01, 0x00, 0x06, 8}}), 18);
  EXPECT_EQ(download({BbdTag::stored_command, 1, 66, {0x01, 0x00, 0x06, 62}}), 18);
  EXPECT_EQ(download({BbdTag::ring_config, 1, 0}), 0);
  play("never 3s dxt 64 command *");
}

TEST_F(Duslic, BlocksAreSplitAndDecodedByVersion) {
  EXPECT_EQ(download({BbdTag::line_coefficients, 1, 64, {0x07, 0xFF}}), 0);
  sent("0100 0D3C FFFD 0203 *");
  sent("0100 0D04 0381 3C3D");

  EXPECT_EQ(download({BbdTag::basic_config, 1, 24, {0xFF, 0xFF, 0xFF, 0xF7, 0xFF, 0xFF}}), 0);
  printed("DXT BBD Dwld: Basic Cfg block v1 setting defaults for new parameters");
  sent("0100 0418 FFFF FFDF 0FF0 0607 *");
}

TEST_F(Duslic, LineModesFollowTheCachedMode) {
  struct Step {
    uint8_t mode;
    int result;
    const char* word;
  };
  const Step steps[] = {{7, 0, "8003"}, {11, 0, "8003"}, {10, 0, "8001"}, {13, 0, "0003"},
                        {3, 25},        {21, 25},        {4, 0, "0000"},  {0, 24},
                        {1, 24},        {10, 24},        {17, 0, "0002"}};
  for (const Step& step : steps) {
    play("wait 1ms");
    EXPECT_EQ(result_of([&] { return DXT_LL_ALM_Line_Mode_Set(line, LineMode{step.mode}); }), step.result);
    step.word ? sent(std::string("0101 0702 ") + step.word) : play("never 300ms dxt 64 command *");
  }
}

TEST_F(Duslic, GainsAreRefusedAndLevelsClampedAtTheEndsOfTheirTables) {
  EXPECT_EQ(result_of([] { return DXT_LL_ALM_Volume_Set(line, {-241, 241}); }), 22);
  EXPECT_EQ(result_of([] { return DXT_LL_ALM_Volume_Set(line, {10, -41}); }), 23);
  in_thread([] {
    DXT_LL_ALM_Volume_Set(line, {-240, 240});
    DXT_LL_ALM_Volume_Set(line, {10, -40});
    DXT_DTMF_REC_COEF_SET(line, -50, 20);
    DXT_DTMF_REC_COEF_SET(line, 1, -1);
    DXT_CID_SetCidCoeff(line, 1, -96, 300, 80);
  });
  for (const char* words : {"0101 0E04 04FC 0792", "0101 0E04 7D35 86A4", "0601 CC02 D80E", "0601 CC02 00E4",
                            "0601 6806 0001 0000 0050"}) {
    sent(words);
  }
}

TEST_F(Duslic, TheDumpsShowTheChipAndTheCounters) {
  for (const char* command :
       {"dxt 65 fault thermal", "dxt 65 fault groundkey", "dxt 64 clock fails", "wait 2s"}) {
    play(command);
  }
  in_thread([] {
    DXT_READ_CH_STATUS(line);
    DXT_READ_BBD_DATA(line);
  });
  printed("[DXT] SLOT:0x01 LOC:0x00 CHIP:0x00 HOST REG02 : 0040");
  printed("[DXT] Read Opmode. SLOT:01, LOC:00 CHIP:00, CH:01, Result : 8101 0702 0002");
  printed("- Thermal Fault Recovery : 1");
  printed("- Over Currnet : 0");
  printed("- Ground Key : 1");
  printed("- Clock Fail : 1");
  printed("[DXT] BBD Coeff 120 ~ 126 : 0A0B 0C0D 0E0F 1011 1213 1415 1617");
  printed("[DXT] BBD RingConfig : 0181 1205 FFD8 1B1A *");
}

TEST_F(Duslic, MarkingACardLeavesAClosedGateClosed) {
  in_thread([] {
    const ClosedGate gate;
    reset_by_software(line.chip());
    sl2_card_mark(line.port().slot(), true);
    rtl_sleep(milliseconds(1));
    EXPECT_EQ(DXT_SLEEP_INFO[line.chip()], 0U);
  });
  EXPECT_EQ(DXT_SLEEP_INFO[line.chip()], 1U);
}

TEST_F(Duslic, ALateReplyIsFoundByTheNextRead) {
  play("dxt 64 replies late");
  in_thread([] { DXT_VIEW_CURRENT_OPMODE(line); });
  printed("[DXT] SLOT:01 LOC:00 CHIP:00 expected read command data not available");
  play("dxt 64 mended");
  in_thread([] { DXT_VIEW_CURRENT_OPMODE(line); });
  printed("[DXT] SLOT:01 LOC:00 CHIP:00 more data in command outbox(12) than expected(6)");
  in_thread([] { DXT_VIEW_CURRENT_OPMODE(line); });
  printed("[DXT] SLOT:1 LOC:0 CHIP:0 CH:1 Current OPMODE:*");
}

}  // namespace
}  // namespace sp::dxt
