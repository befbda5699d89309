/*
 * Writes an assignment as text and copies its four values into and out of the live object, field
 * by field, so the four are not one atomic snapshot.
 */
#include "ControllerAssignments.h"

std::string assignmentText (const statetext::ControllerAssignmentValues& a)
{
    return std::to_string (a.range) + (a.pitch ? " 1" : " 0") + (a.amp ? " 1" : " 0") + (a.egBias ? " 1" : " 0");
}

void applyAssignment (ControllerAssignment& a, const statetext::ControllerAssignmentValues& v) noexcept
{
    a.range = v.range;
    a.pitch = v.pitch;
    a.amp = v.amp;
    a.egBias = v.egBias;
}

statetext::ControllerAssignmentValues valuesOf (const ControllerAssignment& a) noexcept
{
    return { a.range.load(), a.pitch.load(), a.amp.load(), a.egBias.load() };
}
