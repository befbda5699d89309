# Bank, patch and bare "XPAR" images from files and the plug-in state.
kovra_fuzz_target(fuzz_patch_file ${CMAKE_CURRENT_SOURCE_DIR}/PatchFileFuzz.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/PatchFileCorpus kovra_patches)
