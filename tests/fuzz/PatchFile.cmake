# Bank, patch and bare "XPAR" images from files and the plug-in state.
kovra_fuzz_target(fuzz_patch_file ${CMAKE_CURRENT_SOURCE_DIR}/PatchFileFuzz.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/PatchFileCorpus kovra_patches)

# libFuzzer steers by the coverage of the code under test: instrument the library the
# readers live in, not only the fuzz target itself.
if(KOVRA_HAVE_LIBFUZZER AND KOVRA_SANITIZE)
    target_compile_options(kovra_patches PRIVATE -fsanitize=fuzzer-no-link)
endif()
