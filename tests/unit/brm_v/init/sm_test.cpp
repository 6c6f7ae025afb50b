/*
 * Runs the real system management among simulated entities that note what they receive and answer
 * the requests that need it. fit() equips a cabinet, loads the configuration and starts the
 * servers; tell() then sends one message to system management and returns all that it set off as a
 * line such as "AC0 mC0". The tests compare these lines, so they check the order of the requests
 * as well as their receivers. The last one stores parameters and looks at the bytes in memory.
 */
#include "brm_v/appl/init/sm/sm.h"

#include <gmock/gmock.h>

#include "brm_v/appl/init/codes.h"
#include "brm_v/appl/init/device.h"
#include "brm_v/appl/init/sm/parameters.h"
#include "sim/cabinet.h"
#include "sim/script/player.h"
#include "tests/unit/brm_v/stack_test.h"

namespace brm {
namespace {

// What the entities have received, as "CF2": the entity, the code, and the access, module or result.
std::string received;
// An entry spelled as in `received`, such as "mC1": the request that matches it is answered with a
// failure.
std::string refused;

void entity(Msg msg) {
  const bool record = msg->code == SM_SET_CONFIG_RQ || msg->code == SM_RECONFIG_RQ;
  int detail = msg->nai;
  // In a configuration record the number lies at byte 11 for appli and at byte 8 for the others.
  if (record) detail = msg->data()[msg->to == Entity::appli ? 11 : 8];
  if (msg->code == SM_SET_CONFIG_CO) detail = msg->data()[0];
  const std::string entry = sim::format("%c%c%d", os::raw(msg->to), msg->code, detail);
  received += (received.empty() ? "" : " ") + entry;

  // What is neither a configuration, a stop nor a reset is only noted, since an answer to it would
  // be one that was not asked for.
  if (!record && msg->code != SM_STOP_RQ && msg->code != SM_RESET_CONFIG_RQ) return;
  if (record) msg->data()[0] = os::raw(result_of(entry != refused));
  // The answer to 'C' is 'c', but '(' has no lower case and is answered with ')'. The code is
  // worked out first because the next line gives the message away.
  const uint8_t answer = msg->code == SM_RECONFIG_RQ ? ')' : std::tolower(msg->code);
  reply(std::move(msg), answer);
}

constexpr server_table_entry entities[] = {
    {Entity::sm, sm, sm_var_init}, {Entity::appli, entity}, {Entity::cc, entity},
    {Entity::mns, entity},         {Entity::mph, entity},   {Entity::mdl, entity, nullptr, true, true},
};

class SystemManagement : public StackTest {
 protected:
  static void fit(const char* card) {
    sim::build_cabinet();
    sim::script::play(card);
    // Comes before the servers start, so that system management finds the cards and the
    // configuration in place.
    in_thread([] {
      open_device();
      set_physical_port_offset();
      copy_config_ram();
    });
    start_server(entities);
  }

  static std::string tell(Entity from, uint8_t code, const std::string& data = "", uint8_t nai = 0,
                          uint8_t conn_id = 0) {
    in_thread([&] {
      os_send_message(make_msg({from, Entity::sm, nai, 0, conn_id, code}, spelled(data)));
      // Long enough for a whole walk with its answers to finish before the entries are taken.
      rtl_sleep(seconds(5));
    });
    return std::exchange(received, "");
  }

