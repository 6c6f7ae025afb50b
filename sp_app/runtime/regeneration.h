#pragma once

namespace sp {

// Rebuilds the fixed fields of one table in each call, as a repair after a stray write. It is not scheduled.
void db_regen();

}  // namespace sp
