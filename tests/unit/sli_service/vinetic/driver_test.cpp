// What no command of the MP reaches, on a running card with only its first and last SLIC.
#include <gmock/gmock.h>

#include "sim/cabinet.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/trace.h"
#include "sim/script/player.h"
#include "sp_app/sli_service/linechip/bbd.h"
#include "sp_app/sli_service/vinetic/caller_id_sender.h"
#include "sp_app/sli_service/vinetic/download.h"
#include "sp_app/sli_service/vinetic/line.h"
#include "sp_app/sli_service/vinetic/mailbox.h"
#include "sp_app/sli_service/vinetic/slot_record.h"
#include "sp_app/sli_service/vinetic/trace.h"

namespace sp::vxt {
namespace {

using sim::script::play;
using testing::HasSubstr;
using Bytes = std::vector<uint8_t>;

// Calls the driver's functions directly on a simulated card in slot 1 and checks both their
// results and what they send to the chip. The fixture loads the card, then runs each call in a
// thread of its own while simulated time advances, and gathers the trace in `seen`. State in the
// driver lasts from call to call within a test, so the order of the calls matters.
constexpr Slot slot{1};
constexpr HwPort port = port_at(slot, 0);

class Vinetic : public testing::Test {
 protected:
  Vinetic() {
    sim::build_cabinet();
    for (const char* line :
         {"slot 1 vxt16", "vxt slot 1 slics 81", "load", "service country 1", "trace vxt on"}) {
      play(line);
    }
    // Registered after the set-up lines have played, so that `seen` holds nothing of the loading.
    sim::on_trace([this](const sim::TraceLine& line) { seen += line.text + "\n"; });
  }

  void TearDown() override { sim::script::finish(); }

  // Runs the call in a thread; `seen` is then the trace of just that call.
  Result outcome(std::function<Result()> call) {
    call_ = std::move(call);
    seen.clear();
    rtl_thread_create({"test", rtl_highest_priority}, run_call, this);
    // The call must return within this simulated second, since `result_` is written only then. The
    // wait also lets calls capture the test's locals by reference.
    sim::run_until(sim::now() + seconds(1));
    return result_;
  }

  Result set_mode(uint8_t mode) {
    return outcome([=] { return VXT_LL_ALM_Line_Mode_Set(port, LineMode{mode}); });
  }

  // A master block, then `blocks` as they are.
  Result download(const Bytes& blocks) {
    Bytes set{0, 0x0A, 0, 1, 0, 0, 0, 12, '!', 'b', 'b', 'd', 'V', 'x', 't', '!', 0, 0, 0, 0};
    for (const uint8_t byte : blocks) set.push_back(byte);
    const bbd_desc described = set;
    // The driver reads its set through this global. It must be put back before the return, as
    // `described` and `set` are locals.
    const auto* const supplied = std::exchange(VXT_BBD_DATA, &described);
    const Result result = outcome([] { return VXT_BBD_Download(slot); });
    VXT_BBD_DATA = supplied;
    return result;
  }

  std::string seen;

 private:
  static void run_call(void* argument) {
    auto& test = *static_cast<Vinetic*>(argument);
    test.result_ = test.call_();
    rtl_printf("\n");
    sim::pause();
  }

