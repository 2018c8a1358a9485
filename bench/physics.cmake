aegis_bench(physics SOURCES physics.cpp DEPS platform::physics platform::testing PkgConfig::BULLET)
