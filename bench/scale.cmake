# Frame cost against the size of a chasing crowd in the real city.
aegis_bench(scale SOURCES scale.cpp DEPS bench_support)
