# Each layer's library puts on its include path only its own folders, so a
# file can include its own layer and the layers it links (below it), never
# one above: an upward include does not compile. The folders are offered
# under a directory of the build tree that holds links to them and nothing
# else (the repository root is on no include path).
#
#   tq_layer_includes(<target> <name>=<folder> ...)
# offers <folder> (relative to the calling CMakeLists.txt) as "<name>/".

function(tq_layer_includes target)
    set(root "${CMAKE_BINARY_DIR}/include/${target}")
    file(MAKE_DIRECTORY "${root}")
    foreach(entry IN LISTS ARGN)
        string(REPLACE "=" ";" parts "${entry}")
        list(GET parts 0 name)
        list(GET parts 1 folder)
        get_filename_component(folder "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        file(CREATE_LINK "${folder}" "${root}/${name}" SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC "${root}")
endfunction()
