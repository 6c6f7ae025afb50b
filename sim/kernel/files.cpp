/*
 * Implements the platform's file calls over two tables, one from paths to File objects and one
 * from descriptors to them. Both hold shared pointers, so an object whose name is removed lives on
 * while a descriptor is open. The calls find the object, pass the work to its virtual methods and
 * refuse unknown names and numbers. A Fifo queues whole records and hands them on as soon as it
 * has readers that are not stalled.
 */
#include "sim/kernel/files.h"

#include <algorithm>
#include <map>

#include "sim/kernel/faults.h"
#include "sim/kernel/probe.h"
#include "sim/kernel/thread.h"

namespace sim {
namespace {

constexpr int first_descriptor = 3;

std::map<std::string, std::shared_ptr<File>> names;
// The first three entries stay null, so 0 to 2 are refused and the first file opened gets 3.
std::vector<std::shared_ptr<File>> descriptors(first_descriptor);
std::vector<std::function<void(const std::string&, Fifo&)>> creation_listeners;

File* opened(int fd) {
  // The cast turns a negative number into a huge one, so one comparison covers both ends.
  return static_cast<size_t>(fd) < descriptors.size() ? descriptors[fd].get() : nullptr;
}

class SharedMemory : public File {
 public:
  explicit SharedMemory(size_t size) : bytes_(size) {}
  std::span<uint8_t> memory() override { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

int File::fail_with(RtError error) { return kernel::refuse(error); }

// Replaces a file already mounted at the path; descriptors open on the old one keep it.
void mount(const std::string& path, std::shared_ptr<File> file) { names[path] = std::move(file); }

std::vector<std::string> mounted_paths() {
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const auto& name : names) paths.push_back(name.first);
  return paths;
}

void create_shared_mutex_block() {
  mount("/qp5300/sys/shm/rt_mutex", std::make_shared<SharedMemory>(10 * sizeof(RtMutex)));
}

std::shared_ptr<Fifo> Fifo::find(const std::string& path) {
  const auto found = names.find(path);
  return found == names.end() ? nullptr : std::dynamic_pointer_cast<Fifo>(found->second);
}

void Fifo::on_create(std::function<void(const std::string&, Fifo&)> listener) {
  creation_listeners.push_back(std::move(listener));
}

void Fifo::add_reader(Reader reader) { readers_.push_back(std::move(reader)); }

void Fifo::stall_readers(bool stalled) {
  stalled_ = stalled;
  // When the stall ends, this hands over at once what has piled up.
  deliver();
}

int Fifo::read(std::span<uint8_t> buffer) {
  if (records_.empty()) return 0;
  const Record record = take();
  // A longer record is cut and its rest dropped: 12 bytes read into a buffer of 8 give 8, and the
  // next read begins with the next record.
  const size_t count = std::min(record.size(), buffer.size());
  std::copy_n(record.begin(), count, buffer.begin());
  return static_cast<int>(count);
}

int Fifo::write(std::span<const uint8_t> record) {
  // A record goes in whole or not at all. With 8000 of 8192 bytes used, 192 more fit and 193 are
  // refused.
  if (!has_room(record.size())) return fail_with(RtError::no_space);
  records_.emplace_back(record.begin(), record.end());
  used_ += record.size();
  deliver();
  return static_cast<int>(record.size());
}

int Fifo::ioctl(unsigned request, uint32_t argument) {
  if (request != rtl_fifo_set_size) return fail_with(RtError::invalid);
  // Applies to later writes only; queued records stay, even if they exceed the new size.
  size_ = argument;
  return 0;
}

Record Fifo::take() {
  Record record = std::move(records_.front());
  records_.pop_front();
  used_ -= record.size();
  return record;
}

void Fifo::deliver() {
  // Tested anew for each record, so a reader that stalls the FIFO ends the delivery after the
  // current one. Without readers the records wait for read().
  while (!stalled_ && !readers_.empty() && !records_.empty()) {
    const Record record = take();
    for (const Reader& reader : readers_) reader(record);
  }
}

}  // namespace sim

using sim::opened;
using sim::kernel::refuse;

int rtl_mkfifo(const char* path, unsigned /*mode*/) {
  if (sim::is_failing("create", path)) return refuse(RtError::no_memory);
  if (sim::names.contains(path)) return refuse(RtError::exists);
  const auto fifo = std::make_shared<sim::Fifo>();
  sim::mount(path, fifo);
  // Listeners run before the module gets its result, so a peer can add its reader ahead of the
  // first record.
  for (const auto& listener : sim::creation_listeners) listener(path, *fifo);
  return 0;
}

int rtl_unlink(const char* path) { return sim::names.erase(path) ? 0 : refuse(RtError::not_found); }

int rtl_open(const char* path, unsigned /*flags*/) {
  const auto found = sim::names.find(path);
  if (found == sim::names.end() || sim::is_failing("open", path)) return refuse(RtError::not_found);
  if (found->second->open() < 0) return -1;
  sim::descriptors.push_back(found->second);
  return static_cast<int>(sim::descriptors.size() - 1);
}

int rtl_close(int fd) {
  if (!opened(fd)) return refuse(RtError::bad_descriptor);
  // The entry stays null and its number is not given out again, so a stale descriptor is refused
  // instead of reaching a newer file.
  std::exchange(sim::descriptors[fd], nullptr)->close();
  return 0;
}

int rtl_read(int fd, std::span<uint8_t> buffer) {
  return opened(fd) ? opened(fd)->read(buffer) : refuse(RtError::bad_descriptor);
}

int rtl_write(int fd, std::span<const uint8_t> record) {
  const sim::CabinetWork work;
  return opened(fd) ? opened(fd)->write(record) : refuse(RtError::bad_descriptor);
}

int rtl_ioctl(int fd, unsigned request, uint32_t argument) {
  return opened(fd) ? opened(fd)->ioctl(request, argument) : refuse(RtError::bad_descriptor);
}

int rtl_shm_open(const char* name) { return rtl_open(name, rtl_open_read_write); }

int rtl_shm_create(const char* name, unsigned /*mode*/, size_t size) {
  if (sim::is_failing("create", name)) return refuse(RtError::no_memory);
  // An existing block is opened as it is, with its contents and size; the size asked for here is
  // then ignored.
  if (!sim::names.contains(name)) sim::mount(name, std::make_shared<sim::SharedMemory>(size));
  return rtl_shm_open(name);
}

void* rtl_mmap(int fd, size_t size) {
  if (opened(fd) && opened(fd)->memory().size() >= size) return opened(fd)->memory().data();
  refuse(RtError::invalid);
  return nullptr;
}

// A mapping is just a pointer into the file's own bytes, so there is nothing to release.
void rtl_munmap(void* /*address*/, size_t /*size*/) {}
