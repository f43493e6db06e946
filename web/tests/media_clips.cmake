# Makes the clips of the media tests in the release build, which the page's measurements are
# compared with, where that build's tests have not made them yet. Run by ctest before the
# browser tests that measure.
set(binary_dir ${SOURCE_DIR}/build/release)
file(GLOB made ${binary_dir}/tests/media/clips/*/h264.mp4)
if(made)
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build --preset release --target media_tests
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${binary_dir}/tests/media/media_tests --gtest_brief=1
                WORKING_DIRECTORY ${binary_dir}/tests/media COMMAND_ERROR_IS_FATAL ANY)
