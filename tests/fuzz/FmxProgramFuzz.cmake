# The readers' own sources are compiled into the fuzz targets (here and in the other Fmx*
# targets) so libFuzzer's coverage sees them; the library's copies are then not linked.
kovra_fuzz_target(fmx_program_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/FmxProgramFuzz.cpp "" kovra_engine)
target_sources(fmx_program_fuzz PRIVATE
    ${PROJECT_SOURCE_DIR}/engine/FmxProgram.cpp
    ${PROJECT_SOURCE_DIR}/engine/FmxProgramFormat.cpp)
