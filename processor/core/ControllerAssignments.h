#pragma once

#include "engine/dx7/ControllerAssignment.h"
#include "processor/core/StateText.h"

#include <string>

// A controller source's assignment as the plug-in state and the settings file store it,
// "%d %d %d %d": the range, then the pitch, amp and EG-bias flags as 1 or 0. Read back with
// statetext::parseControllerAssignment. Any thread but the audio thread.
std::string assignmentText (const statetext::ControllerAssignmentValues& a);
void applyAssignment (ControllerAssignment& a, const statetext::ControllerAssignmentValues& v) noexcept;
statetext::ControllerAssignmentValues valuesOf (const ControllerAssignment& a) noexcept;
