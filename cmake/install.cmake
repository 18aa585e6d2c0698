# Installing: the program with its help library and shims in one directory
# of their own (the program finds both beside itself), a command on PATH
# that links to it, a desktop entry and the program's icon in the usual
# sizes, so that the desktop's menu shows it.
#   make install [PREFIX=/usr/local] [DESTDIR=...]   make uninstall
include(GNUInstallDirs)
set(PANTHEL_ICON_SIZES 16 22 24 32 48 64 128 256)
set(PANTHEL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/panthel)

add_executable(make_icons tools/icons/make_icons.cpp)
target_link_libraries(make_icons PRIVATE resources platform_all Qt6::Gui)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icons/256x256/apps/panthel.png
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:make_icons> ${CMAKE_BINARY_DIR}/icons ${PANTHEL_ICON_SIZES}
  DEPENDS make_icons
  COMMENT "Drawing the program's icons")
add_custom_target(panthel_icons ALL DEPENDS ${CMAKE_BINARY_DIR}/icons/256x256/apps/panthel.png)

install(TARGETS panthel RUNTIME DESTINATION ${PANTHEL_LIBDIR})
install(FILES ${CMAKE_BINARY_DIR}/dwpm.hlp DESTINATION ${PANTHEL_LIBDIR})
install(PROGRAMS ${shim_outs} DESTINATION ${PANTHEL_LIBDIR}/shims)
# The command on PATH is a relative link, so the tree may be moved whole
# (DESTDIR); the program resolves it to find its own directory.
file(RELATIVE_PATH panthel_link_target
  /${CMAKE_INSTALL_BINDIR} /${PANTHEL_LIBDIR}/panthel)
install(CODE "
  set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bindir}\")
  file(CREATE_LINK \"${panthel_link_target}\" \"\${bindir}/panthel\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/panthel\")
  message(STATUS \"Installing: \${bindir}/panthel\")")
install(FILES desktop/panthel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${PANTHEL_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/panthel.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

