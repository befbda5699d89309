#pragma once

#include "PatchRecord.h"

#include "engine/fmx/FmxProgram.h"

// A library record from an FMX program, as the FMX file and list loaders hand programs to
// the library: the DX7 initial voice named after the program, category "FMX", extended
// values that carry the program's unison and effect settings, and the program's bytes.
// The record's user wave is left as the caller prepared it. Uses no processor state; any
// thread.
namespace xdsp
{
void patchFromFmxProgram (const FmxProgram& program, PatchRecord& record);
} // namespace xdsp
