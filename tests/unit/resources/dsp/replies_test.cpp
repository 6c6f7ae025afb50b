#include <random>

#include "sp_app/resources/dsp/calls.h"
#include "sp_app/resources/dsp/commands/device_commands.h"
#include "sp_app/resources/dsp/commands/network_commands.h"
#include "sp_app/resources/dsp/commands/voice_commands.h"
#include "sp_app/resources/dsp/link/acom_client.h"
#include "sp_app/resources/dsp/replies/dispatcher.h"
#include "tests/unit/resources/dsp/dsp_test.h"

namespace sp {
namespace {

class DspReplies : public DspTest {
 protected:
  static void receive(const std::string& message) {
    play("dsp " + message);
    sim::run_until(sim::now() + milliseconds(12));
  }
  static void expect_line(const std::string& text) { play("expect 20ms console *" + text); }
};

TEST_F(DspReplies, AreTracedAndFailuresNoted) {
  const struct {
    const char* message;
    const char* line;
    bool keeps_going;
  } cases[] = {
      {"0xFFFF message 03/D4 0000 07 00", "DspSelfTest = 0x7 ###############", true},
      {"0xFFFF message 03/00 0000 01 00 02 00", "SUPVSR_READY Error!(Param1 = 0x0001, Param2 = 0x0002)",
       false},
      {"0xFFFF message 06/02 0010 05 00 0D 00", "Channel creation is fail(ChID = 0x5, ChNo = 0xd)", false},
      {"0xFFFF message 06/02 0011 00 00 63 00", "pch = NULL when destroy channel!(chID=99)", true},
      {"0xFFFF message 06/02 0708 05 00", "ReadData(): NIF_TRAFFIC_MGMT is fail(status = 0x5)", false},
      {"0xFFFF message 06/02 9332 05 00", "ReadData(): MDIO_START_AUTODETECT ERROR!(result = 0x5)", false},
      {"0xFFFF message 06/02 041C 05 00", "ReadData: CP_SET_COUNTRY_CODE_PARAMS ERROR!(result = 0x5)", false},
      {"0xFFFF message C1/79 0E01 05 00", "ReadData: Set TDM TX on SUPVSR_CHNL ERROR!(result = 0x5)", false},
      {"0xFFFF message C1/79 0004 05 00", "Unknown cls(=193), type(=121), fc(=0x4)!!!", true},
      {"0xFFFF message 06/02 9331 00 00", "Buffer not assigned for receiving MDIO_BUS_READ!", false},
      {"0xFFFF message 06/04 0031 33 00", "Current Device type is : M82810 (0x0033)", true},
      {"0xFFFF message C1/75 0000 01 00 02 FF 03 00 04 00 00 00 00 00 00 00 00 00 EF BE AD DE",
       "Alert Ind!(Type=0x0001, CPU=0x02, Ch=0x0003, UID=0x0004, Reg=0xdeadbeef )", true},
      {"0xFFFF message 05/00 0000 01 00 00 00 02 00 00 00 03 00 00 00", "3 Received Frames", true},
      {"13 message 02/02 8001 05 00", "(13) ReadData(): Function code [0x8001] is fail(result=0x5)", false},
      {"13 message 02/02 803C 05 00", "(13) ReadData(): CND_STOP sent!(Result Code: 0x0005)", true},
      {"13 message 02/03 8211", "(13) ReadData(): Receive a CIPHER_SRTP_KEY_HARD_LIMIT indication!", true},
      {"20 message 02/03 8017 05 00 EF BE AD DE",
       "(20) ReadData(): An Event is detected (Time = 0xdeadbeef, Event = 0x05)", true},
      {"13 message C2/79 0001 05 00",
       "(13)ReadData: Open Diagnostices ERROR!(Function Code [0x0001] result = 0x5)", false},
      {"13 message C1/00 0001", "(00)ReadData: Ref Diagnostices !Unknown Function Code [0x0001] result = 0x0",
       true},
      {"99 message 02/03 803D", "pch = NULL when receive indications!(chID=99, FCode=803d)", true},
      {"99 message 07/00 0001", "ERROR Unknown CmdCls(=7) (ch_no=0xee, vp_chid=0x63)", true},
  };
  for (const auto& each : cases) {
    KeepGoing = true;
    receive(each.message);
    expect_line(each.line);
    EXPECT_EQ(KeepGoing, each.keeps_going) << each.message;
  }
}

TEST_F(DspReplies, ACreateReplyGivesTheChannelItsId) {
  play("allow complaints");
  receive("0xFFFF message 06/02 0010 00 00 28 00 0D 00");
  expect_line("Channel mismatch !!(ch_no = 0xd, vpchid = 0x28)");
  EXPECT_TRUE(run([] { return mm_enable_foip(DspChannel{13}); }));
  EXPECT_EQ(sent.back()[0], 0x28);

  receive("40 message 02/03 803D");
  EXPECT_TRUE(call_info[DspChannel{13}].cnd_done);
}

TEST_F(DspReplies, ResponsesReleaseTheirOwnAcknowledgement) {
  AckLock(13);
  AckLock(14);
  receive("13 message 02/02 8001");
  EXPECT_TRUE(CheckAck(13));
  EXPECT_EQ(CheckZero(14), 1);
}

TEST_F(DspReplies, QueriesAreAnsweredIntoTheirBuffers) {
  uint16_t word = 0;
  ClassificationRule rule{};
  pmdio_rd = &word;
  pclsf_rule = &rule;
  receive("0xFFFF message 06/02 9331 00 00 01 00 02 00 34 12");
  receive("0xFFFF message 06/04 070B 01 02 03 04 05 00 06 00 \"twelve bytes\" 07");
  EXPECT_EQ(word, 0x1234);
  EXPECT_EQ(rule.head[3], 4);
  EXPECT_EQ(rule.values[0], 0x50006U);
  EXPECT_EQ(rule.tail[0], 7);

  receive("0xFFFF message 06/04 0021 \"" + std::string(192, 'v') + '"');
  EXPECT_THAT(ARM_CODE_VERSION, testing::Each('v'));
}

TEST_F(DspReplies, TheCodecTableStaysWithinItsMessage) {
  for (const auto& [length, last_column] : {std::pair{"00", "iLBC "}, {"45", "CDC13"}, {"FF", "CDC58"}}) {
    receive(sim::format("frame 7E 8F 00 03 04 01 00 00 FF FF %s 00 C1 73 02 00", length));
    expect_line(sim::format("[DIAG] | G723 |* %s|", last_column));
  }
}

TEST_F(DspReplies, OfAnyContentDoNoHarm) {
  const uint16_t kinds[] = {0x0202, 0x0302, 0x0206, 0x0406, 0x73C1, 0x75C1, 0x79C2, 0x0005, 0x0003};
  const uint16_t codes[] = {0, 2, 0x10, 0x11, 0x21, 0x70B, 0x800D, 0x8017, 0x803D, 0x80AD, 0x9402};
  run([&] {
    std::minstd_rand random(1);
    for (int round = 0; round < 3000; ++round) {
      dsp_msg message;
      for (uint8_t& byte : message.bytes) byte = random() % 2 ? random() : 0;
      os::put_le16(message.bytes, 0, random() % 3 ? random() % 30 : supervisor_id);
      os::put_le16(message.bytes, 4, kinds[random() % std::size(kinds)]);
      os::put_le16(message.bytes, 6, codes[random() % std::size(codes)]);
      ReadData(message);
    }
    return true;
  });
  play("send 3C/2 00 00");
  play("expect 100ms mp 0 4A/00 *");
}

TEST_F(DspReplies, OnlyAKnownClientWithCallbacksStarts) {
  EXPECT_FALSE(run([] { return start_acom_client(AcomApp::server, {ReadData, clie_resp_proc}); }));
  expect_line("Do not Start Server as a Client!");
  EXPECT_FALSE(run([] { return start_acom_client(AcomApp{5}, {ReadData, clie_resp_proc}); }));
  expect_line("INVALID Application ID (5)!");
  EXPECT_FALSE(run([] { return start_acom_client(AcomApp::sp, {}); }));
  expect_line("NULL CALLBACK function!");
}

}  // namespace
}  // namespace sp
