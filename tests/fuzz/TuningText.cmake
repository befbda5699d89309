# Mutated scale and keyboard-mapping text through the readers, the tuning table, the Scala
# tuning state and the builders.
kovra_fuzz_target(tuning_text_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/TuningTextFuzz.cpp
                  ${CMAKE_CURRENT_SOURCE_DIR}/TuningCorpus kovra_tuning)
