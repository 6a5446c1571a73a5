# Installing Pelmo as a desktop game.
#
# The game opens obr/, nastavenia.kpr and zaloha_save.zal relative to its working directory, so
# the installed executable is never started directly: ${bindir}/pelmo is a small launcher that
# moves into the player's own folder ($XDG_DATA_HOME/pelmo), links the installed pictures there
# and then runs the real executable, which lives out of PATH in ${libexecdir}/pelmo.
include(GNUInstallDirs)

# One identifier names the desktop entry, the icons and the AppStream component.
set(PELMO_APP_ID "io.github.pelmo_game.Pelmo")
set(PELMO_HOMEPAGE "https://github.com/pelmo-game/pelmo")

set(PELMO_INSTALL_EXEDIR "${CMAKE_INSTALL_LIBEXECDIR}/pelmo")
set(PELMO_INSTALL_OBRDIR "${CMAKE_INSTALL_DATADIR}/pelmo/obr")

# The launcher finds the executable and the pictures relative to its own location, so that the
# same tree works after `cmake --install --prefix <anywhere>`, under DESTDIR and when moved.
# That only holds while the directories are relative to the prefix; an absolute one is used as is.
function(pelmo_path_from_bindir out dir)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    file(RELATIVE_PATH relative "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${dir}")
    set(${out} "\${here}/${relative}" PARENT_SCOPE)
  endif()
endfunction()
pelmo_path_from_bindir(PELMO_LAUNCHER_EXE "${PELMO_INSTALL_EXEDIR}/pelmo")
pelmo_path_from_bindir(PELMO_LAUNCHER_OBR "${PELMO_INSTALL_OBRDIR}")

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

install(TARGETS pelmo RUNTIME DESTINATION "${PELMO_INSTALL_EXEDIR}")
install(PROGRAMS "${pelmo_packaging_out}/pelmo" DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The computer opponent on the command line; it opens only the files it is given.
install(TARGETS pelmo-engine RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# Only what the game loads at run time; obr/ikony is compiled into the executable.
install(DIRECTORY ${pelmo_obr}/textury DESTINATION "${PELMO_INSTALL_OBRDIR}"
        FILES_MATCHING PATTERN "*.jpg")
install(FILES ${pelmo_obr}/figurky.png ${pelmo_obr}/bok.jpg
        DESTINATION "${PELMO_INSTALL_OBRDIR}")

install(FILES "${pelmo_packaging_out}/${PELMO_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${pelmo_packaging_out}/${PELMO_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

set(PELMO_ICON_SIZES 16 24 32 48 64 128 256)
foreach(size IN LISTS PELMO_ICON_SIZES)
  # The 128-pixel picture is the application icon itself and carries no size in its name.
  if(size EQUAL 128)
    set(icon ${pelmo_obr}/ikony/pelmo.png)
  else()
    set(icon ${pelmo_obr}/ikony/pelmo-${size}.png)
  endif()
  install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${PELMO_APP_ID}.png")
endforeach()
