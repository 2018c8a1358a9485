# aegis_headers(TARGET FOLDER [EXCLUDE SUBFOLDER ...])
# What TARGET's dependents may include: the headers of FOLDER outside detail/ (and the excluded
# subfolders), linked into a staging folder that is TARGET's public include root. TARGET's own
# sources see the whole folder. Nothing else is on their include path, so including another
# module's detail/ header, or a folder one does not link, fails to build.
function(aegis_headers target folder)
  cmake_parse_arguments(H "" "" "EXCLUDE" ${ARGN})
  set(public ${CMAKE_BINARY_DIR}/include/${target})
  set(private ${CMAKE_BINARY_DIR}/include-private/${target})
  file(REMOVE_RECURSE ${public})
  file(GLOB_RECURSE headers RELATIVE ${CMAKE_SOURCE_DIR}/${folder} CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  foreach(header ${headers})
    set(skip OFF)
    foreach(excluded detail ${H_EXCLUDE})
      if(header MATCHES "^(.*/)?${excluded}/")
        set(skip ON)
      endif()
    endforeach()
    if(NOT skip)
      get_filename_component(dir ${public}/${folder}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder}/${header} ${public}/${folder}/${header} SYMBOLIC)
    endif()
  endforeach()
  aegis_folders(${target} PRIVATE ${folder})
  target_include_directories(${target} PUBLIC ${public})
endfunction()

# aegis_folders(TARGET PUBLIC|PRIVATE FOLDER ...): puts whole source folders on TARGET's include path
# (through links, so the source tree's other folders stay out of reach).
function(aegis_folders target scope)
  set(stage ${CMAKE_BINARY_DIR}/include-${scope}/${target})
  string(TOLOWER ${stage} stage)
  foreach(folder ${ARGN})
    get_filename_component(parent ${stage}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${stage}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${stage})
endfunction()

# aegis_module(NAME SOURCES ... DEPS ... [PRIVATE_DEPS ...])
# Builds the engine module platform_NAME with alias platform::NAME. DEPS are what its public headers
# include (passed on to dependents); PRIVATE_DEPS what only its sources and detail/ headers use.
function(aegis_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(platform_${name} STATIC ${M_SOURCES})
  add_library(platform::${name} ALIAS platform_${name})
  aegis_headers(platform_${name} platform/${name})
  target_link_libraries(platform_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# aegis_test(NAME [GL] SOURCES ... DEPS ...): a GoogleTest program registered with CTest.
# GL programs open a real GL context; Mesa's drivers keep allocations until exit in libraries
# already unloaded by then, which LeakSanitizer can neither attribute nor suppress, so those
# programs run with leak checks off (address and UB checks stay on).
function(aegis_test name)
  cmake_parse_arguments(T "GL" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  aegis_folders(${name} PRIVATE tests)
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
  aegis_folders(bench_${name} PRIVATE bench)
  target_link_libraries(bench_${name} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()

# aegis_fuzz(NAME SOURCES ... DEPS ...): a libFuzzer target fuzz_NAME (fuzz preset only); its seed
# corpus is fuzz/corpus/NAME/.
function(aegis_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(fuzz_${name} ${F_SOURCES})
  aegis_folders(fuzz_${name} PRIVATE fuzz)
  target_link_libraries(fuzz_${name} PRIVATE ${F_DEPS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()
