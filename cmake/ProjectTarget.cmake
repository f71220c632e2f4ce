# Compile settings shared by every target of our own: warnings (as errors
# when TQ_WERROR is on), the sanitizers of the test build, and batches.
#
# A target compiles its files in batches of 16: the headers a batch shares
# are parsed once, and a build from scratch (CI's, on two cores) takes a
# fraction of the time. Names at file scope (anonymous namespaces
# included) must therefore differ between the files of one target; what
# two files share belongs in a header.

if(TQ_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

function(tq_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
    if(TQ_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()
