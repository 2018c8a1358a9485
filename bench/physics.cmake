aegis_bench(physics SOURCES physics.cpp DEPS platform::physics PkgConfig::BULLET)
