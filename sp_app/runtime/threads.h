// The real-time threads. Each preempts those below it:
//
//   tSP_10MSEC   samples hooks, pulses and receivers, and pumps the phones' bytes
//   tSP_50MSEC   phone links, tones and ringing, and the 100 ms, 200 ms and 1 s jobs
//   tSP_MAIN     MP commands, card supervision and the state machines
//   the agent    brings up DuSLIC-xT modules, which takes seconds
#pragma once

namespace sp {

// A thread that cannot be created is reported, and the others run without it.
void SP_THREAD_CREATE();
void SP_STOP_THREAD();

// The bodies. They end when SCP_HALT is set or they are cancelled.
void SP_10MSEC_ISR(void* argument);
void SP_50MSEC_ISR(void* argument);
void main_loop(void* argument);

// Does nothing but sleep: a load for trying out the scheduler.
void start_routine(void* argument);

}  // namespace sp
