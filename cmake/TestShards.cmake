# Registers the tests of a GoogleTest program with CTest in shards: each
# CTest test runs a share of the program's tests in one process, as
# GoogleTest deals them out (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX).
#
#   tq_add_test_shards(<target> [ENVIRONMENT <var=value>...])
#
# A process of a sanitized test program costs a second or more to start,
# to prepare what its tests share (the application, a year database to
# copy, the fonts) and to end; one per test was most of the suite's time.
# A shard holds about TQ_TESTS_PER_SHARD tests, so that the shards of all
# programs still keep every core busy and no one shard is long. Three sets:
# label "every" runs every test, label "database" only those of the
# suites whose names end in "Db" (the test script's run on PostgreSQL), in
# shards of TQ_DB_TESTS_PER_SHARD: there the tests mostly wait for the
# server (the cut tests stop and start servers of their own), so more and
# shorter shards run side by side. Label "noto" runs the suites of the
# sources that measure texts once more with the Chinese font Noto Sans CJK
# in place of WenQuanYi Micro Hei (tests/support/TestFonts.h).
# The shards are made after each link from the program's list of tests and
# its sources; each costs, for CTest's order on a first run, as many as its
# tests.

set(TQ_TESTS_PER_SHARD 40 CACHE STRING "About how many tests one CTest test runs")
set(TQ_DB_TESTS_PER_SHARD 10 CACHE STRING "About how many database tests one CTest test of the \"database\" set runs")
set(TQ_LIST_TEST_SHARDS ${CMAKE_CURRENT_LIST_DIR}/ListTestShards.cmake)

function(tq_add_test_shards target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENVIRONMENT")
    set(listed ${CMAKE_CURRENT_BINARY_DIR}/${target}_shards.cmake)
    set(included ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
    string(REPLACE ";" "|" environment "${arg_ENVIRONMENT}")
    get_target_property(sources ${target} SOURCES)
    string(REPLACE ";" "|" sources "${sources}")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D NAME=${target} -D PROGRAM=$<TARGET_FILE:${target}> -D OUTPUT=${listed}
                -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -D ENVIRONMENT=${environment} -D SOURCES=${sources}
                -D TESTS_PER_SHARD=${TQ_TESTS_PER_SHARD} -D DB_TESTS_PER_SHARD=${TQ_DB_TESTS_PER_SHARD} -P ${TQ_LIST_TEST_SHARDS}
        BYPRODUCTS ${listed}
        VERBATIM)
    file(WRITE ${included}
        "if(EXISTS \"${listed}\")\n"
        "    include(\"${listed}\")\n"
        "else()\n"
        "    add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${included})
endfunction()
