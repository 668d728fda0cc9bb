# The level flow reads the save record "level" and the localised area text.
target_link_libraries(game_level PUBLIC game_persistence game_localization)
