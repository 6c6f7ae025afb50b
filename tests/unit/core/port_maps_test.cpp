/*
 * Checks the port tables in both directions against sample entries, then the lookup that turns a
 * system port into a hardware port or refuses it.
 */
#include "sp_app/core/port_maps.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

TEST(PortMaps, GiveEachSystemPortItsCircuitAndChannels) {
  constexpr uint16_t none = 0xFFFF;
  const struct {
    uint16_t port, circuit, channel, t1, e1;
  } cases[] = {
      {0, 8, 128, 129, 129},     {20, 20, none, 155, 150},   {35, 3, 165, 167, 166},
      {36, 4, none, none, none}, {49, 17, 161, none, none},  {70, 38, 38, 41, 39},
      {99, 35, 3, 5, 4},         {102, 38, 6, 9, 7},         {111, 47, 15, 21, 17},
      {120, 56, 24, none, 26},   {191, 95, 127, none, none},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.port);
    const LocalPort port(each.port);
    EXPECT_EQ(SNO2HNO[port].value, each.circuit);
    EXPECT_EQ(SNO2CH[port].value, each.channel);
    EXPECT_EQ(SNO2CH_T1[port].value, each.t1);
    EXPECT_EQ(SNO2CH_E1[port].value, each.e1);
  }
  // The way back is not the plain inverse: port 20 has circuit 20 above, while circuit 20 leads to
  // port 4 here.
  EXPECT_EQ(HNO2SNO[HwPort{2}].value, 34);
  EXPECT_EQ(HNO2SNO[HwPort{20}].value, 4);
}

TEST(PortMaps, AreNeverIndexedWithAPortBeyondThem) {
  EXPECT_TRUE(hardware_port(SystemPort{191}));
  EXPECT_FALSE(hardware_port(SystemPort{17}));
  EXPECT_FALSE(hardware_port(SystemPort{192}));

  // Under this setting 192 passes Port2LP() and is still refused by hardware_port(), so the first
  // check cannot stand in for the second before a table is indexed.
  CUR_LPNO = 1;
  EXPECT_TRUE(Port2LP(SystemPort{192}));
  EXPECT_FALSE(hardware_port(SystemPort{192}));
  EXPECT_FALSE(hardware_port(SystemPort{64}));
}

}  // namespace
}  // namespace sp
