# The plug-in: VST 3 and Standalone from one shared-code target "Kovra". Windows gets the
# VST 3 module alone: its Standalone window and audio devices cannot be tried on the build
# machine, where the Windows build runs under Wine without a display or a sound card.
if(WIN32)
    set(kovra_formats VST3)
else()
    set(kovra_formats VST3 Standalone)
endif()
juce_add_plugin(Kovra
    PRODUCT_NAME "Kovra"
    VERSION 1.0.0
    COMPANY_NAME "Kovra"
    PLUGIN_MANUFACTURER_CODE Kvra
    PLUGIN_CODE Kvfm
    FORMATS ${kovra_formats}
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Instrument Synth
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_link_libraries(Kovra PRIVATE kovra_processor_core kovra_factory_banks_data)
kovra_juce_processor_settings(Kovra)
target_compile_definitions(Kovra
    PUBLIC
        JUCE_VST3_CAN_REPLACE_VST2=0
        # VST 3 hosts deliver mod wheel, pitch bend and controllers only through the
        # wrapper's MIDI-controller emulation.
        JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=1
        # A VST 3 parameter's ID is the hash of its identifier, which is its name: the 315
        # names never change, so the IDs hosts store in projects stay the same in every
        # build (a test checks all of them against the hash and for clashes).
        JUCE_FORCE_USE_LEGACY_PARAM_IDS=0)

kovra_plugin_sources(plugin_sources)
target_sources(Kovra PRIVATE ${plugin_sources})
kovra_source_warnings(${plugin_sources})
target_include_directories(Kovra PRIVATE ${PROJECT_SOURCE_DIR})
