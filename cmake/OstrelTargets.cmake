# Warnings for the project's own targets.
function(ostrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(OSTREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library of one layer: sources given, headers found from the repository root.
function(ostrel_library target)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;LIBS" ${ARGN})
  # WebAssembly has no shared libraries: the web build links every layer into the module.
  if(ARG_SHARED AND NOT OSTREL_WEB)
    add_library(${target} SHARED ${ARG_SOURCES})
    # Where the package installs it, so that the programs find it through one RUNPATH.
    set_target_properties(${target} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${OSTREL_PRIVATE_LIBDIR})
  else()
    add_library(${target} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  ostrel_warnings(${target})
endfunction()

# A private library loaded through PrivateLibraryTable: built into the private folder, its one
# table function its only exported symbol, installed with the command-line package.
function(ostrel_private_module target)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;SYMBOL" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  ostrel_warnings(${target})
  set(exports ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
  file(WRITE ${exports} "{ global: ${ARG_SYMBOL}; local: *; };\n")
  target_link_options(${target} PRIVATE -Wl,--version-script=${exports})
  if(NOT OSTREL_SANITIZE)
    # Every symbol it needs comes from the libraries it names (a sanitizer's runtime would not).
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    PREFIX lib
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${OSTREL_PRIVATE_LIBDIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${exports}
    # Beside the private libraries it may link.
    INSTALL_RPATH "$ORIGIN"
    BUILD_WITH_INSTALL_RPATH ON)
  install(TARGETS ${target} LIBRARY DESTINATION ${OSTREL_PRIVATE_LIBDIR} COMPONENT cli)
endfunction()

# A GoogleTest program, its cases registered with ctest one by one.
function(ostrel_test target)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  ostrel_warnings(${target})
  set(props)
  if(ARG_GUI)
    set(props PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 ${props})
endfunction()
