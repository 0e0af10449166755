# What `cmake --install` puts where: the programs install themselves from
# their own directories; this adds the desktop integration, the manual page
# and the shell completion, all under the GNU directories.
include(GNUInstallDirs)

set(MARVESSA_APP_ID net.marvessa.Marvessa)
# The date part of the version text that the caption and --version show.
set(MARVESSA_RELEASE_DATE 2019-09-08)

set(MARVESSA_SHARE_DIR ${PROJECT_SOURCE_DIR}/share)
set(MARVESSA_GENERATED_DIR ${PROJECT_BINARY_DIR}/share)

# marvessa-cli(1), compressed as Debian policy asks (gzip -9n keeps no time stamp).
configure_file(${PROJECT_SOURCE_DIR}/doc/marvessa-cli.1.in
               ${MARVESSA_GENERATED_DIR}/marvessa-cli.1 @ONLY)
add_custom_command(
    OUTPUT ${MARVESSA_GENERATED_DIR}/marvessa-cli.1.gz
    COMMAND gzip -9nc marvessa-cli.1 > marvessa-cli.1.gz
    DEPENDS ${MARVESSA_GENERATED_DIR}/marvessa-cli.1
    WORKING_DIRECTORY ${MARVESSA_GENERATED_DIR}
    VERBATIM)
add_custom_target(marvessa_manual ALL DEPENDS ${MARVESSA_GENERATED_DIR}/marvessa-cli.1.gz)
install(FILES ${MARVESSA_GENERATED_DIR}/marvessa-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${MARVESSA_SHARE_DIR}/bash-completion/marvessa-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The menu entry, the icons and the software-centre data belong to the window.
if(TARGET marvessa)
    configure_file(${MARVESSA_SHARE_DIR}/linux/${MARVESSA_APP_ID}.desktop.in
                   ${MARVESSA_GENERATED_DIR}/${MARVESSA_APP_ID}.desktop @ONLY)
    configure_file(${MARVESSA_SHARE_DIR}/linux/${MARVESSA_APP_ID}.metainfo.xml.in
                   ${MARVESSA_GENERATED_DIR}/${MARVESSA_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${MARVESSA_GENERATED_DIR}/${MARVESSA_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${MARVESSA_GENERATED_DIR}/${MARVESSA_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    install(FILES ${MARVESSA_SHARE_DIR}/icons/${MARVESSA_APP_ID}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size 16 32 48 64 128 256)
        install(FILES ${MARVESSA_SHARE_DIR}/icons/hicolor/${size}x${size}/apps/${MARVESSA_APP_ID}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
endif()
