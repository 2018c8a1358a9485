# aegis_module(NAME SOURCES ... DEPS ... [PRIVATE_DEPS ...])
# Builds the engine module platform_NAME with alias platform::NAME.
function(aegis_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(platform_${name} STATIC ${M_SOURCES})
  add_library(platform::${name} ALIAS platform_${name})
  target_include_directories(platform_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(platform_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# aegis_test(NAME SOURCES ... DEPS ...): a GoogleTest program registered with CTest.
function(aegis_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} platform::testing GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "AEGIS_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# aegis_bench(NAME SOURCES ... DEPS ...): bench/NAME.cpp builds bench_NAME.
function(aegis_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${B_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()