  std::function<Result()> call_;
  Result result_ = Result::ok;
};

Bytes block(uint16_t tag, Bytes data) {
  // Taken before the header goes in, so that it counts the data alone; one byte holds it, so the
  // data must stay below 256 bytes.
  const uint8_t length = data.size();
  data.insert(data.begin(), {os::high_byte(tag), os::low_byte(tag), 0, 1, 0, 0, 0, length});
  return data;
}

TEST_F(Vinetic, GainsAreConvertedOrRefused) {
  const struct {
    Gain gain;
    Result result;
    const char* sent;
  } cases[] = {
      {{0, 0, 1}, Result::ok, "vxt 64 write 1.0.14 4F 00 78 00\n"},
      {{0, 0, 0}, Result::ok, "vxt 64 write 1.0.14 4F 00 78 00\n"},
      {{-97, 2, 10}, Result::ok, "vxt 64 write 1.0.14 4D 34 27 48\n"},
      {{0, 0, 5}, Result::bad_divisor, ""},
      {{9, 0, 10}, Result::gain_out_of_range, ""},
      {{0, -49, 10}, Result::gain_out_of_range, ""},
      {{0, -50, 10}, Result::gain_out_of_range, ""},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(outcome([&] { return VXT_ALM_TxRxGain_Set(port, row.gain); }), row.result);
    EXPECT_EQ(seen, row.sent);
  }
  // The refused rows that followed have left the last accepted gain in the record, as it was given
  // and not divided by 10.
  EXPECT_EQ(channel(port).line.gain.TxGain, -97);
}

TEST_F(Vinetic, EachLineModeNeedsTheRightOneBeforeIt) {
  // Each row starts from the mode that the last accepted row left, so the rows cannot be
  // reordered: 21 is refused after 10 but taken after 4, and 4 sends 6.1.5 after 13 but 1.0.7
  // after 21. A null marks a refusal, which must send nothing.
  const std::pair<uint8_t, const char*> steps[] = {
      {7, "1.0.7 80 03"},  {11, "1.0.7 80 03"}, {10, "1.0.7 80 01"}, {21, nullptr}, {22, nullptr},
      {13, "1.0.7 00 03"}, {4, "6.1.5 00"},     {0, nullptr},        {10, nullptr}, {21, "6.1.5 80"},
      {2, nullptr},        {4, "1.0.7 00 00"},  {17, "1.0.7 00 02"},
  };
  for (const auto& [mode, sent] : steps) {
    EXPECT_EQ(set_mode(mode), sent ? Result::ok : Result::mode_not_allowed) << int{mode};
    EXPECT_TRUE(sent ? seen.find(sent) != std::string::npos : seen.empty()) << seen;
  }

  EXPECT_EQ(outcome([] { return VXT_LL_ALM_Line_Type_Set(port, 4); }), Result::bad_line_type);
  EXPECT_EQ(outcome([] { return VXT_LL_ALM_Line_Type_Set(port, 3); }), Result::ok);
  EXPECT_THAT(seen, testing::ContainsRegex("1.0.7 00 00.*1.0.7 00 04"));
}

TEST_F(Vinetic, DamagedCoefficientSetsAreRefused) {
  Bytes too_long{0x01, 0x00, 0x06, 120};
  too_long.resize(124);
  // The first length, FFFFFFF8, wraps to 0 in 32 bits once the 8 header bytes are added. The fifth
  // block holds a command that promises 8 bytes and has one; the last is complete, with 4 + 120 =
  // 124 bytes.
  for (const Bytes& damaged :
       {Bytes{0x10, 0x03, 0, 1, 0xFF, 0xFF, 0xFF, 0xF8}, Bytes{0x10}, block(0x1001, {0, 1, 2, 3}),
        block(0x1003, Bytes(19)), block(0x1200, {1, 0, 6, 8, 0}), block(0x1200, too_long)}) {
    EXPECT_EQ(download(damaged), Result::bad_parameter);
    EXPECT_THAT(seen, testing::Not(HasSubstr("write")));
  }
}

TEST_F(Vinetic, StoredCommandsAreSentOnlyToTheCoefficientModule) {
  // Two commands, each with a four-byte header that ends in its data length. C3 splits into module
  // 6 (the top three bits) and command 3, hence 6.6.3 on channel 1; the second is 1.0.7 and must
  // not be sent.
  EXPECT_EQ(download(block(0x1010, {0x86, 1, 0xC3, 4, 1, 2, 3, 4, 1, 0, 7, 4, 0, 0, 0, 0})), Result::ok);
  EXPECT_THAT(seen, HasSubstr("vxt 65 write 6.6.3 01 02 03 04\n"));
  EXPECT_THAT(seen, testing::Not(HasSubstr("1.0.7")));

  EXPECT_EQ(download(block(0x1200, {0x81, 0, 5, 4, 1, 2, 3, 4})), Result::ok);
  EXPECT_THAT(seen,
              HasSubstr("whitelisted block:\nconsole VXT BBD % 010F0504\nconsole VXT BBD % 01020304\n"));
}

TEST_F(Vinetic, ALongCommandIsPaddedAndSplit) {
  Payload<32> payload;
  payload.words.fill(0x01020304);
  const auto write = [&](uint8_t length) {
    return outcome([&] { return VXT_CRL_CmdProcess(ChipLock(slot), {{6, 6, 1}, 0, length}, payload.words); });
  };
  vxt_spi_trace_enable = true;
  // 121 bytes are padded to whole words: 124, the 7C in the trace, or 31 words. With the four-byte
  // command header that makes 128, which still passes; 125 bytes pad to 128 and make 132, refused
  // before any transfer is traced.
  EXPECT_EQ(write(121), Result::ok);
  EXPECT_THAT(seen, HasSubstr("S:01 R CH:-- CMD:-- MOD:-- ECMD:-- BE180040\n"));
  EXPECT_THAT(seen, HasSubstr("S:01 W CH:00 CMD:06 MOD:06 ECMD:01 7E140600C17C01020304"));
  EXPECT_THAT(seen, testing::ContainsRegex("6.6.1( 01 02 03 04){31}\n"));
  EXPECT_EQ(write(125), Result::write_failed);
  EXPECT_EQ(seen, "console [VXT] ERROR. VXT_CRL_CmdWrite nCount is 132\n");
}

TEST_F(Vinetic, OneFailedTransferFailsEveryLaterCommand) {
  uint16_t value = 0;
  const auto read = [&] { return VXT_CRL_RegRead(slot, Register::HOST_CFG, value); };
  play("vxt slot 1 fault stuck");
  EXPECT_EQ(outcome(read), Result::no_answer);
  play("vxt slot 1 fault none");
  // The chip answers again, yet the writes below still fail: the driver remembers the failed
  // transfer.
  EXPECT_EQ(outcome(read), Result::ok);
  EXPECT_EQ(outcome([] { return VXT_CRL_RegWrite(slot, Register::IEN2, 3); }), Result::link_failed);
  EXPECT_EQ(set_mode(2), Result::write_failed);
}

TEST_F(Vinetic, TheCallerIdTestSendsItsMessageOnce) {
  vxt_cid_tx_enable = true;
  play("expect 2s line 78 caller id 80 26 01 08 * 07 0E 41 * 4E ??");
  EXPECT_FALSE(vxt_cid_tx_enable);
}

}  // namespace
}  // namespace sp::vxt
