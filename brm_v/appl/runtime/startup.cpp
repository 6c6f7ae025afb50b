#include "brm_v/appl/runtime/startup.h"

#include "brm_v/appl/cc/adapter/appli.h"
#include "brm_v/appl/cc/call/call_control.h"
#include "brm_v/appl/init/congestion.h"
#include "brm_v/appl/init/device.h"
#include "brm_v/appl/init/locks.h"
#include "brm_v/appl/init/memory.h"
#include "brm_v/appl/init/pools.h"
#include "brm_v/appl/init/sm/parameters.h"
#include "brm_v/appl/init/trace.h"
#include "brm_v/appl/runtime/server_tables.h"
#include "os/task_fifo.h"
#include "platform/modules.h"
#include "platform/rtos.h"

namespace brm {
namespace {

// The rest of the system, the line-card driver included, comes up meanwhile.
constexpr Nanoseconds settling_time = seconds(13);
constexpr Nanoseconds spin_after_creation = milliseconds(23);
constexpr uint32_t half_a_second = 500 / timer_tick_ms;
constexpr uint16_t server_id = 15;

struct PartitionPlan {
  Partition id;
  size_t size;
  size_t block_size;
  size_t native_size;
  const char* contents;
};

constexpr PartitionPlan partition_plans[] = {
    {Partition::messages, message_partition_size, i_service.messages.length, sizeof(stack_msg), "Message"},
    {Partition::buffers, 111088, i_service.buffers.length, sizeof(stack_buffer_rec), "Buffer"},
    {Partition::timer_cells, 25200, i_service.timer_cells.length, sizeof(timer_cell_rec), "Buffer"},
};

void server_all(void* /*unused*/) {
  server_init(server_id, t_server_all);
  rtl_printf("\n[ISDN-APPL] BRI TASK start\n");
  run_server(server_id);
}

struct task_list_entry {
  const char* name;
  RtThreadBody body;
  int priority;
};

constexpr task_list_entry server_task_list{"ALL ", server_all, 999'890};
constexpr task_list_entry other_task_list[] = {
    {"DEVREAD", read_device, 999'960},
    {"TIME", timer_process, 999'970},
};

std::array<RtThread*, 1 + std::size(other_task_list)> pthread_id{};
int threads_created = 0;

enum class StartStep : uint8_t { services = 3, interrupt_side = 4, threads = 5 };

void ob_init_err(uint8_t code, StartStep where) {
  print_trap(1000 + 10 * code + os::raw(where), "ob_init_err", 533);
}

// 0, or why the thread does not run.
uint8_t os_create_task(const task_list_entry& task) {
  RtThreadAttributes attributes{task.name};
  if (rtl_thread_set_priority(attributes, task.priority) < 0) {
    rtl_printf("pthread_attr_setschedparam error : %s \n", task.name);
    return os::raw(Result::failed);
  }
  RtThread* const thread = rtl_thread_create(attributes, task.body, nullptr);
  const RtError error = rtl_errno();
  rtl_delay(spin_after_creation);
  if (thread == nullptr) {
    rtl_printf("\nfail pthread_create : %s ", task.name);
    return os::low_byte(os::raw(error));
  }
  rtl_printf("\n[ISDN-APPL] ThreadCreat %d pri %d %s\n", threads_created, task.priority, task.name);
  pthread_id[threads_created++] = thread;
  return 0;
}

void ob_init_wait_server_init() {
  while (!server_init_done && !rtl_cancelled()) timer_delay(half_a_second);
}

// The other threads post to entities, so the server must have registered them first.
void start_threads() {
  if (const uint8_t error = os_create_task(server_task_list)) {
    rtl_printf("[ISDN-APPL] SERVER_ALL os_create_task ERR \n");
    ob_init_err(error, StartStep::threads);
  } else {
    ob_init_wait_server_init();
  }
  for (unsigned index = 0; index < std::size(other_task_list); ++index) {
    if (const uint8_t error = os_create_task(other_task_list[index])) {
      rtl_printf("[ISDN-APPL] OTHER TASK %02x os_create_task ERR \n", index);
      ob_init_err(error, StartStep::threads);
    }
  }
}

void stop_threads() {
  const auto running = std::span(pthread_id).first(std::exchange(threads_created, 0));
  for (RtThread* thread : running) rtl_thread_cancel(thread);
  for (RtThread* thread : running) rtl_thread_join(thread);
}

// Names the entity that is to hear of the end of each walk.
Msg load_config_update_parameters() {
  return make_msg({.from = Entity::nil, .to = Entity::sm}, std::array{os::raw(Entity::appli)});
}

void start_configuration() {
  timer_delay(half_a_second);
  sm_init_update_par();
  copy_config_ram();
  os_send_message(load_config_update_parameters());
}

void release_partitions() {
  for (const PartitionPlan& plan : partition_plans) OsPrelease(plan.id);
}

void os_release_mem() {
  server_release();
  appli_var_release();
  cc_var_release();
  ph_d_sx_release();
  release_partitions();
}

}  // namespace

void reset_stack_init() {
  services_var_init();
  if (services_init(i_service) != Result::ok) ob_init_err(0, StartStep::services);
  it_var_init();
  if (it_init(it_init_data) != Result::ok) ob_init_err(0, StartStep::interrupt_side);
}

void stack_init() {
  reset_stack_init();
  for (uint8_t id = 0; id < stack_mutex_count; ++id) os_create_sem(StackMutex{id});
  server_init_done = false;
  open_device();
  if (set_physical_port_offset()) {
    start_threads();
    start_configuration();
  }

  rtl_main_wait();
  rtl_printf("\n***** rtl_main_wait() ****\n");
  stop_threads();
  os_release_mem();
  close_device();
}

int main() {
  rtl_printf("\n############## ISDN MAIN START ##############\n");
  os::os_task_init_bri(os::Task::bri_main);
  os::os_open_sharedmem_bri();
  os::os_make_fifo_bri();

  InitPartition();
  for (const PartitionPlan& plan : partition_plans) {
    const PartitionStatus status = OsPcreate(plan.id, plan.size, plan.block_size, plan.native_size);
    if (status != PartitionStatus::ok) {
      rtl_printf("Not Able to Allocate Memory for %s!!", plan.contents);
      release_partitions();
      return os::raw(status);
    }
  }

  rtl_sleep(settling_time);
  stack_init();
  return 0;
}

}  // namespace brm
