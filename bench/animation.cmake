# The characters' own skeleton and ground clips, so the figure is for what the game runs.
aegis_bench(animation
  SOURCES animation.cpp ${CMAKE_SOURCE_DIR}/content/characters/GroundClips.cpp
          ${CMAKE_SOURCE_DIR}/content/characters/Skeleton.cpp
  DEPS platform::animation)
