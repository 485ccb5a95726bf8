# Each program is described once, in dist/<Exe>.json: its generic name,
# summary, keywords, categories, description paragraphs, how to play and keys.
# The desktop entry, the AppStream metainfo and the manual page are made from
# that description and the templates beside it; scripts/describe.py makes the
# README's "How to play" from the same files.

# The date of this release, as the metainfo and the manual pages give it
# (the changelog gives it too).
set(GAMES_RELEASE_DATE "2026-12-15")

# Who makes the games, as software centres show it beside the home page. The
# id is the reverse domain that starts every program's id. AppStream 1.0 reads
# the developer element and 0.16 (Debian 12) only the older developer_name, so
# the metainfo carries both: each validator notes the one it does not read.
set(GAMES_DEVELOPER "Game collection developers")
set(GAMES_DEVELOPER_ID "org.example.games")

# games_description_join(<json> <member> <format> <before> <after> <separator> <out>):
# the strings of an array member, each in the format (text, xml or roff)
# between <before> and <after>, joined by <separator>. Built as one string,
# not a CMake list, since the texts have semicolons of their own.
function(games_description_join json member format before after separator out)
  string(JSON count LENGTH "${json}" ${member})
  set(joined "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON item GET "${json}" ${member} ${i})
      if(format STREQUAL "xml")
        games_xml_text("${item}" item)
      elseif(format STREQUAL "roff")
        games_roff_text("${item}" item)
      endif()
      if(i GREATER 0)
        string(APPEND joined "${separator}")
      endif()
      string(APPEND joined "${before}${item}${after}")
    endforeach()
  endif()
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

# Text for XML: the three characters markup gives a meaning.
function(games_xml_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text for roff: backslashes shown as such, `code` in bold, a dash standing
# alone as a minus sign, and no line that roff would take for a request.
function(games_roff_text text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "`([^`]*)`" "\\\\fB\\1\\\\fR" text "${text}")
  string(REPLACE " - " " \\- " text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# games_add_description(<Exe>): makes the program's desktop entry, metainfo
# and (on Linux) manual page from dist/<Exe>.json and installs them.
function(games_add_description exe)
  set(dist ${PROJECT_SOURCE_DIR}/dist)
  set(source ${dist}/${exe}.json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source}
    ${dist}/game.desktop.in ${dist}/game.metainfo.xml.in ${dist}/game.6.in)
  file(READ ${source} json)
  set(GAME_NAME ${exe})
  set(GAME_ID ${GAMES_DEVELOPER_ID}.${exe})
  string(JSON GAME_GENERIC_NAME GET "${json}" generic_name)
  string(JSON GAME_SUMMARY GET "${json}" summary)
  string(JSON first_category GET "${json}" categories 0)
  string(JSON paragraphs LENGTH "${json}" description)
  string(JSON play_paragraphs LENGTH "${json}" how_to_play)
  if(NOT first_category STREQUAL "Game" OR paragraphs EQUAL 0 OR play_paragraphs EQUAL 0)
    message(FATAL_ERROR "${source}: the categories must start with Game, and the description and how to play may not be empty")
  endif()

  # The desktop entry's lists end with a semicolon each.
  games_description_join("${json}" keywords text "" ";" "" GAME_KEYWORDS)
  games_description_join("${json}" categories text "" ";" "" GAME_CATEGORIES)
  set(desktop ${CMAKE_CURRENT_BINARY_DIR}/${GAME_ID}.desktop)
  # On X11 a window's class is the program's name (Qt's WM_CLASS), not the
  # entry's name; docks match the two through StartupWMClass. On Wayland the
  # app id is the entry's name itself.
  file(READ ${dist}/game.desktop.in desktop_template)
  file(CONFIGURE OUTPUT ${desktop} CONTENT "${desktop_template}StartupWMClass=@GAME_NAME@\n" @ONLY)

  games_xml_text("${GAME_SUMMARY}" GAME_SUMMARY_XML)
  games_xml_text("${GAMES_HOME_PAGE}" GAMES_HOME_PAGE_XML)
  games_xml_text("${GAMES_DEVELOPER}" GAMES_DEVELOPER_XML)
  games_description_join("${json}" description xml "    <p>" "</p>" "\n" GAME_DESCRIPTION_XML)
  games_description_join("${json}" categories xml "    <category>" "</category>" "\n" GAME_CATEGORIES_XML)
  set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${GAME_ID}.metainfo.xml)
  configure_file(${dist}/game.metainfo.xml.in ${metainfo} @ONLY)

  install(FILES ${desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  if(NOT UNIX OR APPLE)
    return()
  endif()

  # The manual page. The NAME line reads as a phrase after the program's name.
  string(SUBSTRING "${GAME_SUMMARY}" 0 1 first)
  string(TOLOWER "${first}" first)
  string(SUBSTRING "${GAME_SUMMARY}" 1 -1 rest)
  games_roff_text("${first}${rest}" MAN_SUMMARY)
  games_description_join("${json}" description roff "" "" "\n.PP\n" MAN_DESCRIPTION)
  games_description_join("${json}" how_to_play roff "" "" "\n.PP\n" MAN_PLAY)
  # A KEYS section only for a game that has keys of its own.
  string(JSON key_count LENGTH "${json}" keys)
  set(MAN_KEYS "")
  if(key_count GREATER 0)
    set(MAN_KEYS ".SH KEYS\n")
    math(EXPR last "${key_count} - 1")
    foreach(i RANGE ${last})
      string(JSON key GET "${json}" keys ${i} 0)
      string(JSON action GET "${json}" keys ${i} 1)
      games_roff_text("${key}" key)
      games_roff_text("${action}" action)
      string(APPEND MAN_KEYS ".TP\n.B ${key}\n${action}\n")
    endforeach()
  endif()
  set(MAN_NAME ${exe})
  string(TOUPPER ${exe} MAN_TITLE)
  set(others ${GAMES_ALL_EXES})
  list(REMOVE_ITEM others ${exe})
  list(TRANSFORM others PREPEND ".BR ")
  list(TRANSFORM others APPEND " (6)")
  list(JOIN others ",\n" MAN_SEE_ALSO)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${exe}.6)
  configure_file(${dist}/game.6.in ${page} @ONLY)
  # Debian wants manual pages compressed, and without a time stamp so that
  # the package is the same from one build to the next.
  add_custom_command(OUTPUT ${page}.gz
    COMMAND gzip -9nkf ${page}
    DEPENDS ${page}
    VERBATIM)
  add_custom_target(${exe}_manpage ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endfunction()
