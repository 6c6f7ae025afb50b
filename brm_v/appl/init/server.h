// The task server: one thread that hands every message to the function of the entity that it names.
// Entities run one at a time, so they need no locks among themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "brm_v/appl/init/message.h"

namespace brm {

// The entity owns the message: it sends it on, keeps it, or lets the handle release it.
using EntityFunction = void (*)(Msg msg);

struct server_table_entry {
  Entity id;
  EntityFunction function = nullptr;
  void (*init)() = nullptr;
  bool congestion_on = false;  // wants to hear when congestion begins
  bool congestion_off = false;
  uint8_t capabilities = 0;
};

// Queues a message for the entity that it names; an empty handle is ignored. For the server thread only.
void o_send_message(Msg msg);

// Sends a message on, with its access, SAPI, connection and data as they are.
void forward(Msg msg, Entity from, Entity to, uint8_t code);

// Sends a message back to where it came from.
void reply(Msg msg, uint8_t code);

// Hands a message over through the module's own FIFO, as the other threads must.
void os_send_message(Msg msg);

// The index of the server that runs an entity.
std::optional<uint8_t> entity_to_server_access(Entity id);

}  // namespace brm
