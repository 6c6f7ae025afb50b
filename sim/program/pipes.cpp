#include "sim/program/pipes.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <list>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sim/kernel/clock.h"
#include "sim/kernel/files.h"
#include "sim/kernel/scheduler.h"
#include "sim/script/command.h"

namespace sim::pipes {
namespace {

constexpr const char* exported_folders[] = {"/qp5300/sys/fifo/sp/", "/qp5300/sys/fifo/bri/"};
constexpr const char* loop_back_fifo = "/qp5300/sys/fifo/bri/bri_rx";

constexpr size_t record_length = 336;
constexpr std::array<uint8_t, 2> start_marks{0x7E, 0x80};
constexpr Nanoseconds half_record_lifetime = milliseconds(500);

class Pipe {
 public:
  Pipe(std::string path, int fd, std::shared_ptr<Fifo> fifo)
      : path_(std::move(path)), fd_(fd), fifo_(std::move(fifo)) {
    if (!from_mp()) fifo_->add_reader([this](std::span<const uint8_t> record) { send(record); });
  }

  ~Pipe() {
    close(fd_);
    unlink(path_.c_str());
  }

  void pump() {
    if (from_mp()) {
      receive();
    } else if (!held_.empty() && write(fd_, held_.data(), held_.size()) > 0) {
      held_.clear();
      fifo_->stall_readers(false);
    }
  }

 private:
  bool from_mp() const { return path_.ends_with("_rx"); }

  // A record is shorter than PIPE_BUF, so the write is whole or fails. While the MP does not read, the
  // module's FIFO fills as it would on the board.
  void send(std::span<const uint8_t> record) {
    if (write(fd_, record.data(), record.size()) > 0) return;
    held_.assign(record.begin(), record.end());
    fifo_->stall_readers(true);
  }

  // A pipe knows no records: bytes in front of a start mark are dropped, and so is a record whose rest
  // does not come.
  void receive() {
    while (fifo_->has_room(record_length)) {
      std::array<uint8_t, record_length> bytes{};
      const ssize_t count = read(fd_, bytes.data(), record_length - held_.size());
      if (count <= 0) {
        if (now() - last_read_ > half_record_lifetime) held_.clear();
        return;
      }
      last_read_ = now();
      held_.insert(held_.end(), bytes.begin(), bytes.begin() + count);
      if (held_.size() < record_length) continue;

      auto start = std::search(held_.begin(), held_.end(), start_marks.begin(), start_marks.end());
      if (start == held_.begin()) {
        fifo_->write(std::exchange(held_, {}));
      } else {
        if (start == held_.end() && held_.back() == start_marks[0]) --start;
        held_.erase(held_.begin(), start);
      }
    }
  }

  std::string path_;
  int fd_;
  std::shared_ptr<Fifo> fifo_;
  Record held_;
  Nanoseconds last_read_ = 0;
};

std::list<Pipe> all_pipes;

void export_fifo(const std::string& root, const std::string& name) {
  const auto holds = [&](const char* folder) { return name.starts_with(folder); };
  if (name == loop_back_fifo || std::none_of(std::begin(exported_folders), std::end(exported_folders), holds))
    return;

  // Holding both ends means that a peer may come and go without a signal or an end of file.
  const std::string path = root + name;
  unlink(path.c_str());
  const int fd = mkfifo(path.c_str(), 0600) == 0 ? open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW) : -1;
  if (fd < 0) return panic("cannot make the pipe %s: %s", path.c_str(), std::strerror(errno));
  all_pipes.emplace_back(path, fd, Fifo::find(name));
}

}  // namespace

void export_fifos(const std::string& root) {
  for (const char* folder : exported_folders) {
    std::error_code error;
    std::filesystem::create_directories(root + folder, error);
    if (error) throw script::BadScript("qp5300: cannot make " + root + folder + ": " + error.message());
  }
  Fifo::on_create([root](const std::string& name, Fifo&) { export_fifo(root, name); });
}

void pump() {
  for (Pipe& pipe : all_pipes) pipe.pump();
}

void remove_all() { all_pipes.clear(); }

}  // namespace sim::pipes
