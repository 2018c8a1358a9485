# aegis_module(NAME SOURCES ... DEPS ... [PRIVATE_DEPS ...])
# Builds the engine module platform_NAME with alias platform::NAME.
function(aegis_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(platform_${name} STATIC ${M_SOURCES})
  add_library(platform::${name} ALIAS platform_${name})
  target_include_directories(platform_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(platform_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# aegis_test(NAME [GL] SOURCES ... DEPS ...): a GoogleTest program registered with CTest.
# GL programs open a real GL context; Mesa's drivers keep allocations until exit in libraries
# already unloaded by then, which LeakSanitizer can neither attribute nor suppress, so those
# programs run with leak checks off (address and UB checks stay on).
function(aegis_test name)
  cmake_parse_arguments(T "GL" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} platform::testing GTest::gtest GTest::gmock GTest::gtest_main)
  if(T_GL)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# aegis_bench(NAME SOURCES ... DEPS ...): bench/NAME.cpp builds bench_NAME.
function(aegis_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${B_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()

# aegis_fuzz(NAME SOURCES ... DEPS ...): a libFuzzer target fuzz_NAME (fuzz preset only); its seed
# corpus is fuzz/corpus/NAME/.
function(aegis_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(fuzz_${name} ${F_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${F_DEPS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()
