// What the modules open by name: FIFOs, shared memory and devices.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/rtos.h"

namespace sim {

using Record = std::vector<uint8_t>;

// The calls give what the module's call gives; use fail_with() for an error.
class File {
 public:
  virtual ~File() = default;

  virtual int open() { return 0; }
  virtual void close() {}
  virtual int read(std::span<uint8_t> /*buffer*/) { return fail_with(RtError::invalid); }
  virtual int write(std::span<const uint8_t> /*record*/) { return fail_with(RtError::invalid); }
  virtual int ioctl(unsigned /*request*/, uint32_t /*argument*/) { return fail_with(RtError::invalid); }
  virtual std::span<uint8_t> memory() { return {}; }

 protected:
  static int fail_with(RtError error);
};

void mount(const std::string& path, std::shared_ptr<File> file);
std::vector<std::string> mounted_paths();

// Keeps record boundaries. A peer sends with write(), and receives by becoming a reader.
class Fifo : public File {
 public:
  using Reader = std::function<void(std::span<const uint8_t> record)>;

  // Null until a module has made it, and after its name is removed.
  static std::shared_ptr<Fifo> find(const std::string& path);
  static void on_create(std::function<void(const std::string& path, Fifo& fifo)> listener);

  // Readers take every record as it is written, unless they are stalled; the FIFO then fills.
  void add_reader(Reader reader);
  void stall_readers(bool stalled);

  bool has_room(size_t size) const { return used_ + size <= size_; }

  int read(std::span<uint8_t> buffer) override;
  int write(std::span<const uint8_t> record) override;
  int ioctl(unsigned request, uint32_t argument) override;

 private:
  Record take();
  void deliver();

  size_t size_ = 8192;
  size_t used_ = 0;
  bool stalled_ = false;
  std::deque<Record> records_;
  std::vector<Reader> readers_;
};

// The block of ten mutexes that another component of the board creates before the modules load.
void create_shared_mutex_block();

}  // namespace sim
