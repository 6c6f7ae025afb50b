/*
 * Carries task messages between a module and its peer tasks over named FIFOs, with one table of
 * peers for each module. The make calls store the descriptors in that table, so they have to run
 * before anything is polled or posted. A pend reads one fixed-length record, trying the peers in
 * rotation. A post first goes through check, which finds the peer and tests or trims the header.
 * The resulting Route then drives a single write, with a 16-byte envelope in front when os_post_sp
 * addresses H.323 or SIP.
 */
#include "os/task_fifo.h"

#include <optional>

#include "platform/rtos.h"

namespace os {
namespace {

constexpr uint32_t fifo_size = 0x28000;
// Reaches just past the id at offset 8, so a length field may leave out the sub byte. The buffer
// itself must still hold all ten header bytes.
constexpr size_t shortest_message = 9;

struct Peer {
  Task task;
  const char* rx_path;
  const char* tx_path;  // null: what is posted to this task comes back on its receive FIFO
  int rx_fd = -1;
  int tx_fd = -1;
};

constinit Peer sp_peers[] = {
    {Task::config, "/qp5300/sys/fifo/sp/config_rx", "/qp5300/sys/fifo/sp/config_tx"},
    {Task::error_handler, "/qp5300/sys/fifo/sp/errh_rx", "/qp5300/sys/fifo/sp/errh_tx"},
    {Task::number_plan, "/qp5300/sys/fifo/sp/np_per_rx", "/qp5300/sys/fifo/sp/np_per_tx"},
    {Task::diagnostics, "/qp5300/sys/fifo/sp/diag_rx", "/qp5300/sys/fifo/sp/diag_tx"},
    {Task::data_modules, "/qp5300/sys/fifo/sp/smart_rx", "/qp5300/sys/fifo/sp/smart_tx"},
    {Task::call, "/qp5300/sys/fifo/sp/call_rx", "/qp5300/sys/fifo/sp/call_tx"},
    {Task::h323, "/qp5300/sys/fifo/sp/h323_rx", "/qp5300/sys/fifo/sp/h323_tx"},
    {Task::sip, "/qp5300/sys/fifo/sp/sip_rx", "/qp5300/sys/fifo/sp/sip_tx"},
    {Task::function_test, "/qp5300/sys/fifo/sp/aft_rx", "/qp5300/sys/fifo/sp/aft_tx"},
    {Task::cli_server, "/qp5300/sys/fifo/sp/clisrv_rx", "/qp5300/sys/fifo/sp/clisrv_tx"},
    {Task::log, "/qp5300/sys/fifo/sp/psmp_msg_rx", "/qp5300/sys/fifo/sp/psmp_msg_tx"},
    {Task::heartbeat, "/qp5300/sys/fifo/sp/psmp_hrtbt_rx", "/qp5300/sys/fifo/sp/psmp_hrtbt_tx"},
    {Task::log_cli, "/qp5300/sys/fifo/sp/psmp_cli_rx", "/qp5300/sys/fifo/sp/psmp_cli_tx"},
};

constinit Peer bri_peers[] = {
    {Task::config, "/qp5300/sys/fifo/bri/config_rx", "/qp5300/sys/fifo/bri/config_tx"},
    {Task::call, "/qp5300/sys/fifo/bri/call_rx", "/qp5300/sys/fifo/bri/call_tx"},
    {Task::bri_main, "/qp5300/sys/fifo/bri/bri_rx", nullptr},
    {Task::function_test, "/qp5300/sys/fifo/bri/aft_rx", "/qp5300/sys/fifo/bri/aft_tx"},
    {Task::log, "/qp5300/sys/fifo/bri/psmp_msg_rx", "/qp5300/sys/fifo/bri/psmp_msg_tx"},
    // The MP opens this one with two underscores.
    {Task::heartbeat, "/qp5300/sys/fifo/bri/psmp_hrtbt__rx", "/qp5300/sys/fifo/bri/psmp_hrtbt_tx"},
    {Task::log_cli, "/qp5300/sys/fifo/bri/psmp_cli_rx", "/qp5300/sys/fifo/bri/psmp_cli_tx"},
};

// Index of the peer that the next poll reads first. It outlives the call, which is what makes the
// rotation work.
size_t vSYS_FIFO_Seq_SPMAIN = 0;
size_t vSYS_FIFO_Seq_BRIMAIN = 0;

int make_fifo(const char* path) {
  // A FIFO left over under this name would make rtl_mkfifo fail, so it is removed first.
  rtl_unlink(path);
  if (rtl_mkfifo(path, 0777) < 0) return -1;
  const int fd = rtl_open(path, rtl_open_nonblocking);
  // 0x28000 is 163840 bytes, room for 487 whole records of 336 bytes or 327 of 500.
  if (fd >= 0) rtl_ioctl(fd, rtl_fifo_set_size, fifo_size);
  return fd;
}

void make_fifos(std::span<Peer> peers) {
  for (Peer& peer : peers) {
    peer.rx_fd = make_fifo(peer.rx_path);
    if (peer.rx_fd < 0) continue;
    // Without a transmit path the receive FIFO is opened a second time for writing, so that a post
    // to bri_main turns up in the module's own poll.
    peer.tx_fd = peer.tx_path ? make_fifo(peer.tx_path) : rtl_open(peer.rx_path, rtl_open_nonblocking);
  }
}

// Each poll starts behind the peer that answered last, so that no peer starves the others.
bool poll(std::span<const Peer> peers, size_t& turn, Bytes buffer, const char* error_prefix) {
  std::array<uint8_t, task_record_length> record;
  for (size_t tried = 0; tried < peers.size(); ++tried) {
    const int count = rtl_read(peers[turn].rx_fd, record);
    // Moves on before the result is looked at, so a peer that answers goes to the back of the
    // queue. With 13 peers, an answer from index 12 leaves turn at 0. When nobody answers, turn
    // ends where it began.
    if (++turn == peers.size()) turn = 0;
    // Only a full 336-byte record ends the round. An empty FIFO, a read of another length or an
    // error just leads on to the next peer.
    if (count == task_record_length) {
      put_bytes(buffer, 0, record);
      return true;
    }
    if (count < 0 && error_prefix) rtl_perror(error_prefix);
  }
  return false;
}

// The 16 bytes in front of every message to the H.323 and SIP tasks.
struct lpm_env_hdr {
  static constexpr size_t size = 16;

