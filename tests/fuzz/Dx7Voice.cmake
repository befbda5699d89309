# DX7 voice bytes from cartridges, SysEx and states: unpacking, names, and an FM note
# playing whatever bytes arrive, under hostile controls and MTS-ESP answers.
kovra_fuzz_target(fuzz_dx7_voice ${CMAKE_CURRENT_SOURCE_DIR}/Dx7VoiceFuzz.cpp "" kovra_patches)

if(KOVRA_HAVE_LIBFUZZER AND KOVRA_SANITIZE)
    target_compile_options(kovra_engine PRIVATE -fsanitize=fuzzer-no-link)
    target_compile_options(kovra_patches PRIVATE -fsanitize=fuzzer-no-link)
endif()
