# velmora_deploy_dlls(TARGET [LIST FILE] [PLUGINS FOLDER=PATH...])
# After each build of a Windows program, copies beside it every DLL it needs that Windows itself
# does not have, as its import tables say (tools/windeploy/deploy_dlls.py), and the Qt plugins
# named, which Qt loads by name: so it runs from the build tree as it will from the installed
# folder. A plugin is named by its folder and file, e.g. platforms/qwindows.dll. LIST names a
# file that receives what was deployed, relative to the program's folder.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(velmora_deploy_dlls target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LIST" "PLUGINS")
  set(search)
  set(plugins)
  if(TARGET Qt6::Core)
    get_target_property(qt_core_location Qt6::Core IMPORTED_LOCATION_RELEASE)
    get_filename_component(qt_bin_dir "${qt_core_location}" DIRECTORY)
    get_filename_component(qt_prefix "${qt_bin_dir}" DIRECTORY)
    set(search --search "${qt_bin_dir}")
    foreach(plugin IN LISTS arg_PLUGINS)
      get_filename_component(folder "${plugin}" DIRECTORY)
      list(APPEND plugins "${folder}=${qt_prefix}/${QT6_INSTALL_PLUGINS}/${plugin}")
    endforeach()
  elseif(arg_PLUGINS)
    message(FATAL_ERROR "${target}: Qt plugins to deploy, but Qt is not found here")
  endif()
  if(NOT arg_LIST)
    set(arg_LIST "${CMAKE_CURRENT_BINARY_DIR}/${target}-deployed.txt")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/tools/windeploy/deploy_dlls.py"
            --compiler "${CMAKE_CXX_COMPILER}" ${search}
            --into "$<TARGET_FILE_DIR:${target}>" --list "${arg_LIST}"
            "$<TARGET_FILE:${target}>" ${plugins}
    VERBATIM)
endfunction()

# velmora_deploy_qt_translations(TARGET [INSTALL])
# After each build, copies Qt's own texts (qtbase_<language>.qm) for every language the program
# is translated into (the .ts files of shell/translations) into translations/ beside the program.
# A Qt whose DLLs lie beside the program with no import library takes the program's folder for
# its prefix, so that is where it looks for them. The files come from the build machine's Qt,
# which is the same version; their format is the same on every system. INSTALL also installs
# them with the program.
function(velmora_deploy_qt_translations target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "INSTALL" "" "")
  get_property(ts_files GLOBAL PROPERTY VELMORA_TS_FILES)
  if(NOT ts_files)
    message(FATAL_ERROR "${target}: the program's translations are not known yet")
  endif()
  set(files)
  foreach(ts IN LISTS ts_files)
    get_filename_component(language "${ts}" NAME_WE)
    string(REGEX REPLACE "_.*" "" base_language "${language}")
    set(found "VELMORA_QTBASE_QM_${language}")
    find_file(${found} NAMES "qtbase_${language}.qm" "qtbase_${base_language}.qm"
      PATHS "${QT_HOST_PATH}/share/qt6/translations" /usr/share/qt6/translations
      NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT ${found})
      message(FATAL_ERROR "${target}: no qtbase translation for ${language} on this machine "
                          "(Debian's qt6-translations-l10n has them)")
    endif()
    list(APPEND files "${${found}}")
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E make_directory "$<TARGET_FILE_DIR:${target}>/translations"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${files}
            "$<TARGET_FILE_DIR:${target}>/translations"
    VERBATIM)
  if(arg_INSTALL)
    install(FILES ${files} DESTINATION translations)
  endif()
endfunction()
