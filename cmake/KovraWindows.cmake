# The 64-bit Windows build, cross-compiled with MinGW-w64 (cmake/MinGW-w64-x86_64.cmake) and
# tested under Wine. Included by the top-level CMakeLists.txt before any target exists.

# Debian's JUCE package keeps its CMake config in the build machine's multiarch folder, which a
# search for the Windows target does not look in. Its juceaide is a program of the build machine,
# which is what the build runs.
if(NOT JUCE_DIR)
    file(GLOB kovra_juce_dirs /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake/JUCE-*)
    list(GET kovra_juce_dirs -1 kovra_juce_dir)
    set(JUCE_DIR ${kovra_juce_dir} CACHE PATH "Debian's JUCE CMake config")
endif()

# The image codecs JUCE's graphics code links, built by tools/build-windows-codecs.sh, and
# zlib from Debian's MinGW package. A synth reads no FLAC or Ogg Vorbis files, so JUCE's
# readers of those are left out here; the definitions reach every JUCE target through the
# codec target they all link.
set(KOVRA_WINDOWS_CODECS "" CACHE PATH "Prefix holding libpng and libjpeg built for MinGW-w64")
foreach(lib png16 jpeg)
    if(NOT EXISTS "${KOVRA_WINDOWS_CODECS}/lib/lib${lib}.a")
        message(FATAL_ERROR "lib${lib}.a is not in KOVRA_WINDOWS_CODECS (\"${KOVRA_WINDOWS_CODECS}\"): "
                            "run tools/build-windows-codecs.sh, or `make windows`")
    endif()
endforeach()
find_library(KOVRA_MINGW_ZLIB NAMES libz.a REQUIRED)
add_library(PkgConfig::CODECS INTERFACE IMPORTED)
target_include_directories(PkgConfig::CODECS INTERFACE ${KOVRA_WINDOWS_CODECS}/include)
# libpng needs zlib, so zlib comes after it.
target_link_libraries(PkgConfig::CODECS INTERFACE
    ${KOVRA_WINDOWS_CODECS}/lib/libpng16.a ${KOVRA_WINDOWS_CODECS}/lib/libjpeg.a ${KOVRA_MINGW_ZLIB})
target_compile_definitions(PkgConfig::CODECS INTERFACE JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)

# GoogleTest from Debian's sources, built for the target like everything else.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Its own CMake files name the targets GTest::gtest and GTest::gtest_main.
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# kovra_windows_path(<out> <absolute path>): a path of this machine as a Windows program sees
# it. Under Wine the Unix file system is drive Z:, and Windows takes no path without a drive.
function(kovra_windows_path out path)
    if(CMAKE_HOST_UNIX AND NOT path MATCHES "^[A-Za-z]:")
        set(path "Z:${path}")
    endif()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

# <cmath>'s M_PI and friends, which Windows' C library declares only on request.
add_compile_definitions(_USE_MATH_DEFINES)

# Every test program runs under Wine, in a Wine prefix of the build's own.
set(KOVRA_WINE_FOLDER ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/run-under-wine.sh ${KOVRA_WINE_FOLDER})

# Under Wine every process start costs a good part of a second, so a test program runs whole
# (in KOVRA_WINE_SHARDS parts, side by side, through GoogleTest's own sharding) rather than once
# per test as gtest_discover_tests registers them on Linux. This takes the place of
# GoogleTest's gtest_discover_tests for every caller, with the arguments they use: TEST_PREFIX,
# TEST_FILTER, PROPERTIES. A program whose tests must run one at a time runs in one part.
set(KOVRA_WINE_SHARDS 4 CACHE STRING "Parts each test program runs in under Wine")
include(GoogleTest)
function(gtest_discover_tests target)
    cmake_parse_arguments(ARG "" "TEST_PREFIX;TEST_FILTER;DISCOVERY_TIMEOUT" "PROPERTIES" ${ARGN})
    set(filter "*")
    if(ARG_TEST_FILTER)
        set(filter "${ARG_TEST_FILTER}")
    endif()
    set(shards ${KOVRA_WINE_SHARDS})
    if("RUN_SERIAL" IN_LIST ARG_PROPERTIES)
        set(shards 1)
    endif()
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
        set(name "${ARG_TEST_PREFIX}${target}.${shard}")
        add_test(NAME ${name} COMMAND ${target} --gtest_filter=${filter} --gtest_brief=1)
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}"
            LABELS windows TIMEOUT 600)
        if(ARG_PROPERTIES)
            # ENVIRONMENT given by the caller adds to the shard's own.
            cmake_parse_arguments(PROP "" "ENVIRONMENT" "" ${ARG_PROPERTIES})
            if(PROP_ENVIRONMENT)
                set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${PROP_ENVIRONMENT})
            endif()
            if(PROP_UNPARSED_ARGUMENTS)
                set_tests_properties(${name} PROPERTIES ${PROP_UNPARSED_ARGUMENTS})
            endif()
        endif()
    endforeach()
endfunction()
