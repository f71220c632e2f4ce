# Run by tq_add_test_shards after a test program is linked: asks the
# program for its tests and writes the CTest file of its shards.
#
# Input: NAME, PROGRAM, OUTPUT, WORKING_DIRECTORY, ENVIRONMENT (entries
# separated by "|"), SOURCES (the program's sources, separated by "|"),
# TESTS_PER_SHARD, DB_TESTS_PER_SHARD.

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

# The suites of the sources that measure texts (CutTexts, CutColumnTexts,
# a text's advance or extent): they run again with the other Chinese font.
string(REPLACE "|" ";" sources "${SOURCES}")
set(textSuites "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" measures REGEX "CutTexts\\(|CutColumnTexts\\(|horizontalAdvance\\(|GetTextExtent\\("
         LIMIT_COUNT 1)
    if(measures)
        file(STRINGS "${source}" definitions REGEX "^TEST(_F|_P)?\\([A-Za-z0-9_]+,")
        foreach(definition IN LISTS definitions)
            string(REGEX MATCH "^TEST(_F|_P)?\\(([A-Za-z0-9_]+)," matched "${definition}")
            list(APPEND textSuites "${CMAKE_MATCH_2}")
        endforeach()
    endif()
endforeach()
list(REMOVE_DUPLICATES textSuites)

# "Suite." or "Prefix/Suite.  # TypeParam = ..." starts a suite, indented
# lines are its tests.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(every 0)
set(database 0)
set(texts 0)
set(inDatabaseSuite FALSE)
set(inTextSuite FALSE)
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
        string(REGEX REPLACE "^.*/" "" suite "${CMAKE_MATCH_1}")
        string(REGEX MATCH "Db$" inDatabaseSuite "${suite}")
        list(FIND textSuites "${suite}" found)
        set(inTextSuite FALSE)
        if(found GREATER -1)
            set(inTextSuite TRUE)
        endif()
    elseif(line MATCHES "^  [^ ]")
        math(EXPR every "${every} + 1")
        if(inDatabaseSuite)
            math(EXPR database "${database} + 1")
        endif()
        if(inTextSuite)
            math(EXPR texts "${texts} + 1")
        endif()
    endif()
endforeach()
set(textFilter "")
foreach(suite IN LISTS textSuites)
    list(APPEND textFilter "${suite}.*" "*/${suite}.*")
endforeach()
string(REPLACE ";" ":" textFilter "${textFilter}")

string(REPLACE "|" ";" environment "${ENVIRONMENT}")
set(script "")
# shards(<label> <tests> <tests per shard> <name suffix> <arguments> [<environment>...])
function(shards label tests perShard suffix arguments)
    if(tests EQUAL 0)
        return()
    endif()
    math(EXPR count "(${tests} + ${perShard} - 1) / ${perShard}")
    math(EXPR cost "(${tests} + ${count} - 1) / ${count}")
    math(EXPR last "${count} - 1")
    set(variables ${environment} ${ARGN})
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(test "${NAME}${suffix} ${number}/${count}")
        string(APPEND script
            "add_test([==[${test}]==] [==[${PROGRAM}]==] ${arguments})\n"
            "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
            " ENVIRONMENT [==[${variables};GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=${index}]==]"
            " LABELS ${label} COST ${cost} TIMEOUT 1200)\n")
    endforeach()
    set(script "${script}" PARENT_SCOPE)
endfunction()
shards(every ${every} ${TESTS_PER_SHARD} "" "")
shards(database ${database} ${DB_TESTS_PER_SHARD} " Db" "[==[--gtest_filter=*Db.*]==]")
shards(noto ${texts} ${TESTS_PER_SHARD} " Noto" "[==[--gtest_filter=${textFilter}]==]" TQ_TEST_CJK_FONT=noto)
file(WRITE ${OUTPUT} "${script}")
