# A JUCE-free library of one folder: every .cpp in it and its subfolders. Other folders include
# its headers by their path from the root, "<folder>/<subfolder>/<Header>.h".
function(kovra_library name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARGN})
        kovra_warnings(${name})
        # Linked into the plug-in's shared module, symbols of default visibility would be
        # exported and every call between our own functions would go through the module's
        # lookup table and could not be inlined; hidden, they are plain direct calls.
        set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
        # libFuzzer steers by the coverage of the code under test, so the libraries that
        # hold the readers are instrumented too, not only the fuzz targets.
        if(KOVRA_SANITIZE AND KOVRA_HAVE_LIBFUZZER)
            target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
        endif()
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
endfunction()
