# The entries of bank, patch, FMX program and SysEx files, and banks into slots and back.
kovra_fuzz_target(fuzz_library_entries ${CMAKE_CURRENT_SOURCE_DIR}/LibraryEntriesFuzz.cpp
    "${CMAKE_CURRENT_SOURCE_DIR}/LibraryEntriesCorpus;${CMAKE_CURRENT_SOURCE_DIR}/PatchFileCorpus;${CMAKE_CURRENT_SOURCE_DIR}/Dx7SysexCorpus" kovra_patches)
