kovra_fuzz_target(fmx_program_list_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/FmxProgramListFuzz.cpp "" kovra_engine)
target_sources(fmx_program_list_fuzz PRIVATE
    ${PROJECT_SOURCE_DIR}/engine/FmxProgram.cpp
    ${PROJECT_SOURCE_DIR}/engine/FmxProgramFormat.cpp
    ${PROJECT_SOURCE_DIR}/engine/FmxProgramList.cpp)
