# Build helpers shared by the five programs.

add_compile_options(-Wall -Wextra)

if(GAMES_SANITIZE)
  add_compile_options(-fsanitize=${GAMES_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${GAMES_SANITIZE})
elseif(UNIX AND NOT APPLE)
  # The hardening Debian expects of what it ships: checked libc calls where
  # the optimiser can see the sizes, and relocations made read-only at start.
  add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro,-z,now)
endif()

# Where the programs go: Debian keeps games apart from other programs, in a
# directory that is on every user's PATH.
set(GAMES_INSTALL_BINDIR "games" CACHE STRING "Where the programs are installed, relative to the prefix")

include(${CMAKE_CURRENT_LIST_DIR}/Descriptions.cmake)

# games_add_program(<Exe> <lib> <main.cpp>): the thin executable of a program.
# Also installs the program's desktop entry, AppStream metainfo, icons and
# manual page, and gives it its icon on Windows and macOS.
function(games_add_program exe lib main)
  get_filename_component(program ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(art ${PROJECT_SOURCE_DIR}/resources/${program})
  set(id org.example.games.${exe})
  set(platform_sources)
  if(WIN32 AND EXISTS ${art}/icon.ico)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${exe}.rc)
    file(WRITE ${rc} "IDI_ICON1 ICON \"${art}/icon.ico\"\n")
    list(APPEND platform_sources ${rc})
  endif()
  if(APPLE AND EXISTS ${art}/icon.icns)
    set_source_files_properties(${art}/icon.icns PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
    list(APPEND platform_sources ${art}/icon.icns)
  endif()
  qt_add_executable(${exe} WIN32 MACOSX_BUNDLE ${main} ${platform_sources})
  target_link_libraries(${exe} PRIVATE ${lib})
  set_target_properties(${exe} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    MACOSX_BUNDLE_BUNDLE_NAME ${exe}
    MACOSX_BUNDLE_GUI_IDENTIFIER ${id}
    MACOSX_BUNDLE_ICON_FILE icon.icns)
  install(TARGETS ${exe} RUNTIME DESTINATION ${GAMES_INSTALL_BINDIR} BUNDLE DESTINATION .)
  games_add_description(${exe})
  foreach(size 16 32 48 64 128 256)
    if(EXISTS ${art}/icon-${size}.png)
      install(FILES ${art}/icon-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${id}.png)
    endif()
  endforeach()
endfunction()

# games_add_resources(<lib> <dir>): compiles every bitmap of resources/<dir>
# into <lib>, found at run time by its file's base name, and the icon's PNGs.
function(games_add_resources lib dir)
  file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/${dir}/*.bmp)
  set(aliases)
  foreach(f ${files})
    get_filename_component(name ${f} NAME)
    set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS ${name})
  endforeach()
  # Stored as they are: each is a few kilobytes, read once, and reading a
  # compressed one first brings in its decompressor.
  qt_add_resources(${lib} ${lib}_bitmaps PREFIX /bitmaps FILES ${files} OPTIONS --no-compress)
  # The program's icon in the sizes drawn for the desktop, for its windows.
  file(GLOB icons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/${dir}/icon-*.png)
  foreach(f ${icons})
    get_filename_component(name ${f} NAME)
    set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS ${name})
  endforeach()
  if(icons)
    qt_add_resources(${lib} ${lib}_icons PREFIX /icons FILES ${icons})
  endif()
endfunction()

# What every test's environment carries: the options of the sanitizers of a
# -DGAMES_SANITIZE build (without sanitizers nothing reads them).
set(GAMES_SANITIZER_ENVIRONMENT
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/.ci/lsan.supp"
  "UBSAN_OPTIONS=print_stacktrace=1"
  "ASAN_OPTIONS=detect_leaks=1")

# games_test_environment(<test> [VAR=value...]): the sanitizers' options and
# the given variables, added to what the test's environment already sets, so
# that a later call keeps what an earlier one set; a later value of the same
# variable wins.
function(games_test_environment test)
  set(changes)
  foreach(entry IN LISTS GAMES_SANITIZER_ENVIRONMENT ARGN)
    string(FIND "${entry}" "=" split)
    string(SUBSTRING "${entry}" 0 ${split} variable)
    math(EXPR split "${split} + 1")
    string(SUBSTRING "${entry}" ${split} -1 value)
    list(APPEND changes "${variable}=set:${value}")
  endforeach()
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${changes})
endfunction()

# games_add_test(<name> sources...): a GoogleTest executable that runs with a
# QApplication on the offscreen platform, registered with CTest.
function(games_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE games_testmain GTest::gtest)
  add_test(NAME ${name} COMMAND ${name})
  games_test_environment(${name} QT_QPA_PLATFORM=offscreen)
endfunction()

# games_add_hidpi_test(<name> <lib> sources...): tests that run on a screen scaled by two.
function(games_add_hidpi_test name lib)
  games_add_test(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${lib})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION QT_SCALE_FACTOR=set:2)
endfunction()
