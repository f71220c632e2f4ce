# Compile settings shared by every target of our own: warnings (as errors
# when TQ_WERROR is on) and the sanitizers of the test build.

if(TQ_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

function(tq_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
    if(TQ_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
