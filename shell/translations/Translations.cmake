# The program's texts in other languages: one Qt Linguist source a language, named after the
# language (pt_BR.ts). lrelease builds each into the program's resources as ":/i18n/<language>.qm",
# where the widget layer looks for the user's language (platform/Translations). lupdate reads
# the texts from the sources of the widget layer and the shell:
#   cmake --build BUILD --target update_translations
# brings every .ts file up to date, and the `translations` test fails while any text is new,
# unfinished or gone. Included from shell/CMakeLists.txt once the `shell` target exists.
#
# LinguistTools is a host tool package: when cross-compiling, Qt looks for it under
# QT_HOST_PATH, and the host's lupdate and lrelease run.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

file(GLOB VELMORA_TS_FILES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.ts")
file(GLOB VELMORA_TRANSLATED_SOURCES CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/platform/*.cpp" "${PROJECT_SOURCE_DIR}/platform/*.h"
  "${PROJECT_SOURCE_DIR}/shell/*.cpp" "${PROJECT_SOURCE_DIR}/shell/*.h")
# The translations test reads the same lists.
set_property(GLOBAL PROPERTY VELMORA_TS_FILES ${VELMORA_TS_FILES})
set_property(GLOBAL PROPERTY VELMORA_TRANSLATED_SOURCES ${VELMORA_TRANSLATED_SOURCES})

# No source locations in the .ts files: a change of code elsewhere in a file leaves them as
# they are. Texts that left the sources are dropped when the files are brought up to date.
qt_add_translations(shell
  TS_FILES ${VELMORA_TS_FILES}
  SOURCES ${VELMORA_TRANSLATED_SOURCES}
  INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}"
  LUPDATE_OPTIONS -locations none -no-obsolete
  LRELEASE_OPTIONS -silent)
