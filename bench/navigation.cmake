aegis_bench(navigation SOURCES navigation.cpp DEPS platform::navigation)
