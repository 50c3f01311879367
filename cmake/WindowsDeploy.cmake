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
