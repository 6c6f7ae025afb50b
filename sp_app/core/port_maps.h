// The maps between the MP's ports, the line circuits and the channels of the time switch.
#pragma once

#include <optional>

#include "platform/io.h"
#include "sp_app/core/numbers.h"

namespace sp {

constexpr unsigned line_processor_count = 2;

// The first and last system port of each line processor.
constexpr std::array<SystemPort, line_processor_count> LPNO2SNO{SystemPort{0}, SystemPort{192}};
constexpr std::array<SystemPort, line_processor_count> LPNO2ENO{SystemPort{191}, SystemPort{383}};

constexpr PerSlot<LocalPort> SLOT2SNO{{LocalPort{0}, LocalPort{64}, LocalPort{128}}};
constexpr PerSlot<HwPort> SLOT2HNO{{HwPort{0}, HwPort{32}, HwPort{64}}};
constexpr PerSlot<PhysicalAddress> SLOT2ADDR{{0x11850000, 0x11800000, 0x11810000}};

// A card slot's 64 system ports map twice onto its 32 circuits.
extern const Table<LocalPort, HwPort> SNO2HNO;
extern const Table<LocalPort, Slot> SNO2CARD;
extern const PerPort<LocalPort> HNO2SNO;
extern const PerPort<Slot> HNO2CARD;
extern const PerPort<uint16_t> HNO2CH;

// On ordinary, T1 and E1 cards; no_channel where the port has none.
extern const Table<LocalPort, Channel> SNO2CH;
extern const Table<LocalPort, Channel> SNO2CH_T1;
extern const Table<LocalPort, Channel> SNO2CH_E1;

inline uint8_t CUR_LPNO = 0;  // this line processor's number, below line_processor_count
inline uint16_t FIRST_PORT = 0;

void ini_sno2ch();
void portno_gen();

// CUR_LPNO when the port lies in this line processor's range, else no_line_processor.
constexpr uint8_t no_line_processor = 3;
uint8_t Find_LP(SystemPort port);

// Whether the port is this line processor's.
inline bool Port2LP(SystemPort port) { return Find_LP(port) == CUR_LPNO; }

// For a port number from outside: nothing when it lies beyond the maps.
std::optional<LocalPort> mapped_port(SystemPort port);

// The same, and nothing when the port is another line processor's.
std::optional<LocalPort> local_port(SystemPort port);
std::optional<HwPort> hardware_port(SystemPort port);

inline SystemPort system_port(LocalPort port) { return SystemPort(FIRST_PORT + port.value); }
inline SystemPort system_port(HwPort port) { return system_port(HNO2SNO[port]); }

}  // namespace sp
