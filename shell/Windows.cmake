# The program on Windows: a GUI program (no console) that carries its icon group and version
# record, with the DLLs it needs deployed beside it. Included from this directory's
# CMakeLists.txt once the `velmora` target exists.
set_target_properties(velmora PROPERTIES WIN32_EXECUTABLE ON)

# The version record, written from the versions the project holds: the file version in the
# fixed part (as Windows writes it, with commas) and as a string, the product version as a
# string of four numbers.
string(REPLACE "." "," VELMORA_FILE_VERSION_COMMAS "${PROJECT_VERSION}")
set(VELMORA_PRODUCT_VERSION_FULL "${VELMORA_PRODUCT_VERSION}")
string(REGEX MATCHALL "[0-9]+" product_parts "${VELMORA_PRODUCT_VERSION}")
list(LENGTH product_parts product_part_count)
while(product_part_count LESS 4)
  string(APPEND VELMORA_PRODUCT_VERSION_FULL ".0")
  math(EXPR product_part_count "${product_part_count} + 1")
endwhile()
set(VELMORA_COMPANY "${VELMORA_VENDOR}")
set(VELMORA_DESCRIPTION "Velmora, a ${VELMORA_SUMMARY}")

set(VELMORA_COPYRIGHT "Copyright (C) 2026 ${VELMORA_VENDOR}")
set(VELMORA_ICON_FILE "${PROJECT_SOURCE_DIR}/assets/velmora.ico")
configure_file(velmora.rc.in velmora.rc @ONLY)
target_sources(velmora PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/velmora.rc")
set_property(SOURCE "${CMAKE_CURRENT_BINARY_DIR}/velmora.rc" APPEND PROPERTY OBJECT_DEPENDS
  "${VELMORA_ICON_FILE}")

# Beside the program: the DLLs it needs, Qt's windows platform plugin and Qt's own texts. The
# list of the DLLs deployed drives their install rule.
set(deployed_list "${CMAKE_CURRENT_BINARY_DIR}/deployed-dlls.txt")
velmora_deploy_dlls(velmora LIST "${deployed_list}" PLUGINS platforms/qwindows.dll)
velmora_deploy_qt_translations(velmora INSTALL)

install(TARGETS velmora RUNTIME DESTINATION .)
# The deployed DLLs carry their builders' symbols (the compiler's runtime most of all, ten times
# its stripped size): what is installed is stripped, as the program is.
install(CODE "
  file(STRINGS \"${deployed_list}\" deployed)
  foreach(file IN LISTS deployed)
    get_filename_component(folder \"\${file}\" DIRECTORY)
    file(INSTALL \"$<TARGET_FILE_DIR:velmora>/\${file}\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\${folder}\")
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                            \"\${CMAKE_INSTALL_PREFIX}/\${file}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
")
