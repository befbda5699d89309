kovra_fuzz_target(fmx_layer_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/FmxLayerFuzz.cpp "" kovra_engine)
