# Runs at install time, after the program and uninstall.sh are in bin/: makes
# the data folder when it has no database yet (an update never touches the
# user's data), puts the desktop entry in the user's applications folder and
# its icons in the user's icon theme, and writes bin/install.log, the list
# uninstall.sh removes. Given: MOBRIVEX_MKDB, MOBRIVEX_DB_SOURCE, MOBRIVEX_ICON_THEME.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(dest "$ENV{DESTDIR}${prefix}")

if(NOT EXISTS "${dest}/db/mobrivex.db")
    message(STATUS "Making the data folder: ${dest}/db")
    execute_process(
        COMMAND "${MOBRIVEX_MKDB}" "${dest}/db" "${MOBRIVEX_DB_SOURCE}/schema.sql"
                "${MOBRIVEX_DB_SOURCE}/rows.sql"
        RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
        message(FATAL_ERROR "Cannot make the data folder ${dest}/db")
    endif()
else()
    message(STATUS "Keeping the data folder: ${dest}/db")
endif()

if(NOT "$ENV{XDG_DATA_HOME}" STREQUAL "")
    set(share "$ENV{XDG_DATA_HOME}")
else()
    set(share "$ENV{HOME}/.local/share")
endif()
string(REGEX REPLACE "/+$" "" share "${share}")
set(desktop "${share}/applications/mobrivex.desktop")
# The icon in every size drawn, in the user's icon theme, found by its name.
file(GLOB drawn RELATIVE "${MOBRIVEX_ICON_THEME}" "${MOBRIVEX_ICON_THEME}/*/apps/mobrivex.png")
if(NOT drawn)
    message(FATAL_ERROR "No icons in ${MOBRIVEX_ICON_THEME}")
endif()
set(icons "")
foreach(icon IN LISTS drawn)
    get_filename_component(folder "${icon}" DIRECTORY)
    file(INSTALL "${MOBRIVEX_ICON_THEME}/${icon}"
         DESTINATION "$ENV{DESTDIR}${share}/icons/hicolor/${folder}")
    list(APPEND icons "${share}/icons/hicolor/${icon}")
endforeach()
message(STATUS "Installing: $ENV{DESTDIR}${desktop}")
file(WRITE "$ENV{DESTDIR}${desktop}"
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Mobrivex\n"
    "Comment=Keep your household's vehicle records\n"
    "Exec=\"${prefix}/bin/mobrivex\"\n"
    "Icon=mobrivex\n"
    "Terminal=false\n"
    "Categories=Office;\n")

# Files first, then the tree's own folders, the deepest first.
string(JOIN "\n" listed
    "${prefix}/bin/mobrivex"
    "${prefix}/bin/uninstall.sh"
    "${prefix}/db/mobrivex.db"
    "${prefix}/db/mvhelpt.html"
    "${desktop}"
    ${icons}
    "${prefix}/bin/install.log"
    "${prefix}/db/"
    "${prefix}/bin/"
    "${prefix}/")
message(STATUS "Installing: ${dest}/bin/install.log")
file(WRITE "${dest}/bin/install.log" "${listed}\n")
