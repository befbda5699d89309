# The pages of an FMX program list as banks.
kovra_fuzz_target(fuzz_fmx_list_page ${CMAKE_CURRENT_SOURCE_DIR}/FmxListPageFuzz.cpp
    "${CMAKE_CURRENT_SOURCE_DIR}/LibraryEntriesCorpus" kovra_patches)
