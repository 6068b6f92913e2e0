# The tests about the Windows platform's own code, which ctest runs under wine (tools/wine.sh):
# the cores by the process's affinity and its job's CPU rate; and, natively, the instructions in
# the binaries, where no aligned move of a 32- or 64-byte vector may be left.
add_executable(cores_tests windows_cores_test.cpp)
target_link_libraries(cores_tests PRIVATE platform GTest::gtest_main)
gtest_discover_tests(cores_tests DISCOVERY_MODE PRE_TEST)

find_program(OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
list(JOIN RAYDEMO_WIDE_TARGETS "," wide_targets)
add_test(NAME demo_instructions
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/instructions-test.sh ${OBJDUMP} ${wide_targets}
                 --no-aligned-wide-moves $<TARGET_FILE:${RAYDEMO_RAW_PROGRAM}> $<TARGET_FILE:capture>
                 $<TARGET_FILE:benchmark> $<TARGET_FILE:frame_tests> $<TARGET_FILE:target_tests>)
