# The manual pages of the five programs: one template, the summary and
# description of each program's metainfo, and how to play from the table
# below, so a page never tells something different from the desktop.

set(games_man_play_Snake [=[
Game > Start begins a new game; Game > Style picks one of six sprite styles
and starts a game with it; Game > Resume starts over.
.PP
The arrow keys steer the snake. Enter, or Game > Pause/Continue, pauses and
continues.
.PP
Set up changes the pace (Deceleration, Speed, Normal speed) and shows or
hides the grid.
.PP
Each food scores 5 and lengthens the snake; the game ends with "failed!"
after the snake runs into a wall or into itself.
]=])

set(games_man_play_Slider [=[
Game > New Game (Ctrl+N) shuffles a new puzzle. Click a tile next to the
blank to slide it; put the tiles in order 1 2 3, 4 5 6, 7 8 with the blank
at the bottom right.
.PP
Solution > Next Move (Ctrl+M) shows the next move of a shortest solution;
Solution > Solve (Ctrl+S) replays the whole solution, one move every 1.5
seconds. Solution > Progress shows the window that follows the search.
.PP
Esc stops a replay and gives the commands back during a search; Cancel in
the progress window breaks the search off.
]=])

set(games_man_play_StackfallSimp [=[
Game > Start begins; Game > Resume empties the field and goes on;
Enter, or Game > Pause/Continue, pauses.
.PP
Left and Right move the piece, Up or Space rotates it clockwise, Down moves
it one row down. A full row scores 15 points.
.PP
When a new piece does not fit, the game ends with "Fail!". Set up changes
the speed and shows or hides the grid.
]=])

set(games_man_play_Tallycard [=[
F2, or the Start Game button, deals four cards.
.PP
Type an expression with the four card values, using + \- * / and
parentheses (J, Q and K count as 1), and press Enter or Calculate.
Division is on whole numbers, and a step below zero makes the expression
wrong. A right answer deals anew.
.PP
F1 shows the rules.
]=])

set(games_man_play_Lighting [=[
Click a panel: it and its up to four neighbours switch between white and
black. When all 25 panels are black you have won.
.PP
Rule shows the rules; Resume starts again from all white.
]=])

# games_add_manpage(<Exe> <metainfo file>): <Exe>.6.gz, built with the
# program and installed in section 6.
function(games_add_manpage exe metainfo)
  set(template ${PROJECT_SOURCE_DIR}/dist/game.6.in)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${metainfo} ${template}
    ${PROJECT_SOURCE_DIR}/dist/manpages.cmake)
  file(READ ${metainfo} xml)
  string(REGEX MATCH "<summary>([^<]*)</summary>" _ "${xml}")
  set(summary "${CMAKE_MATCH_1}")
  # The NAME line reads as a phrase after the program's name.
  string(SUBSTRING "${summary}" 0 1 first)
  string(TOLOWER "${first}" first)
  string(SUBSTRING "${summary}" 1 -1 rest)
  set(MAN_SUMMARY "${first}${rest}")
  string(REGEX MATCH "<release version=\"[^\"]*\" date=\"([^\"]*)\"" _ "${xml}")
  set(MAN_DATE "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "<p>[^<]*</p>" paragraphs "${xml}")
  set(MAN_DESCRIPTION "")
  foreach(p ${paragraphs})
    string(REGEX REPLACE "</?p>" "" p "${p}")
    if(MAN_DESCRIPTION)
      string(APPEND MAN_DESCRIPTION "\n.PP\n")
    endif()
    string(APPEND MAN_DESCRIPTION "${p}")
  endforeach()
  if(NOT summary OR NOT MAN_DATE OR NOT MAN_DESCRIPTION OR NOT DEFINED games_man_play_${exe})
    message(FATAL_ERROR "${exe}: no summary, release date, description or how to play for its manual page")
  endif()
  string(STRIP "${games_man_play_${exe}}" MAN_PLAY)
  set(MAN_NAME ${exe})
  string(TOUPPER ${exe} MAN_TITLE)
  set(others Snake Slider StackfallSimp Tallycard Lighting)
  list(REMOVE_ITEM others ${exe})
  list(TRANSFORM others PREPEND ".BR ")
  list(TRANSFORM others APPEND " (6)")
  list(JOIN others ",\n" MAN_SEE_ALSO)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${exe}.6)
  configure_file(${template} ${page} @ONLY)
  # Debian wants manual pages compressed, and without a time stamp so that
  # the package is the same from one build to the next.
  add_custom_command(OUTPUT ${page}.gz
    COMMAND gzip -9nkf ${page}
    DEPENDS ${page}
    VERBATIM)
  add_custom_target(${exe}_manpage ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endfunction()
