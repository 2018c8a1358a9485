# The characters' own skeleton and ground clips, so the figure is for what the game runs.
aegis_bench(animation
  SOURCES animation.cpp
  DEPS content platform::animation)
