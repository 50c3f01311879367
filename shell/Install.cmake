# What `cmake --install` puts in place: the program, its menu entry, its software-centre metadata
# and its icon in every size drawn for the icon theme. Included from this directory's CMakeLists.txt once
# the `velmora` target exists.
include(GNUInstallDirs)

install(TARGETS velmora RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/velmora.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/io.github.velmora.Velmora.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size IN ITEMS 16 32 48 64 128 256)
  install(FILES "${PROJECT_SOURCE_DIR}/assets/velmora-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
    RENAME velmora.png)
endforeach()
