/*
 * Posts messages through the SP FIFOs and reads the records on the other side. The tests cover the
 * header checks, the handling of too much length, the envelope for the SIP and H.323 tasks, and
 * the order in which a receiver polls its peers. Each test makes the FIFOs before it posts.
 */
#include "os/task_fifo.h"

#include <gtest/gtest.h>

#include "sim/kernel/files.h"

namespace os {
namespace {

using Message = std::array<uint8_t, 32>;

Message message(const task_msg_hdr& head) {
  Message bytes{};
  head.write(bytes);
  return bytes;
}

sim::Record next_record(const std::string& fifo) {
  sim::Record record(1000);
  record.resize(sim::Fifo::find("/qp5300/sys/fifo/" + fifo)->read(record));
  return record;
}

TEST(TaskFifo, PostChecksTheHeader) {
  os_make_fifo_sp();
  const struct {
    task_msg_hdr head;
    PostResult result;
  } cases[] = {
      {{0, 9, Task::call, Task::external}, PostResult::sent},
      {{0, 8, Task::call, Task::sp_main}, PostResult::too_short},
      {{0, 12, Task::call, Task{144}}, PostResult::bad_source},
      {{0, 12, Task::bri_main, Task::sp_main}, PostResult::bad_destination},
      {{191, 12, Task::sip, Task::sp_main, 0x10}, PostResult::no_message},
  };
  // The first two rows fix the shortest length: 9 is sent and 8 is refused.
  for (const auto& each : cases) {
    Message bytes = message(each.head);
    EXPECT_EQ(os_post_sp(bytes), each.result);
  }
  // This starts from the row that was sent, so the cleared first byte alone accounts for the
  // refusal.
  Message unmarked = message(cases[0].head);
  unmarked[0] = 0;
  EXPECT_EQ(os_post_sp(unmarked), PostResult::bad_start_mark);
}

TEST(TaskFifo, AnOverlongMessageIsCutButALogRecordIsRefused) {
  os_make_fifo_sp();
  Message bytes = message({0, 600, Task::call, Task::sp_main});
  EXPECT_EQ(log_post_sp(bytes), PostResult::too_long);
  // A refused record must leave nothing behind, or the read further down would return it in place
  // of the cut message.
  EXPECT_TRUE(next_record("sp/call_tx").empty());

  bytes = message({0, 600, Task::call, Task::sp_main});
  EXPECT_EQ(os_post_sp(bytes), PostResult::sent);
  const sim::Record record = next_record("sp/call_tx");
  ASSERT_EQ(record.size(), 336U);
  // The length field is rewritten from 600 to 336 as well, so the header agrees with the record
  // that carries it.
  EXPECT_EQ(get_le16(record, 4), 336);
}

TEST(TaskFifo, TheEnvelopeCarriesThePortIndex) {
  os_make_fifo_sp();
  const struct {
    Task task;
    uint8_t id;
    uint16_t port;
    uint16_t index;
  } cases[] = {{Task::sip, 0x10, 192, 64},
               {Task::sip, 0x14, 247, 55},
               {Task::sip, 0x01, 224, 0},
               {Task::h323, 0x01, 287, 23},
               {Task::h323, 'Z', 5, 5}};
  // The index counts from a base that differs between rows: SIP port 192 with id 0x10 gives 64, so
  // the base is 128, while port 247 with id 0x14 gives 55, so the base is 192.
  for (const auto& each : cases) {
    Message bytes = message({each.port, 12, each.task, Task::wireless, each.id});
    // With length 12 the message ends at byte 11. This is the first byte behind it, marked so that
    // it would show up in the envelope if it were copied.
    bytes[12] = 0xAA;
    ASSERT_EQ(os_post_sp(bytes), PostResult::sent);
    const sim::Record record = next_record(each.task == Task::sip ? "sp/sip_tx" : "sp/h323_tx");
    ASSERT_EQ(record.size(), 500U);
    EXPECT_EQ(get_le32(record, 0), 18U);
    EXPECT_EQ(get_le16(record, 10), each.index);
    EXPECT_EQ(record[16 + 8], each.id);
    EXPECT_EQ(record[16 + 12], 0) << "bytes behind the length stay at home";
  }
}

TEST(TaskFifo, PeersArePolledInTurnAndShortRecordsDropped) {
  os_make_fifo_sp();
  const auto put = [](const char* task, uint8_t mark, size_t size) {
    sim::Fifo::find(std::string("/qp5300/sys/fifo/sp/") + task)->write(sim::Record(size, mark));
  };
  put("config_rx", 1, 336);
  put("config_rx", 2, 336);
  put("call_rx", 9, 100);
  put("aft_rx", 3, 336);

  std::vector<uint8_t> order;
  // One byte is enough to tell the records apart. The loop ends when no peer has a record left.
  for (std::array<uint8_t, 1> head{}; os_pend_sp(Task::sp_main, head);) order.push_back(head[0]);
  // After its first record config has to wait while the others are polled. The 100 bytes from call
  // are dropped, aft delivers 3, and only then does config deliver its second.
  EXPECT_EQ(order, (std::vector<uint8_t>{1, 3, 2}));
}

}  // namespace
}  // namespace os
