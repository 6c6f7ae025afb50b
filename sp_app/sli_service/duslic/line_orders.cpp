#include "sp_app/sli_service/duslic/line_orders.h"

#include "sp_app/sli_service/duslic/channel.h"
#include "sp_app/sli_service/duslic/line_record.h"
#include "sp_app/sli_service/station_record.h"

namespace sp::dxt {

LineMode ordered_mode(Line line) {
  return has_loop_open(porttb[line.port()]) ? LineMode::disabled : LineMode::standby;
}

bool is_cooling(Line line) {
  const LineActivity& activity = activity_of(line);
  return activity.thermal_fault || activity.thermal_recovery;
}

Status follow_orders(Line line) {
  return is_cooling(line) ? Status::ok : DXT_LL_ALM_Line_Mode_Set(line, ordered_mode(line));
}

}  // namespace sp::dxt
