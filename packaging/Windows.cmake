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
# The Start menu shortcut, which shows the program's own icon. A menu link names the program by
# its plain path in the installation folder; a package executable would be reached through
# CPACK_NSIS_EXECUTABLES_DIRECTORY, which for a program at the top of the folder writes
# "$INSTDIR\.\velmora.exe" into the shortcut.
set(CPACK_NSIS_MENU_LINKS velmora.exe Velmora)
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
# lists its programs, not in the 32-bit registry view. FileFunc.nsh measures the installed folder
# (below).
set(CPACK_NSIS_DEFINES "Target amd64-unicode\n!include FileFunc.nsh")

# The NSIS lines below reach the installer's script as written here, their backslashes, quotes and
# ${GetSize} included.
set(CPACK_VERBATIM_VARIABLES ON)
set(velmora_uninstall_key
  "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
# "Apps & features" shows the size from EstimatedSize (in KiB) and opens the folder from
# InstallLocation; CPack writes neither.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr SHCTX \"${velmora_uninstall_key}\" InstallLocation \"$INSTDIR\"
  \${GetSize} \"$INSTDIR\" \"/S=0K\" $0 $1 $2
  IntFmt $0 \"0x%08X\" $0
  WriteRegDWORD SHCTX \"${velmora_uninstall_key}\" EstimatedSize $0
")
# Run after CPack has removed the key below the vendor's (where the installer keeps its folder and
# its Start menu folder): the vendor's key goes too once nothing else of the vendor is in it.
# The uninstaller runs from a copy of itself in the temporary folder, which Windows cannot remove
# while it runs. NSIS has that copy and its folder removed when Windows next starts, but asks for
# the folder before the file in it, so the empty folder would stay; asked again, after the file,
# the restart takes both. (CPack places these lines in both of its passes over the Start menu; a
# second request does no harm.)
set(CPACK_NSIS_DELETE_ICONS_EXTRA "
  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"
  StrLen $0 \"$TEMP\"
  StrCpy $1 \"$EXEDIR\" $0
  StrCmp $1 \"$TEMP\" 0 +2
    RMDir /REBOOTOK \"$EXEDIR\"
")
include(CPack)
