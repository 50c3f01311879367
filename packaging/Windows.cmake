# What a Windows user downloads: an installer (NSIS) that puts the program under Program Files
# with a Start menu shortcut, an entry in "Apps & features" and an uninstaller; and a portable
# zip of the same folder. Both hold the program and the DLLs deployed beside it
# (shell/Windows.cmake). Included from this directory's CMakeLists.txt.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Velmora)
set(CPACK_PACKAGE_VENDOR "${VELMORA_VENDOR}")
set(CPACK_PACKAGE_VERSION "${VELMORA_PRODUCT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${VELMORA_SUMMARY}")
set(CPACK_PACKAGE_FILE_NAME "Velmora-${VELMORA_PRODUCT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmora)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Velmora)
# The Start menu shortcut, which shows the program's own icon.
set(CPACK_PACKAGE_EXECUTABLES velmora Velmora)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_STRIP_FILES ON)

set(CPACK_NSIS_PACKAGE_NAME Velmora)
set(CPACK_NSIS_DISPLAY_NAME Velmora)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# "Apps & features" shows the program's icon beside its name and product version.
set(CPACK_NSIS_INSTALLED_ICON_NAME velmora.exe)
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/assets/velmora.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/assets/velmora.ico")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
# A 64-bit installer for a 64-bit program: it writes the uninstall entry where 64-bit Windows
# lists its programs, not in the 32-bit registry view.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
include(CPack)
