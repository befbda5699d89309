kovra_fuzz_target(fmx_program_list_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/FmxProgramListFuzz.cpp "" kovra_engine)
