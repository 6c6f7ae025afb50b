// Information elements between their two forms: octets in a message, and instances in a primitive.
#pragma once

#include <optional>

#include "brm_v/appl/init/ns_primitive.h"
#include "isdn_kit/q931/message.h"
#include "isdn_kit/state_table.h"

namespace brm::q931 {

using IeSet = EnumSet<Ie>;

// Adds the primitive's elements that are `wanted`, in the order of the standard. False if one of them had
// to be left out for its size.
bool encode_elements(const NsReader& primitive, IeSet wanted, MessageWriter& message);

// Adds the message's elements that are `wanted` and that the primitive can carry. Those with invalid
// content are left out, as are repetitions that the standard does not allow.
void decode_elements(const Message& message, IeSet wanted, NsWriter& primitive);

// A field of an element's first occurrence; nothing when the element is missing or invalid.
std::optional<uint8_t> read_field(const Message& message, Ie element, size_t field);

// Why a message cannot be acted on, if so: its mandatory element is missing or invalid, or it has an
// unknown one that must be understood.
std::optional<Cause> find_fault(const Message& message, std::optional<Ie> mandatory);

}  // namespace brm::q931
