# Builds the native ostrel-storage (and measured_plan) that the browser tests compare the page with: the release
# preset's, configured first when it never was. Run by ctest before the browser tests.
set(binary_dir ${SOURCE_DIR}/build/release)
if(NOT EXISTS ${binary_dir}/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset release
                  WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build --preset release --target ostrel-storage measured_plan
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
