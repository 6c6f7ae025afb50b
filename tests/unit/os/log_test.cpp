/*
 * Sends log lines and level words through the SP FIFOs and reads the records back to check text,
 * routes and severity. The fixture makes the FIFOs first, because next_record() looks one up by
 * its path.
 */
#include "os/log.h"

#include <gtest/gtest.h>

#include "os/task_fifo.h"
#include "sim/kernel/files.h"

namespace os {
namespace {

class Log : public testing::Test {
 protected:
  Log() { os_make_fifo_sp(); }

  static sim::Record next_record() {
    sim::Record record(336);
    record.resize(sim::Fifo::find("/qp5300/sys/fifo/sp/psmp_msg_tx")->read(record));
    return record;
  }

  static std::string text_of(const sim::Record& record) {
    return reinterpret_cast<const char*>(&record.at(22));
  }
};

TEST_F(Log, ALineTravelsWithItsRoutesAndSeverity) {
  ASSERT_TRUE(mSYS_LogGen(LogLevel::info, "f", 1, Task::sp_10ms, "\r\na%cc", 'b'));
  const sim::Record record = next_record();
  // The leading line break is dropped and one is added at the end.
  EXPECT_EQ(text_of(record), "abc\n");
  EXPECT_EQ(get_le16(record, 4), 322);
  EXPECT_EQ(record[7], 28);
  EXPECT_EQ(get_le16(record, 10), 5);
  EXPECT_EQ(get_le16(record, 14), 3);

  mSYS_LogGen(LogLevel::major, "f", 1, Task::sp_main, "%400s", "");
  // The 400 blanks are cut to 299 characters, and the cut line has no line break at its end.
  EXPECT_EQ(text_of(next_record()), std::string(299, ' '));
}

TEST_F(Log, OpeningTakesTheLevelWordOfTheLogTaskOnly) {
  for (const Task source : {Task::call, Task::log}) {
    sim::Record record(336);
    task_msg_hdr{.source = source}.write(record);
    // The record from the call task comes first and carries 0. The line read below shows 01280200,
    // so that record was passed over and did not count as the level word.
    put_le32(record, 16, source == Task::log ? 0x01280200 : 0);
    sim::Fifo::find("/qp5300/sys/fifo/sp/psmp_msg_rx")->write(record);
  }
  ASSERT_TRUE(mSYS_LogOpen_SP());

  const sim::Record record = next_record();
  EXPECT_EQ(
      text_of(record),
      "0             tSPMAIN    (mSYS_LogOpen_SP               , 0030) CRIT  sp_g_Log_Level is [01280200]\n");
  EXPECT_EQ(get_le16(record, 10), 2 + 8);
  EXPECT_EQ(get_le16(record, 14), 1);
}

TEST_F(Log, AChangedLevelWordIsReported) {
  Os_Log_ChgLogLevel(0x5, LogWordField::levels);
  ASSERT_TRUE(Os_Log_SndLogLevel(Task::sp_main));
  const sim::Record record = next_record();
  EXPECT_EQ(record[8], 0x43);
  // Only the 5 comes from the call above; the upper half, 0x0014, was not part of its argument.
  EXPECT_EQ(get_le32(record, 16), 0x00140005U);
  EXPECT_EQ(record[321], 0xFF);
}

}  // namespace
}  // namespace os
