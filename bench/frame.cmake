# One gameplay frame with the hero in the city, split by subsystem.
aegis_bench(frame SOURCES frame.cpp DEPS game content platform::testing)
