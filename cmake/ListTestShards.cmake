# Run by tq_add_test_shards after a test program is linked: asks the
# program for its tests and writes the CTest file of its shards.
#
# Input: NAME, PROGRAM, OUTPUT, WORKING_DIRECTORY, ENVIRONMENT (entries
# separated by "|"), TESTS_PER_SHARD, DB_TESTS_PER_SHARD.

execute_process(COMMAND ${PROGRAM} --gtest_list_tests
    WORKING_DIRECTORY ${WORKING_DIRECTORY}
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "${PROGRAM} could not list its tests (${result}):\n${errors}")
endif()

# "Suite." or "Prefix/Suite.  # TypeParam = ..." starts a suite, indented
# lines are its tests.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(every 0)
set(database 0)
set(inDatabaseSuite FALSE)
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
        string(REGEX MATCH "Db$" inDatabaseSuite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  [^ ]")
        math(EXPR every "${every} + 1")
        if(inDatabaseSuite)
            math(EXPR database "${database} + 1")
        endif()
    endif()
endforeach()

string(REPLACE "|" ";" environment "${ENVIRONMENT}")
set(script "")
# shards(<label> <tests> <tests per shard> <name suffix> <arguments>)
function(shards label tests perShard suffix arguments)
    if(tests EQUAL 0)
        return()
    endif()
    math(EXPR count "(${tests} + ${perShard} - 1) / ${perShard}")
    math(EXPR cost "(${tests} + ${count} - 1) / ${count}")
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(test "${NAME}${suffix} ${number}/${count}")
        string(APPEND script
            "add_test([==[${test}]==] [==[${PROGRAM}]==] ${arguments})\n"
            "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
            " ENVIRONMENT [==[${environment};GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=${index}]==]"
            " LABELS ${label} COST ${cost} TIMEOUT 1200)\n")
    endforeach()
    set(script "${script}" PARENT_SCOPE)
endfunction()
shards(every ${every} ${TESTS_PER_SHARD} "" "")
shards(database ${database} ${DB_TESTS_PER_SHARD} " Db" "[==[--gtest_filter=*Db.*]==]")
file(WRITE ${OUTPUT} "${script}")
