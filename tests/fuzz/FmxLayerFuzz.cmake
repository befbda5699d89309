kovra_fuzz_target(fmx_layer_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/FmxLayerFuzz.cpp "" kovra_engine)
target_sources(fmx_layer_fuzz PRIVATE
    ${PROJECT_SOURCE_DIR}/engine/FmxProgram.cpp
    ${PROJECT_SOURCE_DIR}/engine/FmxProgramFormat.cpp
    ${PROJECT_SOURCE_DIR}/engine/FmxLayer.cpp
    ${PROJECT_SOURCE_DIR}/engine/FmxLayerRender.cpp)
