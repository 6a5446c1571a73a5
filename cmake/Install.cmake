# Installing Pelmo as a desktop game.
#
# The game opens obr/, nastavenia.kpr and zaloha_save.zal relative to its working directory, so
# the installed executable is never started directly: ${gamesdir}/pelmo is a small launcher that
# moves into the player's own folder ($XDG_DATA_HOME/pelmo), links the installed pictures there
# and then runs the real executable, which lives out of PATH in ${libexecdir}/pelmo.
include(GNUInstallDirs)

# One identifier names the desktop entry, the icons and the AppStream component.
set(PELMO_APP_ID "io.github.pelmo_game.Pelmo")

# Debian keeps the programs a player starts in /usr/games (on every user's PATH there).
set(PELMO_INSTALL_GAMESDIR "games" CACHE STRING "Where the launcher is installed, below the prefix")
set(PELMO_INSTALL_EXEDIR "${CMAKE_INSTALL_LIBEXECDIR}/pelmo")
set(PELMO_INSTALL_OBRDIR "${CMAKE_INSTALL_DATADIR}/pelmo/obr")
set(PELMO_INSTALL_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/pelmo")
set(PELMO_INSTALL_MAN6DIR "${CMAKE_INSTALL_MANDIR}/man6")
# The manual is the game's own data (the about box opens it), not a document a minimal system
# may leave out with /usr/share/doc.
set(PELMO_INSTALL_MANUALDIR "${CMAKE_INSTALL_DATADIR}/pelmo/manual")

# The sounds, beside the pictures.
set(PELMO_INSTALL_SOUNDSDIR "${CMAKE_INSTALL_DATADIR}/pelmo/zvuky")

# The game finds its installed data relative to the program: the about box the manual, the
# sounds their folder. Defines <macro>="<dir from the program>" for the one source that reads it.
function(pelmo_define_path_from_program source macro dir)
  if(IS_ABSOLUTE "${dir}")
    set(relative "${dir}")
  else()
    file(RELATIVE_PATH relative "/prefix/${PELMO_INSTALL_EXEDIR}" "/prefix/${dir}")
  endif()
  get_filename_component(folder "${PROJECT_SOURCE_DIR}/${source}" DIRECTORY)
  set_property(SOURCE "${PROJECT_SOURCE_DIR}/${source}" DIRECTORY "${folder}"
               APPEND PROPERTY COMPILE_DEFINITIONS ${macro}="${relative}")
endfunction()
pelmo_define_path_from_program(ui/teaching/manual.cpp PELMO_MANUAL_FROM_PROGRAM
                               "${PELMO_INSTALL_MANUALDIR}")
pelmo_define_path_from_program(ui/desktop/sounds.cpp PELMO_SOUNDS_FROM_PROGRAM
                               "${PELMO_INSTALL_SOUNDSDIR}")

# The launcher finds the executable and the pictures relative to its own location, so that the
# same tree works after `cmake --install --prefix <anywhere>`, under DESTDIR and when moved.
# That only holds while the directories are relative to the prefix; an absolute one is used as is.
function(pelmo_path_from_gamesdir out dir)
  if(IS_ABSOLUTE "${PELMO_INSTALL_GAMESDIR}" OR IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    file(RELATIVE_PATH relative "/prefix/${PELMO_INSTALL_GAMESDIR}" "/prefix/${dir}")
    set(${out} "\${here}/${relative}" PARENT_SCOPE)
  endif()
endfunction()
pelmo_path_from_gamesdir(PELMO_LAUNCHER_EXE "${PELMO_INSTALL_EXEDIR}/pelmo")
pelmo_path_from_gamesdir(PELMO_LAUNCHER_OBR "${PELMO_INSTALL_OBRDIR}")

set(pelmo_packaging_in "${PROJECT_SOURCE_DIR}/packaging")
set(pelmo_packaging_out "${PROJECT_BINARY_DIR}/packaging")
set(pelmo_obr "${PROJECT_SOURCE_DIR}/obr")
configure_file(${pelmo_packaging_in}/pelmo-launcher.sh.in "${pelmo_packaging_out}/pelmo" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
configure_file(${pelmo_packaging_in}/pelmo.desktop.in
               "${pelmo_packaging_out}/${PELMO_APP_ID}.desktop" @ONLY)
configure_file(${pelmo_packaging_in}/pelmo.metainfo.xml.in
               "${pelmo_packaging_out}/${PELMO_APP_ID}.metainfo.xml" @ONLY)

# Programs: the game, and the launcher that players start.
install(TARGETS pelmo RUNTIME DESTINATION "${PELMO_INSTALL_EXEDIR}")
install(PROGRAMS "${pelmo_packaging_out}/pelmo" DESTINATION "${PELMO_INSTALL_GAMESDIR}")
# The computer opponent on the command line, beside the game's executable; it opens only the
# files it is given.
install(TARGETS pelmo-engine RUNTIME DESTINATION "${PELMO_INSTALL_EXEDIR}")

# The manual page and the change log are installed compressed, as Debian wants them: gzip at
# its best, without the name and time that would make every build's file differ.
function(pelmo_install_gzipped source destination name)
  configure_file("${source}" "${pelmo_packaging_out}/${name}" @ONLY)
  execute_process(COMMAND gzip -9 -n -c "${pelmo_packaging_out}/${name}"
                  OUTPUT_FILE "${pelmo_packaging_out}/${name}.gz" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not compress ${name}")
  endif()
  install(FILES "${pelmo_packaging_out}/${name}.gz" DESTINATION "${destination}")
endfunction()
pelmo_install_gzipped(${pelmo_packaging_in}/pelmo.6.in "${PELMO_INSTALL_MAN6DIR}" pelmo.6)
pelmo_install_gzipped(${pelmo_packaging_in}/changelog.in "${PELMO_INSTALL_DOCDIR}" changelog)
install(FILES ${pelmo_packaging_in}/copyright DESTINATION "${PELMO_INSTALL_DOCDIR}")
install(FILES ${pelmo_packaging_in}/lintian-overrides
        DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME pelmo)

# The whole art the game loads at run time, with the @2x pictures for high-density screens:
# the installed game looks as sharp as one built from the repository. obr/ikony is compiled
# into the executable, and obr/README.md is the art's notes for developers.
install(DIRECTORY ${pelmo_obr}/textury DESTINATION "${PELMO_INSTALL_OBRDIR}"
        FILES_MATCHING PATTERN "*.jpg")
install(FILES ${pelmo_obr}/figurky.png ${pelmo_obr}/figurky@2x.png ${pelmo_obr}/bok.jpg
              ${pelmo_obr}/bok@2x.jpg
        DESTINATION "${PELMO_INSTALL_OBRDIR}")

# The sounds, and the module beside the program that plays them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/zvuky/ DESTINATION "${PELMO_INSTALL_SOUNDSDIR}"
        FILES_MATCHING PATTERN "*.wav")
if(TARGET pelmo_sound_player)
  install(TARGETS pelmo_sound_player LIBRARY DESTINATION "${PELMO_INSTALL_EXEDIR}")
endif()

# The manual the about box opens, in each language, with the rules' diagrams both pages share
# (written by tools/manual_main.cpp).
install(FILES ${PROJECT_SOURCE_DIR}/docs/manual/index.html DESTINATION "${PELMO_INSTALL_MANUALDIR}")
install(FILES ${PROJECT_SOURCE_DIR}/docs/manual/en/index.html
        DESTINATION "${PELMO_INSTALL_MANUALDIR}/en")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/manual/obr DESTINATION "${PELMO_INSTALL_MANUALDIR}"
        FILES_MATCHING PATTERN "*.png")

install(FILES "${pelmo_packaging_out}/${PELMO_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${pelmo_packaging_out}/${PELMO_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The 128-pixel picture is built into the program as its window icon. The theme gets the small
# sizes, drawn for their pixel grids, and the scalable icon for every size above them.
set(PELMO_ICON_SIZES 16 24 32 48 64)
foreach(size IN LISTS PELMO_ICON_SIZES)
  install(FILES "${pelmo_obr}/ikony/pelmo-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${PELMO_APP_ID}.png")
endforeach()
install(FILES ${pelmo_packaging_in}/pelmo.svg
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${PELMO_APP_ID}.svg")
