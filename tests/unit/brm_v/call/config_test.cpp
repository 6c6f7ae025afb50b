// System management only reports that a configuration was refused, not why.
#include "brm_v/appl/cc/call/config.h"

#include <gtest/gtest.h>

#include "brm_v/appl/cc/call/records.h"

namespace brm::call_control {
namespace {

using enum ConfigResult;

class CallControlConfig : public testing::Test {
 protected:
  // Runs before each test, so the changes that one makes to the RAM copy do not reach the next.
  // Only access 3 is created.
  CallControlConfig() {
    copy_config_ram();
    create_access(3, access_type::basic, 5);
  }

  ConfigResult configure() { return cc_config(FieldReader{record}); }

  // A reference into the RAM copy: what a test writes here is what configure() reads.
  std::array<uint8_t, cc_config_rec::size>& record = ram_cc_config_data[3];
};

TEST_F(CallControlConfig, AnAccessIsCreatedOnceAndMustExistToBeConfiguredOrReset) {
  EXPECT_EQ(configure(), accepted);
  EXPECT_EQ(cc_access_na(3)->entry.profile_count, 18);
  // Building access 3 a second time is refused. The reset further down does not remove it either,
  // as it can be configured again without being created.
  EXPECT_EQ(cc_build_object(FieldReader{record}), wrong_access);
  EXPECT_EQ(cc_config(FieldReader{ram_cc_config_data[4]}), wrong_access);
  EXPECT_EQ(cc_reset_config(4), Result::failed);
  EXPECT_EQ(cc_reset_config(3), Result::ok);
  EXPECT_EQ(configure(), accepted);
}

TEST_F(CallControlConfig, AnAccessWithMoreCallsThanThereIsRoomForIsNotCreated) {
  ram_cc_config_data[4][cc_config_rec::call_records] = 200;
  EXPECT_EQ(cc_build_object(FieldReader{ram_cc_config_data[4]}), no_memory);
  EXPECT_EQ(cc_access_na(4), nullptr);
}

TEST_F(CallControlConfig, AnUnknownProfileEndsTheList) {
  record[cc_config_rec::profile_ids + 2] = '?';
  EXPECT_EQ(configure(), unknown_profile);
  // The two profiles in front of the unknown one stay, although the configuration is refused.
  EXPECT_EQ(cc_access_na(3)->entry.profile_count, 2);
}

TEST_F(CallControlConfig, AnOperatorCountsOnlyInItsOwnCountry) {
  record[cc_config_rec::network_operator] = 5;
  EXPECT_EQ(configure(), accepted);
  // Only the country changes, so the refusal comes from its pairing with operator 5.
  os::put_le16(record, cc_config_rec::country, 44);
  EXPECT_EQ(configure(), variant_absent);
}

}  // namespace
}  // namespace brm::call_control
