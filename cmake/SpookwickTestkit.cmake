# The test kit (tests/kit/): the game's fingerprint, the invariant checker, the player bot and its
# route planning. Defined once here for every build that makes it: the tests (tests/kit/, and the
# sanitizer copy in tests/) and the browser build's replay tests (web/). The kit's one program,
# the route planner (route_main.cpp), is made by tests/kit/ on top of it.
#
# spookwick_add_testkit(<name> <game library> [OPTIONS <compile options>...])
# The kit built on the game library or on one of its copies (spookwick_add_game_library).
function(spookwick_add_testkit name game)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "OPTIONS")
  get_filename_component(tests ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tests ABSOLUTE)
  add_library(${name} STATIC
    ${tests}/kit/invariants.cpp
    ${tests}/kit/player_bot.cpp
    ${tests}/kit/route.cpp
    ${tests}/kit/state_hash.cpp)
  target_include_directories(${name} PUBLIC ${tests})
  target_link_libraries(${name} PUBLIC ${game} PRIVATE spookwick_warnings)
  target_compile_options(${name} PRIVATE ${arg_OPTIONS})
endfunction()