  static std::string start() { return tell(Entity::nil, 0, "\"A\""); }
};

TEST_F(SystemManagement, WalksTheEquippedAccessesAndReportsARefusalAtTheEnd) {
  fit("slot 1 uni bri");
  refused = "mC1";
  EXPECT_EQ(tell(Entity::nil, SM_BUSY_IN), "mA255");
  // Each entity gets all its records before the next one's turn. The refusal of mC1 does not cut
  // the walk short and shows only in the closing Ac3; the restart below, where none is refused,
  // closes with Ac2.
  EXPECT_EQ(start(), "AC0 mC0 mC1 PC0 PC1 MC0 MC1 CC0 CC1 Ac3");
  EXPECT_THAT(console, testing::HasSubstr("SM received SM_SET_CONFIG_CO NOK from ENT_MDL nai 255"));
  std::array<uint8_t, 2> memory{};
  sm_mem_read(memory, 0);
  EXPECT_THAT(memory, testing::ElementsAre('Z', 255));
  EXPECT_EQ(tell(Entity::cc, SM_SET_CONFIG_CO, "02"), "");
}

TEST_F(SystemManagement, TheLastRecordIsConfirmedAfterTheWalk) {
  fit("slot 2 uni none none bri");
  refused = "CC11";
  // The refused record is the last one, so Ac3 shows that its answer is awaited before the result
  // is reported.
  EXPECT_EQ(start(), "AC5 mC10 mC11 PC10 PC11 MC10 MC11 CC10 CC11 Ac3");
}

TEST_F(SystemManagement, ASlotRestartStopsTheFirstModuleAndConfiguresThoseMarked) {
  fit("slot 2 uni none bri bri");
  start();
  // Module n has the accesses 2n and 2n + 1, and slot 2 holds modules 3 to 5. Module 3 is marked
  // but not fitted and module 5 is fitted but not marked, so only module 4 with 8 and 9 turns up.
  brm_card_reset[4] = brm_reset_nai[8] = brm_reset_nai[9] = true;
  brm_card_reset[3] = brm_reset_nai[6] = brm_reset_nai[7] = true;
  EXPECT_EQ(tell(Entity::appli, SM_RESTART_RQ, "", nil_byte, 7),
            "CF8 CD8 CF9 CD9 MF8 MD8 MF9 MD9 mF8 mD8 mF9 mD9 PD8 PD9 "
            "A(4 m(8 m(9 P(8 P(9 M(8 M(9 C(8 C(9 Ac2");
}

TEST_F(SystemManagement, RelaysTheNewsOfTheLowerLayers) {
  fit("slot 1 uni bri");
  start();
  EXPECT_EQ(tell(Entity::mph, 'i'), "MI0 mI0");
  EXPECT_EQ(tell(Entity::mph, 'j'), "MJ0 mJ0");
  EXPECT_EQ(tell(Entity::mns, 'm'), "mT0");
  EXPECT_EQ(tell(Entity{'0'}, 'm'), "");
  EXPECT_EQ(tell(Entity::mdl, 'o', "62 00 00 00 05 00"), "PO0 MO0");
  EXPECT_EQ(tell(Entity::appli, 'n'), "");
  // The data decides who else hears of it: with 10 and 3E appli does, with 10 and 3F nobody beyond
  // P.
  EXPECT_EQ(tell(Entity::mdl, 'o', "62 00 10 00 3E 00"), "PO0 AM0");
  EXPECT_EQ(tell(Entity::mdl, 'o', "62 00 10 00 3F 00"), "PO0");
  EXPECT_EQ(tell(Entity::mdl, 'u', "02 00 00 00 05"), "AN0");
}

TEST_F(SystemManagement, ListedParametersAreStoredPackedAndComeBack) {
  static constexpr MemoryParameter list[] = {{10, 3, ParameterType::digits},
                                             {11, 1, ParameterType::byte},
                                             {12, 2, ParameterType::word},
                                             {13, 3, ParameterType::raw}};
  sm_init_update_par(list);
  uint16_t id = 10;
  for (const char* words : {"03 \"1*#\"", "01 00", "02 00 00", "02 AA BB"}) {
    const sim::Record data = spelled(words);
    sim::Record value(8);
    EXPECT_EQ(sm_move_update_par(id, value), 0);
    EXPECT_EQ(sm_set_update_par(id, data), Result::ok);
    value.resize(sm_move_update_par(id++, value));
    EXPECT_EQ(value, sim::Record(data.begin() + 1, data.end()));
  }
  sim::Record memory(11);
  sm_mem_read(memory, 0);
  // Behind two leading bytes, "1*#" is stored as its count and half-byte digits, 03 1A B0. The
  // zero byte becomes 01 and the zero word 00 01, which sets them apart from memory that is still
  // zero. The raw value keeps its count, 02 AA BB.
  EXPECT_EQ(memory, spelled("5A 00 03 1A B0 01 00 01 02 AA BB"));
}

}  // namespace
}  // namespace brm
