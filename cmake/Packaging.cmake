# What the game carries besides its program and what `cmake --install` puts in place:
#   bin/cindervale
#   share/cindervale/assets/...                 the assets, with the font the game carries
#   share/applications/com.fernwick.cindervale.desktop
#   share/metainfo/com.fernwick.cindervale.metainfo.xml
#   share/icons/hicolor/{NxN,scalable}/apps/com.fernwick.cindervale.{png,svg}
# The installed program finds its assets from where it lies (../share/cindervale/assets).

# The desktop's id for the game: AppStream asks for lower case, so it is not the Android
# package name (com.Fernwick.Cindervale) letter for letter.
set(CINDERVALE_APP_ID com.fernwick.cindervale)
set(CINDERVALE_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

# The font: the game carries WenQuanYi Micro Hei (Latin and Chinese) among its assets, copied from
# Debian's fonts-wqy-microhei, so no font service of the system is needed (a phone has none).
set(CINDERVALE_FONT_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH
    "The font file the game carries (fonts-wqy-microhei)")
set(CINDERVALE_BUILD_FONT ${CMAKE_BINARY_DIR}/fonts/wqy-microhei.ttc)
if(EXISTS ${CINDERVALE_FONT_SOURCE})
  configure_file(${CINDERVALE_FONT_SOURCE} ${CINDERVALE_BUILD_FONT} COPYONLY)
  target_compile_definitions(cindervale_ui PUBLIC
    CINDERVALE_BUILD_FONT="${CINDERVALE_BUILD_FONT}")
  install(FILES ${CINDERVALE_BUILD_FONT} DESTINATION share/cindervale/assets/fonts)
  if(EXISTS /usr/share/doc/fonts-wqy-microhei/copyright)
    install(FILES /usr/share/doc/fonts-wqy-microhei/copyright
            DESTINATION share/doc/cindervale RENAME wqy-microhei-copyright)
  endif()
else()
  message(WARNING "${CINDERVALE_FONT_SOURCE} is missing (install fonts-wqy-microhei): "
                  "the game will draw no text")
endif()

# Icons for the desktop, rendered from our SVG icon by the game's own SVG rasterizer.
add_executable(cindervale-icon-raster ${CINDERVALE_PACKAGING}/IconRaster.cpp)
target_link_libraries(cindervale-icon-raster PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
set(icon_svg ${CINDERVALE_PACKAGING}/${CINDERVALE_APP_ID}.svg)
set(icon_pngs)
foreach(size 32 48 64 128 256 512)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${CINDERVALE_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND cindervale-icon-raster ${icon_svg} ${png} ${size}
    DEPENDS cindervale-icon-raster ${icon_svg}
    COMMENT "Icon ${size}x${size}")
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(cindervale_icons ALL DEPENDS ${icon_pngs})
install(FILES ${icon_svg} DESTINATION share/icons/hicolor/scalable/apps)

configure_file(${CINDERVALE_PACKAGING}/${CINDERVALE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${CINDERVALE_APP_ID}.metainfo.xml @ONLY)
install(TARGETS cindervale RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/cindervale/assets)
install(FILES ${CINDERVALE_PACKAGING}/${CINDERVALE_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/${CINDERVALE_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# Installs into a temporary prefix and starts the installed game there, headless.
add_test(NAME InstallIntoAPrefixAndStart
         COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/install-test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(InstallIntoAPrefixAndStart PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 300)

# The sources build for a phone: no file, folder, font-service or process calls outside the
# platform layer.
add_test(NAME PortableSources COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-portable.sh)
