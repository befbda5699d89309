# DX7 voice bytes from cartridges, SysEx and states: unpacking, names, and an FM note
# playing whatever bytes arrive, under hostile controls and MTS-ESP answers.
kovra_fuzz_target(fuzz_dx7_voice ${CMAKE_CURRENT_SOURCE_DIR}/Dx7VoiceFuzz.cpp "" kovra_patches)
