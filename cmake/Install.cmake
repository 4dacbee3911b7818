# What an install puts under the prefix:
#   games/kindred               the game, where Debian keeps games
#   bin/kindred-tool
#   share/kindred/              the staged packaged resources, as the game
#                               finds them from <prefix>/bin
#   share/applications/<id>.desktop      the menu entry
#   share/metainfo/<id>.metainfo.xml     what software centres show
#   share/icons/hicolor/NxN/apps/<id>.png  the icon at 16 to 512 pixels
#   share/man/man6/kindred.6.gz, share/man/man1/kindred-tool.1.gz
#   share/doc/kindred/copyright, changelog.gz
# <id> is the game's reverse-DNS id, KINDRED_APP_ID.
# The packaged resources are those the build staged into KINDRED_ASSETS_OUT
# (sources and generated art, music, fonts, translations), without the
# content sources people edit, which the game never reads.
#
# The folder names are fixed: the game looks for its resources at
# <executable dir>/../share/kindred, so games/ and share/ must stay siblings.

install(TARGETS kindred RUNTIME DESTINATION games)
install(TARGETS kindred-tool RUNTIME DESTINATION bin)
# Installed programs carry no debug information: a fortieth of the size. The
# build tree keeps the unstripped ones for debugging; a package's own strip
# step finds nothing left to take.
option(KINDRED_STRIP_INSTALL "Strip the installed programs" ON)
if(KINDRED_STRIP_INSTALL AND CMAKE_STRIP)
  foreach(program games/kindred bin/kindred-tool)
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program}\" RESULT_VARIABLE failed)
                  if(failed)
                    message(FATAL_ERROR \"cannot strip ${program}\")
                  endif()")
  endforeach()
endif()

# The staged tree's own README is for people working on the content; the
# licences' README stays.
string(REGEX REPLACE "([][+.*?()^$|])" "\\\\\\1" assets_out_regex "${KINDRED_ASSETS_OUT}")
install(DIRECTORY ${KINDRED_ASSETS_OUT}/
  DESTINATION share/kindred
  USE_SOURCE_PERMISSIONS
  REGEX "^${assets_out_regex}/source$" EXCLUDE
  REGEX "^${assets_out_regex}/README\\.md$" EXCLUDE)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KINDRED_APP_ID}.desktop DESTINATION share/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${KINDRED_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${KINDRED_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${KINDRED_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${KINDRED_ICON_DIR} DESTINATION share/icons)

# The man pages are made from the programs' own --help, so they say what
# the programs do; help2man writes them, gzip packs them as Debian wants.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
set(man_dir ${CMAKE_BINARY_DIR}/man)
function(kindred_man_page program section what)
  add_custom_command(
    OUTPUT ${man_dir}/${program}.${section}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
    COMMAND ${HELP2MAN} --no-info --section=${section} --name=${what} --version-string=${PROJECT_VERSION}
            --output=${man_dir}/${program}.${section} $<TARGET_FILE:${program}>
    COMMAND ${GZIP} -9nf ${man_dir}/${program}.${section}
    DEPENDS ${program}
    COMMENT "Writing the man page ${program}(${section})"
    VERBATIM)
  add_custom_target(kindred_man_${section} ALL DEPENDS ${man_dir}/${program}.${section}.gz)
  install(FILES ${man_dir}/${program}.${section}.gz DESTINATION share/man/man${section})
endfunction()
if(HELP2MAN AND GZIP)
  kindred_man_page(kindred 6 "a picture-and-word puzzle game")
  kindred_man_page(kindred-tool 1 "check and inspect the game's content and save files")
else()
  message(WARNING "help2man or gzip is missing (run scripts/setup): no man pages")
endif()

# Debian's copyright file and a changelog of the releases.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${GZIP} -9nfk ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(kindred_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION share/doc/kindred)
