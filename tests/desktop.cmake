# The tests about the desktop platform's own program and system: the real demo binary, its window
# and its start for people, its end when the display goes, the audio slot and its files through POSIX's FIFOs and pipes, with
# SDL_MixAudio wrapped through the dynamic linker, the capture tool, the SDL library loaded, the
# CPU quotas of Linux's control groups, glibc's sines against their table, a renderer short of
# address space, the instructions in the binaries, and the installer's wait for another package
# manager.
add_executable(cores_tests desktop_cores_test.cpp)
target_link_libraries(cores_tests PRIVATE platform GTest::gtest_main)
# A reader that walks for ever is stopped, and fails, within a minute.
gtest_discover_tests(cores_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 60)

# The table of glibc's sines and cosines against this machine's glibc.
add_executable(glibc_tests glibc_trig_test.cpp)
target_link_libraries(glibc_tests PRIVATE definition GTest::gtest_main)
gtest_discover_tests(glibc_tests DISCOVERY_MODE PRE_TEST)

add_executable(renderer_limits_tests renderer_limits_test.cpp)
target_link_libraries(renderer_limits_tests PRIVATE surfaces fast_frame_probe digest
                                                    GTest::gtest_main)
gtest_discover_tests(renderer_limits_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS thread)

# The real demo binary, driven through a preloaded wrapper of SDL_Flip.
add_library(flip_shim MODULE flip_shim.cpp)
target_link_libraries(flip_shim PRIVATE SDL::SDL definition digest ${CMAKE_DL_LIBS})
add_test(NAME demo_end_to_end
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e-test.sh $<TARGET_FILE:${RAYDEMO_RAW_PROGRAM}>
                 $<TARGET_FILE:flip_shim> $<TARGET_FILE:capture>)

# Where wide instructions, fused multiply-adds and reciprocal approximations may be in the demo:
# wide ones only in the namespaces of the targets that need more than the baseline.
if(RAYDEMO_FAMILY STREQUAL "x86-64")
  find_program(OBJDUMP objdump REQUIRED)
  list(JOIN RAYDEMO_WIDE_TARGETS "," wide_targets)
  add_test(NAME demo_instructions
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/instructions-test.sh ${OBJDUMP} ${wide_targets}
                   $<TARGET_FILE:${RAYDEMO_RAW_PROGRAM}> $<TARGET_FILE:frame_tests> $<TARGET_FILE:target_tests>)
endif()

find_program(XVFB_RUN xvfb-run REQUIRED)
# Without -noreset the server resets when its last client leaves, and SDL opens the display twice.
add_test(NAME demo_x11_window
         COMMAND ${XVFB_RUN} -a -s "-screen 0 640x480x24 -noreset"
                 ${CMAKE_CURRENT_SOURCE_DIR}/x11-test.sh 320x240 $<TARGET_FILE:${RAYDEMO_RAW_PROGRAM}>)
# Without standard error: on a machine without a sound card, ALSA writes to it.
add_test(NAME demo_x11_without_stderr
         COMMAND ${XVFB_RUN} -a -s "-screen 0 640x480x24 -noreset"
                 ${CMAKE_CURRENT_SOURCE_DIR}/x11-test.sh 320x240 $<TARGET_FILE:${RAYDEMO_RAW_PROGRAM}>)
set_tests_properties(demo_x11_without_stderr PROPERTIES ENVIRONMENT
                     "X11_TEST_STDERR=closed;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp")
# The X server killed under the demo and under raydemo, and a display where none answers.
add_test(NAME demo_display_lost
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/display-test.sh $<TARGET_FILE:${RAYDEMO_RAW_PROGRAM}>
                 $<TARGET_FILE:raydemo>)
set_tests_properties(demo_display_lost PROPERTIES ENVIRONMENT LSAN_OPTIONS=detect_leaks=0)
set_tests_properties(demo_x11_window PROPERTIES ENVIRONMENT
                     LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp)

add_executable(audio_tests audio_test.cpp audio_support.cpp mixed_bytes.cpp)
target_link_libraries(audio_tests PRIVATE audio GTest::gtest_main ${CMAKE_DL_LIBS} Threads::Threads)
gtest_discover_tests(audio_tests DISCOVERY_MODE PRE_TEST)

add_executable(audio_thread_test audio_thread_test.cpp audio_support.cpp)
target_link_libraries(audio_thread_test PRIVATE audio GTest::gtest_main ${CMAKE_DL_LIBS} Threads::Threads)
add_test(NAME audio_threads COMMAND audio_thread_test)
set_tests_properties(audio_threads PROPERTIES LABELS thread)

