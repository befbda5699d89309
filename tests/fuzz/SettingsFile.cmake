# The settings file as a hand or a damaged disk may leave it: the properties document's reader
# and what each key's text means. The reader uses JUCE's XML parser, which only the sanitizer
# build's processor library compiles (tests/processor).
if(KOVRA_SANITIZE AND KOVRA_SANITIZE_PROCESSOR)
    kovra_fuzz_target(fuzz_settings_file ${CMAKE_CURRENT_SOURCE_DIR}/SettingsFileFuzz.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/SettingsFileCorpus kovra_processor_sanitized kovra_processor_core)
    kovra_borrow_processor_settings(fuzz_settings_file kovra_processor_sanitized)
endif()
