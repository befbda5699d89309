# The plug-in state through setStateInformation: raw blobs, XML text, and a saved document
# with one value replaced. It needs the processor with JUCE, which only the sanitizer build
# compiles as a library of its own (tests/processor); its readers of bytes and texts live in
# the instrumented processor core and patch libraries.
if(KOVRA_SANITIZE AND KOVRA_SANITIZE_PROCESSOR)
    kovra_fuzz_target(fuzz_plugin_state ${CMAKE_CURRENT_SOURCE_DIR}/PluginStateFuzz.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/PluginStateCorpus kovra_processor_sanitized kovra_processor_core)
    kovra_borrow_processor_settings(fuzz_plugin_state kovra_processor_sanitized)
endif()
# Each input leaves a long-lived instance behind it whose allocations change, so libFuzzer's
# per-input leak check would run every input twice and scan the whole heap (a fifth of the
# speed); the processor's own tests run the same restores with the leak check.
if(TARGET fuzz_plugin_state AND KOVRA_SANITIZE)
    set_tests_properties(fuzz.fuzz_plugin_state PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
