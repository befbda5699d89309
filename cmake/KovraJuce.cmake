# The JUCE side of the processor and editor sources, shared by the two targets that compile
# them: the plug-in "Kovra" in the main build and kovra_processor_sanitized in the sanitizer
# build. Each adds its own extras (plug-in formats, parameter IDs, the standalone switch).

# The definitions and JUCE modules every build of the processor sources uses. The modules
# stay private; the definitions and JUCE's recommended flags reach whatever links <target>.
function(kovra_juce_processor_settings target)
    target_compile_definitions(${target}
        PUBLIC
            JUCE_WEB_BROWSER=0
            JUCE_USE_CURL=0
            JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_REPORT_APP_USAGE=0
        PRIVATE
            KOVRA_VERSION="${PROJECT_VERSION}")  # the About box's
    target_link_libraries(${target}
        PRIVATE
            juce::juce_audio_utils
            juce::juce_audio_devices
            juce::juce_gui_extra
            PkgConfig::CODECS
        PUBLIC
            juce::juce_recommended_config_flags)
endfunction()

# The processor and editor sources that the two targets compile: processor/ without its
# JUCE-free core (a library of its own), and ui/ with all its subfolders.
function(kovra_plugin_sources out)
    file(GLOB processor_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/processor/*.cpp)
    file(GLOB_RECURSE ui_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/ui/*.cpp)
    set(${out} ${processor_sources} ${ui_sources} PARENT_SCOPE)
endfunction()

# Compiles <target> (a test, benchmark or fuzz target that includes the processor headers)
# with <processor>'s own include folders and definitions. Linking alone passes on only the
# interface ones, not the JUCE module folders or the plug-in's JucePlugin_* settings that the
# headers need. The caller links <processor> itself.
function(kovra_borrow_processor_settings target processor)
    target_include_directories(${target} PRIVATE
        ${PROJECT_SOURCE_DIR} $<TARGET_PROPERTY:${processor},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:${processor},COMPILE_DEFINITIONS>)
endfunction()

# A program that loads the built Kovra.vst3 bundle through JUCE's own VST 3 hosting classes,
# as a DAW does: the test host library and the whole-plug-in benchmark.
function(kovra_juce_host_settings target)
    target_link_libraries(${target}
        PRIVATE
            juce::juce_audio_processors
            juce::juce_audio_utils
            PkgConfig::CODECS
        PUBLIC
            juce::juce_recommended_config_flags)
    target_compile_definitions(${target}
        PUBLIC
            JUCE_PLUGINHOST_VST3=1
            JUCE_PLUGINHOST_LADSPA=0
            JUCE_PLUGINHOST_LV2=0
            JUCE_WEB_BROWSER=0
            JUCE_USE_CURL=0
            JUCE_STANDALONE_APPLICATION=1
            JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_REPORT_APP_USAGE=0
            JUCE_MODAL_LOOPS_PERMITTED=0)
endfunction()
