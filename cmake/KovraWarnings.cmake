# Warnings are errors in our own code; JUCE's modules keep their own flags.
set(KOVRA_WARNING_FLAGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic -Werror)

function(kovra_warnings target)
    target_compile_options(${target} PRIVATE ${KOVRA_WARNING_FLAGS})
endfunction()

# For our sources compiled inside a JUCE target, whose JUCE sources must not see -Werror.
function(kovra_source_warnings)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${KOVRA_WARNING_FLAGS}")
endfunction()
