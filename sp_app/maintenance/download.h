// The files that the MP downloads. Those of the line processor itself are collected here; those of a card
// are only passed on.
#pragma once

#include "sp_app/maintenance/transfer.h"

namespace sp {

// The MP may send any byte.
enum class FileType : uint8_t {
  none = 0,
  program = 2,
  span_program = 3,
  span_program_b = 4,
  gateway_program = 5,
  boot = 12,
  span_boot = 13,
  span_boot_b = 14,
};

enum class FileRecord : uint8_t { program, boot, span_program, span_boot, gateway_program, count };

enum class FileState : uint8_t { none, started, refused, received, program_accepted, boot_accepted };
enum class ProtocolState : uint8_t { idle, version_exchange, file_transfer, received };
enum class LastReport : uint8_t { started, file_request, version };
enum class Progress : uint8_t {
  version_sent,
  file_requested,
  version_taken,
  start_taken,
  stretch_acknowledged,
  end_acknowledged,
  block_refused,
};

struct scp_file_rec : Transfer {
  using Text = std::array<char, 11>;  // ten characters and their terminator

  FileState file_state = FileState::none;
  ProtocolState proto_state = ProtocolState::idle;
  os::Bytes load_area;  // none until the MP has asked for the version

  // Of the running program
  std::array<uint8_t, 20> version_info{};
  uint16_t version_sum = 0;

  // Of the new file
  FileType file_type = FileType::none;
  Text version_text{};
  Text date_text{};
  uint32_t file_size = 0;
  uint16_t file_sum = 0;

  // For a debugger
  LastReport last_report = LastReport::started;
  Progress progress = Progress::version_sent;
};

inline constinit std::array<scp_file_rec, os::raw(FileRecord::count)> scp_info_db{};

// Asks again for what a stalled transfer owes; ends the counting of time-outs. Neither is scheduled.
void load_srv();
void END_load();

}  // namespace sp
