# Shared by the gameplay benchmarks: boot into gameplay, split frames by subsystem.
add_library(bench_support STATIC support/FrameSplit.cpp support/GameplayBoot.cpp support/ThugCrowd.cpp)
aegis_headers(bench_support bench/support)
target_link_libraries(bench_support PUBLIC game content platform::testing)
# One gameplay frame with the hero in the city, split by subsystem.
aegis_bench(frame SOURCES frame.cpp DEPS bench_support)
