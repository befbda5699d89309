kovra_fuzz_target(fmx_program_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/FmxProgramFuzz.cpp "" kovra_engine)
