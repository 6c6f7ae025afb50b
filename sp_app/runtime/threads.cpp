/*
 * Creates and stops the real-time threads from one table. Each entry holds what its creation needs
 * and keeps the resulting handle, and that handle later tells SP_STOP_THREAD whether there is a
 * thread to end. Both directions follow the order of the table, and stopping waits for one thread
 * to finish before it cancels the next.
 */
#include "sp_app/runtime/threads.h"

#include "sp_app/core/delays.h"
#include "sp_app/sli_service/duslic/duslic.h"

namespace sp {
namespace {

struct SpThread {
  uint8_t task_id;
  const char* name;
  int priority;
  RtThreadBody body;
  RtThread* handle = nullptr;
};

constexpr int priority_dxt_init_agent = 40;  // below the highest

// The agent must stay last: SP_THREAD_CREATE takes every entry but the last as a service thread,
// and the last as the agent.
constinit std::array mp_thread{
    SpThread{28, "tSP_10MSEC", 999990, SP_10MSEC_ISR},
    SpThread{29, "tSP_50MSEC", 999980, SP_50MSEC_ISR},
    SpThread{30, "tSP_MAIN", 999970, main_loop},
    SpThread{31, "tDXT_AGENT", rtl_highest_priority - priority_dxt_init_agent, DXT_INITIAL_AGENT},
};

void create_service_thread(SpThread& thread) {
  RtThreadAttributes attributes{thread.name};
  // A refused priority is only reported; the thread is still created.
  if (rtl_thread_set_priority(attributes, thread.priority) < 0) {
    rtl_printf("\n[%s] pthread_attr_setschedparam error", thread.name);
  }
  thread.handle = rtl_thread_create(attributes, thread.body, nullptr);
  if (!thread.handle) rtl_printf("\nfail pthread_create : %s", thread.name);
}

void create_agent(SpThread& agent) {
  rtl_printf("\r\n[SP] DXT INIT AGENT Thread attr Setting.");
  RtThreadAttributes attributes{agent.name};
  if (rtl_thread_set_priority(attributes, agent.priority) < 0) {
    rtl_printf("pthread_attr_setschedparam error : %x \n", agent.task_id);
  }
  rtl_printf("\r\n[SP] DXT INIT AGENT Thread Creation Start.");
  agent.handle = rtl_thread_create(attributes, agent.body, nullptr);
  if (!agent.handle) rtl_printf("\r\nfail pthread_create : %x ", agent.task_id);
}

}  // namespace

void SP_THREAD_CREATE() {
  for (SpThread& thread : std::span(mp_thread).first(mp_thread.size() - 1)) {
    create_service_thread(thread);
    delay_msec(50);
  }
  create_agent(mp_thread.back());
}

void SP_STOP_THREAD() {
  for (SpThread& thread : mp_thread) {
    if (!thread.handle) continue;
    rtl_thread_cancel(thread.handle);
    // Cancelling only asks the body to end, and the join waits until it has. Clearing the handle
    // then makes a second call skip this entry.
    rtl_thread_join(thread.handle);
    thread.handle = nullptr;
    rtl_printf("\nsuccess pthread_delete : %x ", thread.task_id);
    ThreadDelay(100);
  }
}

void start_routine(void* /*argument*/) {
  rtl_printf("user-space RT-thread running \n");
  while (rtl_usleep(500)) {
  }
}

}  // namespace sp
