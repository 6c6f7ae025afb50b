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

enum class CongestionNews : uint8_t { off, on };

// What an entity has registered; null, false or 0 for any other id.
EntityFunction get_entity_p_fct(Entity id);
bool entity_congestion_flag(Entity id, CongestionNews which);
uint8_t get_entity_capabilities(Entity id);

// Entity ids are the printable characters.
constexpr uint8_t first_entity_id = ' ';
constexpr uint8_t last_entity_id = '~';

constexpr uint8_t server_nb = 1;
constexpr uint16_t no_server = 0xFFFF;

extern volatile bool server_init_done;

// Forgets every server and entity. False when the start-up area has no room for the servers.
bool server_table_init();

// Registers a server with its entities, and runs their init functions.
Result server_init(uint16_t id, std::span<const server_table_entry> table);

Msg receive_message(uint16_t server_id);

// Serves the entities until the thread is cancelled.
void run_server(uint16_t id);

// Releases the messages that were still on their way when the threads stopped.
void server_release();

}  // namespace brm
