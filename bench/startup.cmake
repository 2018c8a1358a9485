# Time from main to the first gameplay frame with the hero, one boot per process.
aegis_bench(startup SOURCES startup.cpp DEPS content platform::app platform::testing)
