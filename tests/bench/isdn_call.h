// The host's time for one BRI call, on our side of the line and on libpri's.
#pragma once

namespace bench {

// Of the MP's request for a speech call from 201 to 5551.
constexpr const char* setup_data = R"(@14 "V" 00 01 @34 04 03 @42 "5551" "201")";

// The id that the MP gets with the access's nth incoming call.
constexpr unsigned offered_call_id(unsigned n) { return 128 + n % 127; }

enum class Direction { outgoing, incoming };

// Medians, in microseconds.
struct CallFigures {
  double brimod = 0;
  double libpri = 0;
};

// Needs a fresh cabinet. Throws script::Failure if a call goes wrong.
CallFigures measure_calls(Direction direction);

}  // namespace bench
