#include "brm_v/appl/init/memory.h"

#include <array>
#include <new>
#include <utility>

#include "brm_v/appl/init/locks.h"
#include "brm_v/appl/init/trace.h"
#include "brm_v/appl/init/utility.h"
#include "platform/rtos.h"

namespace brm {
namespace {

struct partition_node_rec {
  void* block;  // null if the kernel had none
  bool in_use;
  partition_node_rec* next;
};

std::array<partition_node_rec*, 3> partitions{};

constexpr size_t startup_unit = 16;
alignas(startup_unit) std::array<uint8_t, startup_area_size> startup_area;
size_t startup_used = 0;

partition_node_rec*& chain_of(Partition id) { return partitions[os::raw(id)]; }

void* kernel_memory(size_t size) {
  void* const memory = rtl_alloc_mem(size);
  if (memory == nullptr) rtl_perror("Not Able to allocate memory!!!");
  return memory;
}

}  // namespace

void InitPartition() { partitions = {}; }

PartitionStatus OsPcreate(Partition id, size_t size, size_t block_size, size_t native_size) {
  if (os::raw(id) >= partitions.size() || block_size == 0 || size < block_size) {
    return PartitionStatus::invalid;
  }
  partition_node_rec*& chain = chain_of(id);
  if (chain != nullptr) return PartitionStatus::wrong_state;
  for (size_t left = size / block_size; left > 0; --left) {
    if (void* const node = kernel_memory(sizeof(partition_node_rec))) {
      chain = new (node) partition_node_rec{kernel_memory(native_size), false, chain};
    }
  }
  return PartitionStatus::ok;
}

void* OsGblock(Partition id) {
  const Guard guard(sem_mem);
  for (partition_node_rec* node = chain_of(id); node != nullptr; node = node->next) {
    if (node->in_use || node->block == nullptr) continue;
    node->in_use = true;
    return node->block;
  }
  return nullptr;
}

PartitionStatus OsRblock(Partition id, void* block) {
  const Guard guard(sem_mem);
  if (chain_of(id) == nullptr) return PartitionStatus::wrong_state;
  for (partition_node_rec* node = chain_of(id); node != nullptr; node = node->next) {
    if (node->block != block) continue;
    node->in_use = false;
    return PartitionStatus::ok;
  }
  return PartitionStatus::no_block;
}

void OsPrelease(Partition id) {
  while (partition_node_rec* const node = chain_of(id)) {
    chain_of(id) = node->next;
    if (node->block != nullptr) rtl_free_mem(node->block);
    rtl_free_mem(node);
  }
}

void mem_free(void* block, Partition id) {
  const PartitionStatus status = OsRblock(id, block);
  if (status != PartitionStatus::ok) print_trap(1000 + os::raw(status), "mem_free", 838);
}

void startup_area_init() { startup_used = 0; }

size_t startup_area_used() { return startup_used; }

os::Bytes mem_alloc(size_t size, const char* who, int place) {
  const os::Bytes left = os::Bytes(startup_area).subspan(startup_used);
  if (size > left.size()) {
    print_tag();
    rtl_printf("%s %d Mem_alloc part_add %p part_lgth %d lgth %d\n", who, place,
               static_cast<void*>(left.data()), static_cast<int>(left.size()), static_cast<int>(size));
    print_trap(13, "mem_alloc", 795);
    return {};
  }
  startup_used += (size + startup_unit - 1) / startup_unit * startup_unit;
  memset_far(left.first(size), 0);
  return left.first(size);
}

}  // namespace brm
