/*
 * Pins down how console arguments become numbers when the text holds other characters or a value
 * too large to fit.
 */
#include "sp_app/maintenance/console/command_line.h"

#include <gtest/gtest.h>

namespace sp::console {
namespace {

TEST(ConsoleNumbers, HexadecimalEndsAtTheFirstOtherCharacter) {
  EXPECT_EQ(ato_addr_L("1F"), 31U);
  EXPECT_EQ(ato_addr_L("7fz"), 127U);
  EXPECT_EQ(ato_addr_L("G1"), 0U);
  EXPECT_EQ(ato_addr_L(""), 0U);
}

TEST(ConsoleNumbers, DecimalNeverWrapsIntoARange) {
  EXPECT_EQ(decimal_value("-24X1"), -24);
  // This is 2 to the power of 32, which would wrap to 0. It stops at the limit instead.
  EXPECT_EQ(decimal_value("4294967296"), INT32_MAX);
  EXPECT_EQ(decimal_value("-99999999999999999999"), -INT32_MAX);
}

TEST(ConsoleNumbers, GainSkipsWhatIsNoDigit) {
  const struct {
    const char* text;
    int value;
    int divisor;
  } cases[] = {{"-12", -12, 1}, {"2.50", 250, 100}, {"-3.5", -35, 10}, {"1-2", 12, 1}};
  // Each digit after the point multiplies the divisor by ten, so "2.50" is 250 over 100.
  for (const auto& row : cases) {
    EXPECT_EQ(vxt_ato_gain(row.text).value, row.value) << row.text;
    EXPECT_EQ(vxt_ato_gain(row.text).divisor, row.divisor) << row.text;
  }
}

}  // namespace
}  // namespace sp::console
