// The state of the line processor as a whole, and what the MP has configured.
#pragma once

#include <array>
#include <cstdint>

#include "sp_app/core/country.h"

namespace sp {

// Year, month, day, major, minor, suffix, hour, minute. The digits are hexadecimal: 0x13 is the year 13.
constexpr std::array<uint8_t, 8> PGM_VERSION{0x13, 0x07, 0x11, 0x02, 0x63, ' ', 0x09, 0x00};
constexpr std::array<uint8_t, 6> LP_VERSION{PGM_VERSION[0], PGM_VERSION[1], PGM_VERSION[2],
                                            PGM_VERSION[3], PGM_VERSION[4], PGM_VERSION[5]};

inline bool POWER_ON = false;         // the board is mapped
inline bool DB_INIT = false;          // the tables are built
inline bool HDLC_LINK_STATE = false;  // start-up ran to its end
inline bool SCP_HALT = false;         // the threads leave their loops; only removal follows
inline bool AFT_MODE = false;         // the automatic function test has sent a command
inline uint8_t engine_version = 0;    // of the switching device: 0 or 1

enum class UpState : uint8_t { announcing = 0, answered = 1, in_service = 255 };
inline UpState LP_UP_STATE = UpState::announcing;

// By the line-processor number in a command.
enum class Layer3State : uint8_t { down = 0, acknowledged = 1, configured = 2 };
inline std::array<Layer3State, 3> LPL3_STS{};
inline std::array<Layer3State, 3> L3STATE{};

// Whether to obey a command for that line processor: it is this one, or one that is not up.
bool acts_for(uint8_t line_processor);

inline Country COUNTRY_CODE_1 = Country::korea;
inline bool in_spain() { return COUNTRY_CODE_1 == Country::spain; }

inline bool in_country(Country country) { return COUNTRY_CODE_1 == country; }

// Trunk-card options: 1 selects the smaller card.
inline uint8_t TRKA_CARD = 0;
inline uint8_t TRK67_CARD = 0;

enum class CodecLaw : uint8_t { mu_law = 0, a_law = 1 };
inline CodecLaw SYSTEM_CODEC = CodecLaw::a_law;
inline bool CODEC_EXIST = false;  // the MP has sent the law; station bring-up waits for it
void system_coding(CodecLaw law);

inline uint8_t RING_FREQUENCY = 0;
void ring_mode(uint8_t mode);

}  // namespace sp
