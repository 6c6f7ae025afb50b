// Message waiting: a lamp signal that the chip times itself, or in some countries a reversal that we time.
#pragma once

#include "sp_app/sli_service/duslic/chip.h"

namespace sp::dxt {

// A line that is busy or ringing refuses the lamp without an error; its return to idle asks again.
Status DXT_MWI_CONTROL(Line line, bool on);

// Every 100 ms.
void DXT_PRS_MWI_CONTROL();

// 0C/2, once the port's mwi_state has been set.
void message_waiting_changed(Line line);

// Around ringing and calls; they do nothing unless a message waits.
void hide_waiting_message(Line line);
void relight_lamp(Line line);

// For a line that is back in standby by itself: the next trigger asks for the lamp again, which a line that
// is busy or ringing by then refuses.
void relight_lamp_later(Line line);

// Chips that have been loaded again know nothing of the messages that wait.
void restore_lamps(Module module);

}  // namespace sp::dxt
