# DX7 SysEx as it arrives from a host or a hardware input, and .syx file contents: the
# acceptance rules, the messages built in reply and the cartridge a file stands for.
kovra_fuzz_target(fuzz_dx7_sysex ${CMAKE_CURRENT_SOURCE_DIR}/Dx7SysexFuzz.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Dx7SysexCorpus kovra_patches)
