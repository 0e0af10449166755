# What `cmake --install` puts where: the programs install themselves from
# their own directories; this adds the desktop integration, the manual pages,
# the shell completion and the package documents, under the GNU directories.
include(GNUInstallDirs)

set(MARVESSA_APP_ID net.marvessa.Marvessa)
set(MARVESSA_SHARE_DIR ${PROJECT_SOURCE_DIR}/share)
set(MARVESSA_GENERATED_DIR ${PROJECT_BINARY_DIR}/share)
# Debian's layout, named after the package rather than the project.
set(MARVESSA_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/marvessa)

# Installs FILE compressed as FILE.gz into DESTINATION, as Debian policy asks
# of manual pages and changelogs (gzip -9n keeps no name or time stamp).
function(marvessa_install_gzipped file destination)
    get_filename_component(name ${file} NAME)
    set(compressed ${MARVESSA_GENERATED_DIR}/gz/${name}.gz)
    add_custom_command(
        OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${MARVESSA_GENERATED_DIR}/gz
        COMMAND gzip -9nc ${file} > ${compressed}
        DEPENDS ${file}
        VERBATIM)
    add_custom_target(marvessa_gzip_${name} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${destination})
endfunction()

# The hand-written page with the version, then the options and examples of
# every command, which marvessa-cli prints from its own declarations.
configure_file(${PROJECT_SOURCE_DIR}/doc/marvessa-cli.1.in
               ${MARVESSA_GENERATED_DIR}/marvessa-cli.1.template @ONLY)
add_custom_command(
    OUTPUT ${MARVESSA_GENERATED_DIR}/marvessa-cli.1
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:marvessa-cli>
            -DTEMPLATE=${MARVESSA_GENERATED_DIR}/marvessa-cli.1.template
            -DOUTPUT=${MARVESSA_GENERATED_DIR}/marvessa-cli.1
            -P ${PROJECT_SOURCE_DIR}/cmake/ManualSections.cmake
    DEPENDS marvessa-cli ${MARVESSA_GENERATED_DIR}/marvessa-cli.1.template
            ${PROJECT_SOURCE_DIR}/cmake/ManualSections.cmake
    VERBATIM)
add_custom_target(marvessa_cli_manual ALL DEPENDS ${MARVESSA_GENERATED_DIR}/marvessa-cli.1)
marvessa_install_gzipped(${MARVESSA_GENERATED_DIR}/marvessa-cli.1 ${CMAKE_INSTALL_MANDIR}/man1)

# The completions are made by marvessa-cli itself from its commands' options,
# so they never differ from what it accepts.
set(marvessa_completions
    bash ${MARVESSA_GENERATED_DIR}/completions/marvessa-cli ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    zsh ${MARVESSA_GENERATED_DIR}/completions/_marvessa-cli ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions
    fish ${MARVESSA_GENERATED_DIR}/completions/marvessa-cli.fish ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
set(marvessa_completion_files)
while(marvessa_completions)
    list(POP_FRONT marvessa_completions shell file destination)
    add_custom_command(
        OUTPUT ${file}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${MARVESSA_GENERATED_DIR}/completions
        COMMAND marvessa-cli --completion ${shell} > ${file}
        DEPENDS marvessa-cli
        VERBATIM)
    list(APPEND marvessa_completion_files ${file})
    install(FILES ${file} DESTINATION ${destination})
endwhile()
add_custom_target(marvessa_completions ALL DEPENDS ${marvessa_completion_files})

configure_file(${PROJECT_SOURCE_DIR}/doc/copyright.in ${MARVESSA_GENERATED_DIR}/copyright @ONLY)
install(FILES ${MARVESSA_GENERATED_DIR}/copyright DESTINATION ${MARVESSA_PACKAGE_DOC_DIR})
marvessa_install_gzipped(${PROJECT_SOURCE_DIR}/doc/changelog ${MARVESSA_PACKAGE_DOC_DIR})

# The menu entry, the icons, the software-centre data and marvessa(1) belong
# to the window.
if(TARGET marvessa)
    configure_file(${PROJECT_SOURCE_DIR}/doc/marvessa.1.in
                   ${MARVESSA_GENERATED_DIR}/marvessa.1 @ONLY)
    marvessa_install_gzipped(${MARVESSA_GENERATED_DIR}/marvessa.1 ${CMAKE_INSTALL_MANDIR}/man1)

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
