# What an install puts under the prefix:
#   bin/kindred, bin/kindred-tool
#   share/kindred/              the staged packaged resources, as the game
#                               finds them from <prefix>/bin
#   share/applications/kindred.desktop
#   share/icons/hicolor/256x256/apps/kindred.png
# The packaged resources are those the build staged into KINDRED_ASSETS_OUT
# (sources and generated art, music, fonts, translations), without the
# content sources people edit, which the game never reads.
#
# The folder names are fixed: the game looks for its resources at
# <executable dir>/../share/kindred, so bin/ and share/ must stay siblings.

install(TARGETS kindred kindred-tool RUNTIME DESTINATION bin)

# The staged tree's own README is for people working on the content; the
# licences' README stays.
string(REGEX REPLACE "([][+.*?()^$|])" "\\\\\\1" assets_out_regex "${KINDRED_ASSETS_OUT}")
install(DIRECTORY ${KINDRED_ASSETS_OUT}/
  DESTINATION share/kindred
  USE_SOURCE_PERMISSIONS
  REGEX "^${assets_out_regex}/source$" EXCLUDE
  REGEX "^${assets_out_regex}/README\\.md$" EXCLUDE)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/kindred.desktop DESTINATION share/applications)
install(FILES ${KINDRED_ASSETS_OUT}/icon.png
  DESTINATION share/icons/hicolor/256x256/apps
  RENAME kindred.png)