  Task destination;
  Task source;
  uint16_t port_index;

  void write(Bytes record) const {
    put_le32(record, 0, source == Task::wireless || source == Task::lan_spare ? 18 : 5);
    put_le32(record, 4, raw(destination));
    put_le16(record, 8, raw(source));
    put_le16(record, 10, port_index);
  }
};

bool needs_envelope(Task task) { return task == Task::h323 || task == Task::sip; }

// Translates a port into the index that the envelope carries, or gives nothing when the port is
// outside the range for its destination and id. The three ids tested first pass the port
// unchanged, whatever the destination. For SIP, port 200 becomes 72 with id 0x10 and 8 with id
// 0x14, and is refused with other ids because their range starts at 224. For H.323, port 264
// becomes 0.
std::optional<uint16_t> envelope_port_index(const task_msg_hdr& head) {
  const auto within = [&](uint16_t first, uint16_t last, uint16_t origin) -> std::optional<uint16_t> {
    if (head.port < first || head.port > last) return std::nullopt;
    return head.port - origin;
  };
  if (head.id == 'O' || head.id == 'Z' || head.id == '[') return head.port;
  if (head.destination == Task::h323) return within(264, 287, 264);
  if (head.id == 0x10) return within(192, 247, 128);
  if (head.id == 0x14) return within(192, 247, 192);
  return within(224, 287, 224);
}

// The descriptor and the header are filled in only when the verdict is sent. At that stage the
// verdict means fit to send, as nothing has been written yet.
struct Route {
  PostResult verdict;
  int fd = -1;
  task_msg_hdr head{};
};

enum class Kind { message, log_record };

Route check(std::span<const Peer> peers, Bytes message, Kind kind) {
  if (message.size() < task_msg_hdr::size) return {PostResult::no_message};
  task_msg_hdr head = task_msg_hdr::read(message);

  const Peer* peer = nullptr;
  for (const Peer& candidate : peers) {
    if (candidate.task == head.destination) peer = &candidate;
  }
  // Also guards the table lookup below: a destination byte can be as high as 255, while the length
  // table has 144 entries.
  if (peer == nullptr) return {PostResult::bad_destination};

  size_t longest = vSYS_TaskMsgLengthTbl[raw(head.destination)];
  // The envelope shares the 500-byte record, which leaves 484 bytes for the message.
  if (kind == Kind::message && needs_envelope(head.destination)) longest -= lpm_env_hdr::size;
  if (head.length > longest) {
    // A message to the call task with length 400 goes on with 336, and the caller's buffer shows
    // the new value. A log record is refused instead, but its length field has been lowered by
    // then too.
    head.length = longest;
    put_le16(message, task_msg_hdr::length_at, head.length);
    if (kind == Kind::log_record) return {PostResult::too_long};
  }

  if (head.length < shortest_message) return {PostResult::too_short};
  if (message[0] != task_msg_hdr::start_mark) return {PostResult::bad_start_mark};
  // The external source is number 238, beyond the 144 table entries, and so needs its own
  // exception.
  if (raw(head.source) >= task_count && head.source != Task::external) return {PostResult::bad_source};
  return {PostResult::sent, peer->tx_fd, head};
}

// One write for the whole record, so that the posts of different threads cannot interleave.
bool write_record(const Route& route, ConstBytes message) {
  // Sized for the longest record, then narrowed to that of the destination. The zeros are the
  // padding: a 20-byte message to the call task goes out as 336 bytes, the last 316 of them zero.
  std::array<uint8_t, envelope_record_length> storage{};
  const Bytes record = Bytes(storage).first(vSYS_TaskMsgLengthTbl[raw(route.head.destination)]);
  put_bytes(record, 0, message);
  return rtl_write(route.fd, record) >= 0;
}

PostResult post_plain(const Route& route, ConstBytes message, const char* caller) {
  if (write_record(route, message)) return PostResult::sent;
  const uint8_t destination = raw(route.head.destination);
  rtl_printf("[%s] os_post_sp fail, d_task=%02x, s_task=%02x, vSYS_SP_TXFIFO_FdTbl[0x%x]=%x (%s)\n", caller,
             destination, raw(route.head.source), destination, route.fd, rtl_strerror(rtl_errno()));
  return PostResult::fifo_error;
}

// Copies only as many bytes as the length field states, unlike the plain path. Since check has
// held that length to 484, envelope and message fit the record. A port without an index ends the
// post before anything is written.
PostResult post_in_envelope(const Route& route, ConstBytes message) {
  const task_msg_hdr& head = route.head;
  const auto port_index = envelope_port_index(head);
  if (!port_index) return PostResult::no_message;

  std::array<uint8_t, envelope_record_length> record{};
  lpm_env_hdr{head.destination, head.source, *port_index}.write(record);
  put_bytes(record, lpm_env_hdr::size, slice(message, 0, head.length));
  if (rtl_write(route.fd, record) >= 0) return PostResult::sent;
  rtl_printf("[os_post_sp] os_post_sp fail, d_task=%02x, s_task=%02x, lpm_port=%x (%s)\n",
             raw(head.destination), raw(head.source), head.port, rtl_strerror(rtl_errno()));
  return PostResult::fifo_error;
}

}  // namespace

int os_task_init_sp(Task task) { return task == Task::sp_main ? 0 : -1; }
int os_task_init_bri(Task task) { return task == Task::bri_main ? 0 : -1; }

void os_make_fifo_sp() { make_fifos(sp_peers); }
void os_make_fifo_bri() { make_fifos(bri_peers); }

bool os_pend_sp(Task task, Bytes buffer) {
  // The tests come before the poll, so a wrong task or an empty buffer takes no record and leaves
  // the turn alone.
  return task == Task::sp_main && !buffer.empty() && poll(sp_peers, vSYS_FIFO_Seq_SPMAIN, buffer, nullptr);
}

bool os_pend_bri(Task task, Bytes buffer) {
  if (task != Task::bri_main) {
    rtl_printf("\n[os_pend_bri] Invalid taskid : %02x\n", raw(task));
    return false;
  }
  return !buffer.empty() && poll(bri_peers, vSYS_FIFO_Seq_BRIMAIN, buffer, "BRI read() error :: ");
}

PostResult os_post_sp(Bytes message) {
  const Route route = check(sp_peers, message, Kind::message);
  if (route.verdict != PostResult::sent) return route.verdict;
  if (needs_envelope(route.head.destination)) return post_in_envelope(route, message);
  return post_plain(route, message, "os_post_sp");
}

PostResult os_post_bri(Bytes message) {
  const Route route = check(bri_peers, message, Kind::message);
  // Returns a refusal from check without writing, or sent after a write that worked. Only a failed
  // write reaches the lines below.
  if (route.verdict != PostResult::sent || write_record(route, message)) return route.verdict;
  const uint8_t destination = raw(route.head.destination);
  rtl_perror("[OS_POST_BRI]");
  rtl_printf("[os_post_bri] os_post_bri fail, d_task=%02x, s_task=%02x, vSYS_BRI_TXFIFO_FdTbl[0x%x]=%x\n",
             destination, raw(route.head.source), destination, route.fd);
  return PostResult::fifo_error;
}

// Skips the envelope step whatever the destination.
PostResult log_post_sp(Bytes message) {
  const Route route = check(sp_peers, message, Kind::log_record);
  return route.verdict == PostResult::sent ? post_plain(route, message, "log_post_sp") : route.verdict;
}

// Checked as an ordinary message, so an excessive length is cut in the caller's buffer and does
// not give too_long.
PostResult log_post_bri(Bytes message) { return check(bri_peers, message, Kind::message).verdict; }

}  // namespace os
