if(KOVRA_SANITIZE)
    set(KOVRA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${KOVRA_SANITIZER_FLAGS})
    add_link_options(${KOVRA_SANITIZER_FLAGS})
endif()

# libFuzzer comes with clang; with another compiler a fuzz target is a bounded mutation
# loop over its seed corpus (tests/fuzz/FuzzMain.cpp).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(KOVRA_HAVE_LIBFUZZER ON)
else()
    set(KOVRA_HAVE_LIBFUZZER OFF)
endif()