add_executable(wav_fuzz_test wav_fuzz_test.cpp audio_support.cpp)
target_link_libraries(wav_fuzz_test PRIVATE audio GTest::gtest_main ${CMAKE_DL_LIBS} Threads::Threads)
add_test(NAME wav_fuzz COMMAND wav_fuzz_test)
# Chunks may claim gigabytes, which SDL allocates before its read fails; AddressSanitizer would
# take minutes to map each, so there such allocations fail, as they may anywhere.
set_tests_properties(wav_fuzz PROPERTIES ENVIRONMENT
                     ASAN_OPTIONS=max_allocation_size_mb=64:allocator_may_return_null=1)
if(NOT RAYDEMO_SANITIZE)
  find_program(VALGRIND valgrind REQUIRED)
  add_test(NAME wav_fuzz_valgrind
           COMMAND ${VALGRIND} --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite
                   $<TARGET_FILE:wav_fuzz_test>)
  set_tests_properties(wav_fuzz_valgrind PROPERTIES ENVIRONMENT WAV_FUZZ_STRIDE=40)
endif()

# The capture tool's outputs, decoded.
add_executable(capture_tests capture_test.cpp)
target_link_libraries(capture_tests PRIVATE SDL::SDL PNG::PNG GTest::gtest_main)
target_compile_definitions(capture_tests PRIVATE CAPTURE="$<TARGET_FILE:capture>"
                                                 SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(capture_tests capture)
gtest_discover_tests(capture_tests DISCOVERY_MODE PRE_TEST)

add_executable(sdl_library_test sdl_library_test.cpp)
target_link_libraries(sdl_library_test PRIVATE SDL::SDL GTest::gtest_main)
gtest_discover_tests(sdl_library_test DISCOVERY_MODE PRE_TEST)

# tools/install-deps.sh waiting for another package manager, with a lock of the test's own held.
add_test(NAME install_deps_waits_for_the_lock
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install-deps-test.sh
                 ${PROJECT_SOURCE_DIR}/tools/install-deps.sh)

# The README and docs/ against the tree, the tests ctest runs and the tools' options.
find_program(PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_test(NAME docs_say_what_is_so
         COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/docs-test.py ${PROJECT_SOURCE_DIR}
                 ${PROJECT_BINARY_DIR} $<TARGET_FILE:capture> $<TARGET_FILE:benchmark>)

# The capture tool's videos, decoded by ffmpeg and played in Chromium, where it makes them.
if(FFMPEG_FOUND)
  add_test(NAME videos_of_the_demo
           COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/video-test.py $<TARGET_FILE:capture>
                   $<TARGET_FILE:convert-wav>)
  set_tests_properties(videos_of_the_demo PROPERTIES ENVIRONMENT
                       "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp")
endif()

# The architectures check, on builds planted for it (tests/architectures-test.sh).
add_test(NAME architectures_check_says_each_fault
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/architectures-test.sh $<TARGET_FILE:capture>
                 $<TARGET_FILE:make-tune>)

# raydemo, the demo for people: its options, sound, scales and window (tests/raydemo-test.sh).
add_library(mix_shim MODULE mix_shim.cpp)
target_link_libraries(mix_shim PRIVATE SDL::SDL ${CMAKE_DL_LIBS})
add_executable(convert-wav convert_wav.cpp)
target_link_libraries(convert-wav PRIVATE SDL::SDL digest)
add_executable(raydemo_tests raydemo_test.cpp)
target_link_libraries(raydemo_tests PRIVATE program GTest::gtest_main)
gtest_discover_tests(raydemo_tests DISCOVERY_MODE PRE_TEST)
add_test(NAME raydemo_for_people
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/raydemo-test.sh $<TARGET_FILE:raydemo>
                 $<TARGET_FILE:flip_shim> $<TARGET_FILE:mix_shim> $<TARGET_FILE:capture>
                 $<TARGET_FILE:convert-wav> ${PROJECT_VERSION})
# At exit SDL 2 leaves allocations made by libraries it has already unloaded, which no
# suppression can name; the other end-to-end tests check the demo's own leaks.
set_tests_properties(raydemo_for_people PROPERTIES ENVIRONMENT
                     "LSAN_OPTIONS=detect_leaks=0;RAYDEMO_SANITIZE=${RAYDEMO_SANITIZE}")
# The icon in raydemo.exe's resources is the one the program draws.
add_test(NAME windows_icon_is_the_demos
         COMMAND sh -c "$<TARGET_FILE:make-icon> icon.ico && cmp icon.ico ${PROJECT_SOURCE_DIR}/packaging/raydemo.ico")
