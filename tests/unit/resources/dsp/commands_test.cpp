#include "sp_app/resources/dsp/caller_id_signal.h"
#include "sp_app/resources/dsp/calls.h"
#include "sp_app/resources/dsp/commands/device_commands.h"
#include "sp_app/resources/dsp/commands/media_commands.h"
#include "sp_app/resources/dsp/commands/network_commands.h"
#include "sp_app/resources/dsp/commands/voice_commands.h"
#include "sp_app/resources/dsp/connection.h"
#include "sp_app/resources/dsp/recorder.h"
#include "sp_app/resources/dsp/tone_sets.h"
#include "tests/unit/resources/dsp/dsp_test.h"

namespace sp {
namespace {

using DspCommands = DspTest;
using Words = std::vector<uint16_t>;

constexpr DspChannel ch{13};
constexpr uint8_t abc[] = {'a', 'b', 'c'};
constexpr std::array<uint8_t, 250> zeros{};
constexpr PacketRule rule{{1, 2}, {0x30004, 0x50006, 0x70008}, {9, 10, 11, 12}};
constexpr ClassificationRule classification{{1, 2, 3, 4}, {0x50006, 7, 8, 9}, {10, 0, 0, 0, 0, 0, 0, 11}};

uint16_t word_result;
ClassificationRule rule_result;

struct Encoding {
  bool (*encoder)();
  const char* header;  // id, length, index, class, type, function code and the wait flag
  Words parameters;    // up to the last that is not 0
};

const Encoding encodings[] = {
    {acver, "FF FF 08 00 06 01 21 00 01", {}},
    {mm_get_device_type, "FF FF 08 00 06 01 31 00 01", {}},
    {[] { return mm_create_channel(ch, ChannelType::signalling); }, "FF FF 0C 00 06 00 10 00 01", {20, 13}},

    {[] { return mm_enable_foip(ch); }, "0D 00 0A 10 02 00 00 80 01", {2}},
    {[] { return mm_enable_signaling(ch); }, "0D 00 0A 10 02 00 00 80 01", {7}},
    {[] { return mDSP_DestroyConnection(ch); }, "0D 00 0A 11 02 00 00 80 01", {}},
    {[] { return mm_set_dgain(ch, 17, 39); }, "0D 00 0C 03 02 00 05 80 01", {60, 0x10000 - 140}},
    {[] { return mm_set_dgain(ch, 37, 19); }, "0D 00 0C 03 02 00 05 80 01", {0x10000 - 130, 50}},
    {[] { return mm_tone_indication_control(ch, true, false); }, "0D 00 0A 0A 02 00 5B 80 01", {0x73}},
    {[] { return mm_dual_echo_tuning(ch); },
     "0D 00 62 13 02 00 E4 80 01",
     {1,   0,  0,     1,     1,    4,      32767, 5,    0,    6,   13520,  7,   1,   10, 23190,
      11,  0,  12,    11626, 14,   0x9A54, 15,    1600, 17,   320, 16,     400, 18,  80, 19,
      184, 20, 16384, 21,    1463, 22,     1463,  26,   1843, 28,  0x8001, 30,  819, 13, 400}},

    {[] { return mm_cid_detect_control(ch, true, false); }, "0D 00 0A 07 02 00 B1 80 01", {2}},
    {[] { return mm_cid_detect_set_params(ch, CidVariant::standard); },
     "0D 00 2A 07 02 00 AE 80 01",
     {0x0201, 0, 0x0602, 2, 0, 0, 0x0403, 0x6800, 0x1800, 0x0204, 0x1800, 0x0605, 0x140D, 0x3C, 0x70,
      0x0206}},
    {[] { return mm_cnd_onhook_gen(ch, abc); }, "0D 00 0C 07 02 00 39 80 01", {0x6101, 0x6362}},
    {[] { return mm_cnd_offhook_gen(ch, abc); }, "0D 00 0C 07 02 00 3B 80 01", {0x6261, 0x63}},
    {[] { return mm_cnd_stop(ch); }, "0D 00 08 07 02 00 3C 80 01", {}},

    {[] {
       return mm_set_ether_header_channel(ch, {1, 0x80, 3, 4, 5, 6}, {7, 8, 9, 10, 0xFF, 12});
     },
     "0D 00 18 02 02 00 10 90 01",
     {1, 0x8001, 0x0403, 0x0605, 0x0807, 0x0A09, 0x0CFF, 0x0008}},
    {[] {
       return mm_set_ip_header(ch, {10, 0, 0, 1}, {192, 168, 0, 2}, true);
     },
     "0D 00 26 0C 02 00 00 90 01",
     {0x0101, 0x45, 0, 0, 0x40, 0x1180, 0, 0xA8C0, 0x0200, 10, 0x0100}},
    {[] { return mm_nif_select(2, 0x30004); }, "FF FF 0E 00 06 00 01 07 01", {2, 3, 4}},
    {[] { return mm_nif_default_dest(2, 0x30004); }, "FF FF 0E 00 06 00 02 07 01", {2, 3, 4}},
    {[] { return mm_pkt_default_dest(1, 2, 0x30004); }, "FF FF 10 00 06 00 03 07 01", {1, 2, 3, 4}},
    {[] {
       return mm_pkt_rule_config(5, std::array{rule, PacketRule{{13}}});
     },
     "FF FF 3A 00 06 00 06 07 01",
     {0x0502, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    {[] {
       return mm_nif_traffic_mgmt(true, {1, 2, 3});
     },
     "FF FF 1A 00 06 00 08 07 01",
     {1, 0x0201, 3}},
    {[] { return mm_nif_set_classification_mode(2); }, "FF FF 0A 00 06 00 0A 07 01", {2}},
    {[] { return mm_nif_set_classification_rule(3, classification); },
     "FF FF 26 00 06 00 0B 07 01",
     {0x0301, 0x0201, 0x0403, 5, 6, 0, 7, 0, 8, 0, 9, 10, 0, 0, 0x0B00}},
    {[] { return mm_nif_query_classification_mode(word_result); }, "FF FF 08 00 06 01 0A 07 01", {}},
    {[] { return mm_nif_query_classification_rule(3, rule_result); }, "FF FF 0A 00 06 01 0B 07 01", {0x0301}},
    {[] { return mm_mdio_bus_write(true, 2, 3, 4); }, "FF FF 10 00 06 00 30 93 01", {1, 2, 3, 4}},
    {[] { return mm_mdio_bus_read(false, 2, 3, word_result); }, "FF FF 0E 00 06 00 31 93 01", {0, 2, 3}},
    {mm_mdio_start_autodetect, "FF FF 08 00 06 00 32 93 01", {}},

    {[] { return mm_set_channel_vop_mode(ch, 5); }, "0D 00 0C 07 02 00 00 94 01", {0x0500, 0x0500}},
    {[] { return mm_set_channel_record_mode(ch, 5, 2); }, "0D 00 0C 07 02 00 00 94 01", {0x0401, 0x0502}},
    {[] { return mm_set_channel_stdplayback_mode(ch, 6, 3); },
     "0D 00 0E 07 02 00 00 94 01",
     {0x0602, 0x0430, 270}},
    {[] { return mm_flow_syncdat(ch, std::array<uint8_t, 100>{9}, 5); },
     "0D 00 78 07 02 00 02 94 01",
     {5, 0, 0, 0, 1, 200, 9}},
    {[] { return mm_flow_synceof(ch, abc, std::nullopt); },
     "0D 00 14 07 02 00 03 94 01",
     {0, 0, 1, 3, 0x6261, 0x63}},
    {[] { return mm_flow_synceof(ch, std::span(zeros).first(234), 0); },
     "0D 00 FE 07 02 00 03 94 01",
     {0, 0, 0, 0, 1, 234}},
    {[] { return mm_set_flowcon(ch, true); }, "0D 00 0C 07 02 00 04 94 01", {1}},
    {[] { return mm_flow_syncdat_resp(ch); }, "0D 00 0A 07 02 05 02 94 00", {}},
    {[] { return mm_flow_synceof_resp(ch); }, "0D 00 0A 07 02 05 03 94 00", {}},
};

Words parameters_of(const sim::Record& message) {
  Words words;
  for (size_t at = 14; at < message.size(); at += 2) words.push_back(os::get_le16(message, at));
  while (!words.empty() && words.back() == 0) words.pop_back();
  return words;
}

TEST_F(DspCommands, AreExactOnTheWire) {
  play("send 08/B 00 00 02");
  play("send 08/B 00 00 04");  // no such tuning set: the last one stays
  play("wait 100ms");
  for (const Encoding& encoding : encodings) {
    SCOPED_TRACE(encoding.header);
    sent.clear();
    EXPECT_TRUE(run(encoding.encoder));
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sim::hex(std::span(sent[0]).first(14)), sim::format(" %s 00 00 00 00 00", encoding.header));
    EXPECT_EQ(parameters_of(sent[0]), encoding.parameters);
  }
}

TEST_F(DspCommands, FailWhenTheServerReadsNothing) {
  fill_up_link();
  for (const Encoding& encoding : encodings) EXPECT_FALSE(run(encoding.encoder)) << encoding.header;
  EXPECT_EQ(call_info[ch].kind, CallKind::voice);
  EXPECT_EQ(media_mode[ch], MediaMode::voice);

  EXPECT_FALSE(run([] { return mDSP_CPtoneSetting(all_tone_sets); }));
  play("expect 200ms console *Fail to Set the mm_set_ts_mode (KeepGoing=0)");
  play("never 1s console *WRITE TO APIT*");

  EXPECT_FALSE(run([] { return mDSP_CreateConnection(ch, CodecLaw::a_law, 0); }));
  play("expect 1s console [API_LIB](13) CreateConnection(): mm_set_voice_options ERROR!");
  play("expect 1s console [API_LIB](13) mDSP_ControlFail(): mm_disable_rtp ERROR!");
}

TEST_F(DspCommands, ThatDoNotFitAreRefusedAndLeaveTheLockFree) {
  play("poke 0x11700140 3C");  // an unknown main-processor board
  bool (*const refused[])() = {
      [] { return mm_cnd_onhook_gen(ch, std::span(zeros).first(246)); },
      [] { return mm_flow_synceof(ch, std::span(zeros).first(235), 0); },
      [] { return mm_set_channel_stdplayback_mode(ch, 18, 0); },
      [] { return mm_cnd_set_params(ch, CidVariant{2}); },
      [] { return mm_cid_detect_set_params(ch, CidVariant{2}); },
      [] { return mDSP_StartCallerId(ch, {}, Hook::on, CidVariant::standard); },
      [] { return mm_pkt_rule_config(0, std::array<PacketRule, 11>{}); },
      [] { return mm_cp_set_country_code_params(0); },
  };
  for (const auto encoder : refused) EXPECT_FALSE(run(encoder));
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(run([] { return mm_enable_foip(ch) && mm_get_device_type(); }));
}

TEST_F(DspCommands, TheLengthOfAToneSetGoesByTheMainProcessorBoard) {
  for (const auto& [identity, length] : {std::pair{"00", 112}, {"04", 100}, {"10", 100}, {"20", 112}}) {
    play(sim::format("poke 0x11700140 %s", identity));
    EXPECT_TRUE(run([] { return mDSP_CPtoneSetting(3); }));
    EXPECT_EQ(sent.back()[2], length);
  }
}

TEST_F(DspCommands, ARecoveredChannelIsRefusedUntilTheCreateReplyIsIn) {
  EXPECT_FALSE(run([] { return mDSP_ControlFail(ch); }));
  play("expect 1ms dsp 13 command 8000 index 17 data 00 00");
  play("expect 1ms dsp device command 0011 index 18 data 0D 00");
  play("expect 1ms dsp device command 0010 index 0 data 02 00 0D 00");
  play(
      "expect 1ms console [DSP_MAIN] SendData(): Channel nummber is error(ch_no=0xee, Function Code=0x8001)");

  play("wait 20ms");
  EXPECT_TRUE(run([] { return mDSP_SetParameters(ch); }));
  play("expect 1ms dsp 13 command 8001 index 6 data 31 3C *");
  play("expect 1ms dsp 13 command 805B index 10 data 41 00");
}

TEST_F(DspCommands, CallerIdIsDoneWhenTheDspSaysSoOrItIsStopped) {
  EXPECT_TRUE(
      run([] { return msp_CID_SEND(ch, abc) && !call_info[ch].cnd_done && waiting_for_cnd_done(ch); }));
  EXPECT_TRUE(run([] { return msp_CID_SEND(ch, abc) && msp_CID_STOP(ch) && call_info[ch].cnd_done; }));
  play("expect 1ms dsp 13 command 803C *");
  play("expect 1ms dsp 13 command 8000 index 17 *");
}

TEST_F(DspCommands, ASoundIsPlayedInBlocksOf200Bytes) {
  EXPECT_TRUE(run([] { return mDSP_StartPlaying(ch, 8, 1, zeros) && mDSP_StopPlaying(ch); }));
  play("expect 1ms dsp 13 command 9404 index 7 data 01 00 00 00");
  play("expect 1ms dsp 13 command 9400 index 7 data 02 08 10 04 C8 00");
  play("expect 1ms dsp 13 command 9403 index 7 data 00 00 00 00 00 00 00 00 01 00 C8 00 *");
  play("expect 1ms dsp 13 command 9403 index 7 data 00 00 00 00 00 00 00 00 01 00 32 00 *");
  play("expect 999ms..1010ms dsp 13 command 9400 index 7 data 00 04 00 04");
}

TEST_F(DspCommands, ARecordingWrapsWithinItsBuffer) {
  static constexpr DspChannel voice_mail{9};
  EXPECT_TRUE(run([] { return mDSP_StartRecording(voice_mail, 5, 2); }));

  // Each block claims more than the 234 bytes that a message holds, and the 22nd would pass the buffer's end.
  dsp_msg block;
  for (uint8_t number = 1; number <= 23; ++number) {
    block.bytes.fill(number);
    mDSP_FlowSyncDataProc(voice_mail, block);
  }
  EXPECT_EQ(rec_buffer[1][233], 23);
  EXPECT_EQ(rec_buffer[1][234], 2);
  EXPECT_EQ(rec_buffer[1][21 * 234 - 1], 21);
  EXPECT_EQ(rec_buffer[1][21 * 234], 0);

  EXPECT_TRUE(run([] { return mDSP_StopRecording(voice_mail); }));
  play("expect 1ms dsp 9 command 9404 index 7 data 01 00 00 00");
}

}  // namespace
}  // namespace sp
