aegis_bench(audio SOURCES audio.cpp DEPS platform::audio)
