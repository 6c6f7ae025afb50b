// A download runs 36/5, 36/0, 36/2, 36/1, the blocks in 36/4, and 36/3. What comes out of turn is ignored.
#include "sp_app/maintenance/download.h"

#include <cstring>

#include "platform/rtos.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/report.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/core/settings.h"
#include "sp_app/maintenance/maintenance.h"
#include "sp_app/relay/relay.h"
#include "sp_app/relay/relay_queue.h"

namespace sp {
namespace {

using os::raw;

// Room for an image of this program, while it keeps the whole module within 2 MiB.
constexpr size_t largest_file = 576 * 1024;
constexpr uint8_t card_reset_ticks = 6;
constexpr uint16_t stalled_secs = 3;

enum class LoadMode : uint8_t { none, program, link_test };

std::array<uint8_t, largest_file> load_memory;

FileRecord FILE_DB_NO = FileRecord::program;
FileType FILE_TYPE = FileType::none;
LoadMode FILE_LOAD_MODE = LoadMode::none;
bool TRACE_SCP_DN = false;

scp_file_rec& current_file() { return scp_info_db[raw(FILE_DB_NO)]; }
scp_file_rec& link_test() { return scp_info_db[raw(FileRecord::program)]; }

void trace(const char* text) {
  if (TRACE_SCP_DN) rtl_printf("%s", text);
}

spmp_msg to_loader(uint16_t length, ReportId id, uint8_t sub = 0) {
  return {Task::data_modules, LPNO2SNO[CUR_LPNO], length, id, sub};
}

void BOOT_up_msg(FileType type) {
  ipctx_regist(to_loader(12, ReportId::download_started).data({raw(type)}));
  current_file().last_report = LastReport::started;
}

void file_req_msg(FileType type) {
  ipctx_regist(to_loader(12, ReportId::file_request).data({raw(type)}));
  current_file().last_report = LastReport::file_request;
}

void SCP_version_up_msg(FileType type) {
  scp_file_rec& file = current_file();
  spmp_msg report = to_loader(32, ReportId::file_version, raw(type)).put(10, file.version_info);
  os::put_le16(report.bytes(), 30, file.version_sum);
  ipctx_regist(report);
  file.last_report = LastReport::version;
}

spmp_msg block_report(ReportId id, BlockAnswer answer) {
  spmp_msg report = to_loader(16, id, raw(answer.status));
  os::put_be32(report.bytes(), spmp_msg::data_at, answer.position);
  return report;
}

void code_ack_msg(BlockAnswer answer, FileType type) {
  ipctx_regist(block_report(ReportId::file_blocks, answer).put(14, {raw(type)}));
}

void hdlctest_ack_msg(BlockAnswer answer) { ipctx_regist(block_report(ReportId::test_blocks, answer)); }

std::optional<FileRecord> record_of(FileType type) {
  switch (type) {
    case FileType::program: return FileRecord::program;
    case FileType::boot: return FileRecord::boot;
    case FileType::span_program:
    case FileType::span_program_b: return FileRecord::span_program;
    case FileType::span_boot:
    case FileType::span_boot_b: return FileRecord::span_boot;
    case FileType::gateway_program: return FileRecord::gateway_program;
    default: return std::nullopt;
  }
}

bool is_own(FileType type) { return is_one_of(type, FileType::program, FileType::boot); }

bool is_for_span_card(FileType type, Slot slot) {
  return record_of(type) == FileRecord::span_program &&
         is_one_of(cardtb[slot], CardType::rovad, CardType::rovad2);
}

bool is_for_gateway(FileType type, Slot slot) {
  using enum CardType;
  return type == FileType::gateway_program && is_one_of(cardtb[slot], mgi_legacy, mgi, mgi16, qrx);
}

// True when the file is one for the card in that slot.
bool pass_to_card(const mid_msg_rec& msg, FileType type, Slot slot) {
  if (is_for_span_card(type, slot)) {
    mid_23_subid_0(msg);
  } else if (is_for_gateway(type, slot)) {
    mid_44_subid_0(msg);
  } else {
    return false;
  }
  return true;
}

void init_file_load() {
  FILE_DB_NO = FileRecord::program;
  FILE_TYPE = FileType::none;
}

void scp_version() {
  if (FILE_TYPE == FileType::program) os::put_bytes(current_file().version_info, 0, LP_VERSION);
}

void take_version_data(scp_file_rec& file, const mid_msg_rec& msg) {
  constexpr size_t length = sizeof(scp_file_rec::Text) - 1;
  std::memcpy(file.version_text.data(), msg.data_from(0).data(), length);
  std::memcpy(file.date_text.data(), msg.data_from(length).data(), length);
  file.progress = Progress::version_taken;
  if (!TRACE_SCP_DN) return;
  rtl_printf("\n\rReceived version message : %s", file.version_text.data());
  rtl_printf("\n\rReceived date message : %s", file.date_text.data());
}

bool fits(const scp_file_rec& file, const Block& block) {
  const size_t end = file.total + block.data().size();
  return end <= file.file_size && end <= file.load_area.size();
}

void store_block(scp_file_rec& file, const Block& block, FileType type) {
  os::put_bytes(file.load_area, file.total, block.data());
  if (const auto answer = file.take(block)) {
    code_ack_msg(*answer, type);
    file.progress = Progress::stretch_acknowledged;
  }
  if (file.total != file.file_size) return;

  code_ack_msg({BlockStatus::end_of_file, file.total}, type);
  file.file_state = FileState::received;
  file.proto_state = ProtocolState::received;
  file.progress = Progress::end_acknowledged;
  trace("\n\rEnd block received !");
  trace("\n\rSend end of block message ");
}

void refuse_block(scp_file_rec& file, FileType type) {
  code_ack_msg(file.refuse(), type);
  file.progress = Progress::block_refused;
  trace("\n\rError block received !");
  trace("\n\rSending Reject message !");
}

uint16_t cal_checksum(const scp_file_rec& file) { return byte_sum(os::slice(file.load_area, 0, file.total)); }

FileState judge_file(const scp_file_rec& file, FileType type) {
  const bool is_program = type == FileType::program;
  trace("\n\rProcessing received file checksum.");
  const bool good = file.total == file.file_size && cal_checksum(file) == file.file_sum;
  rtl_printf("%s", good ? "\nChecksum good !" : "\nChecksum fail !");
  trace(is_program ? "\n\rReceived SCP change message." : "\n\rReceived BOOT change message.");
  if (!good) return FileState::refused;
  return is_program ? FileState::program_accepted : FileState::boot_accepted;
}

void test_block(scp_file_rec& test, const Block& block) {
  if (!block.is_intact()) {
    hdlctest_ack_msg(test.refuse());
    test.progress = Progress::block_refused;
    trace("\n\rHDLC test error block received !");
    trace("\n\rHDLC test sending reject message !");
  } else if (const auto answer = test.take(block)) {
    hdlctest_ack_msg(*answer);
    test.progress = Progress::stretch_acknowledged;
    trace("\n\rHDLC test block received good !");
    trace("\n\rHDLC test sending ACK message ");
  }
}

}  // namespace

// 36/5: the download begins.
void mid_36_subid_5(const mid_msg_rec& msg) {
  const auto port = hardware_port(msg.port());
  if (!port) return;
  const FileType type{msg.data(0)};
  init_file_load();
  FILE_TYPE = type;
  TRACE_SCP_DN = true;
  rtl_printf("\n\rReceived pgm download start message.");

  const auto record = record_of(type);
  if (!record) return;
  FILE_DB_NO = *record;
  current_file().file_state = FileState::started;

  if (type == FileType::program) {
    FILE_LOAD_MODE = LoadMode::program;
    BOOT_up_msg(type);
    rtl_printf("\n\rSend QM60 file start ack message.");
  } else if (type == FileType::boot) {
    BOOT_up_msg(type);
    rtl_printf("\n\rSend REZAV boot up message.");
  } else if (is_for_span_card(type, port->slot())) {
    slot_reset_hw(port->slot(), card_reset_ticks);
    PGM_LOAD_STATE[port->slot()] = {};
  }
}

// 36/0: the MP asks which version runs.
void mid_36_subid_0(const mid_msg_rec& msg) {
  const auto port = hardware_port(msg.port());
  if (!port) return;
  const FileType type{msg.data(0)};
  trace("\n\rReceived version ask message.");
  if (pass_to_card(msg, type, port->slot()) || !is_own(type)) return;

  scp_file_rec& file = current_file();
  file.load_area = load_memory;
  scp_version();
  SCP_version_up_msg(type);
  file.proto_state = ProtocolState::version_exchange;
  file.progress = Progress::version_sent;
  trace("\n\rSend version message.");
}

// 36/2: the version and date of the new file.
void mid_36_subid_2(const mid_msg_rec& msg) {
  const auto port = hardware_port(msg.port());
  if (!port) return;
  const FileType type{msg.data(20)};
  scp_file_rec& file = current_file();
  pass_to_card(msg, type, port->slot());
  if (is_own(type) && file.proto_state == ProtocolState::version_exchange) take_version_data(file, msg);
  trace("\n\rReceived version data message.");
}

// 36/1: its size and checksum.
void mid_36_subid_1(const mid_msg_rec& msg) {
  const auto port = hardware_port(msg.port());
  if (!port) return;
  const FileType type{msg.data(6)};
  scp_file_rec& file = current_file();
  trace("\n\rReceived file info message.");
  pass_to_card(msg, type, port->slot());
  if (!is_own(type) || file.proto_state != ProtocolState::version_exchange) return;

  static_cast<Transfer&>(file) = {};
  file.file_size = os::get_le32(msg.data_from(0), 0);
  file.file_sum = msg.data_le16(4);
  file.file_type = type;
  file_req_msg(type);
  file.proto_state = ProtocolState::file_transfer;
  file.progress = Progress::file_requested;
  trace("\n\rSend file request message.");
}

// 36/4: a block of it.
void mid_36_subid_4(const mid_msg_rec& msg) {
  const auto port = hardware_port(msg.port());
  if (!port) return;
  const FileType type{msg.data(22)};
  if (pass_to_card(msg, type, port->slot()) || !is_own(type)) return;

  scp_file_rec& file = current_file();
  const Block block(msg);
  if (file.proto_state != ProtocolState::file_transfer || block.address() != file.next_addr) return;
  if (!block.is_intact() || !fits(file, block)) return refuse_block(file, type);
  store_block(file, block, type);
}

// 36/3: the download is over, and the MP says whether the new file shall be taken.
void mid_36_subid_3(const mid_msg_rec& msg) {
  const auto port = hardware_port(msg.port());
  if (!port) return;
  const FileType type{msg.data(0)};
  const bool wanted = msg.data(1) == 1;
  rtl_printf("\n\rReceived start message.");
  rtl_printf("\n\rReason : %x", msg.data(2));
  if (pass_to_card(msg, type, port->slot())) PGM_LOAD_STATE[port->slot()].set(load_state::over);
  if (!is_own(type)) return;

  scp_file_rec& file = current_file();
  if (wanted && file.file_state == FileState::received) {
    file.file_state = judge_file(file, type);
  } else {
    file.file_state = FileState::refused;
    trace("\n\rReceived self start message.");
  }
  file.progress = Progress::start_taken;
  file.proto_state = ProtocolState::idle;
}

// 36/6: a block of the link test, which is checked and dropped. Address 0 starts the test.
void mid_36_subid_6(const mid_msg_rec& msg) {
  if (!Port2LP(msg.port())) return;
  scp_file_rec& test = link_test();
  const Block block(msg);
  trace("\n\rIPC  test block received !");
  if (block.address() == 0) {
    FILE_LOAD_MODE = LoadMode::link_test;
    static_cast<Transfer&>(test) = {};
  }
  if (block.address() == test.next_addr) test_block(test, block);
  test.proto_state = ProtocolState::file_transfer;
}

void count_download_time_outs() {
  if (FILE_LOAD_MODE == LoadMode::none) return;
  for (scp_file_rec& file : scp_info_db) {
    if (file.proto_state == ProtocolState::file_transfer) ++file.idle_secs;
  }
}

void load_srv() {
  for (scp_file_rec& file : scp_info_db) {
    if (file.proto_state != ProtocolState::file_transfer || file.idle_secs < stalled_secs) continue;
    const BlockAnswer again{BlockStatus::refused, file.ack_pos};
    if (FILE_LOAD_MODE == LoadMode::program) code_ack_msg(again, file.file_type);
    if (FILE_LOAD_MODE == LoadMode::link_test && &file == &link_test()) hdlctest_ack_msg(again);
    file.idle_secs = 0;
  }
}

void END_load() {
  FILE_LOAD_MODE = LoadMode::none;
  TRACE_SCP_DN = false;
}

}  // namespace sp
