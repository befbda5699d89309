/*
 * Supplies one lazily built default table to states that do not override tuningTable.
 */
#include "TuningState.h"

#include "TuningTable.h"

const Tunings::TuningTable& TuningState::tuningTable() const
{
    static const Tunings::TuningTable defaultTable; // thread-safe one-time construction
    return defaultTable;
}
