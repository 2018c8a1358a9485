# Hit detection, combat and health of 50 fighters in 25 duels.
aegis_bench(combat SOURCES combat.cpp DEPS bench_support)
