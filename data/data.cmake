# Rules that make the Resources folder beside the game executable: the
# hand-written files of this folder are copied as they are laid out, and the
# pictures, fonts, sounds, videos and atlases are made by qor_datagen. Each
# output has its own rule, so a build remakes only what changed.
set(QOR_RESOURCES_DIR ${CMAKE_BINARY_DIR}/bin/Resources)
set(QOR_DATA_OUTPUTS "")
# The rounded face the game's name on its badge is cut from.
set(QOR_LOGO_FACE /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)

file(GLOB_RECURSE QOR_DATA_SOURCES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
  ${CMAKE_CURRENT_SOURCE_DIR}/*)
list(FILTER QOR_DATA_SOURCES EXCLUDE REGEX "^(CMakeLists\\.txt|data\\.cmake|recipes/.*)$")
foreach(rel ${QOR_DATA_SOURCES})
  add_custom_command(OUTPUT ${QOR_RESOURCES_DIR}/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${rel} ${QOR_RESOURCES_DIR}/${rel}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${rel}
    COMMENT "Copying ${rel}" VERBATIM)
  list(APPEND QOR_DATA_OUTPUTS ${QOR_RESOURCES_DIR}/${rel})
endforeach()

# qor_data_rule(<outputs relative to the root> ARGS <datagen arguments> [DEPENDS <files>])
function(qor_data_rule)
  cmake_parse_arguments(R "" "" "OUTPUTS;ARGS;DEPENDS" ${ARGN})
  set(outs "")
  foreach(o ${R_OUTPUTS})
    list(APPEND outs ${QOR_RESOURCES_DIR}/${o})
  endforeach()
  list(GET R_OUTPUTS 0 first)
  add_custom_command(OUTPUT ${outs}
    COMMAND qor_datagen ${R_ARGS}
    DEPENDS qor_datagen ${R_DEPENDS}
    WORKING_DIRECTORY ${QOR_RESOURCES_DIR}
    COMMENT "Generating ${first}" VERBATIM)
  set(QOR_DATA_OUTPUTS ${QOR_DATA_OUTPUTS} ${outs} PARENT_SCOPE)
endfunction()

function(qor_data_picture rel kind width height seed)
  qor_data_rule(OUTPUTS ${rel} ARGS picture ${kind} ${width} ${height} ${seed} ${rel})
  set(QOR_DATA_OUTPUTS ${QOR_DATA_OUTPUTS} PARENT_SCOPE)
endfunction()

function(qor_data_font name face size)
  qor_data_rule(OUTPUTS fonts/${name}.xml fonts/${name}_0.png
    ARGS font ${QOR_FONT_DIR}/${face} ${size} fonts/${name}.xml fonts/${name}_0.png
    DEPENDS ${QOR_FONT_DIR}/${face})
  set(QOR_DATA_OUTPUTS ${QOR_DATA_OUTPUTS} PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${QOR_RESOURCES_DIR} ${CMAKE_BINARY_DIR}/data-work)

# Fonts: every entry of xml/fonts.xml.
qor_data_font(arial_bold_36 DejaVuSans-Bold.ttf 36)
qor_data_font(arial_bold_48 DejaVuSans-Bold.ttf 48)
qor_data_font(arial_bold_28 DejaVuSans-Bold.ttf 28)
qor_data_font(arial_bold_24 DejaVuSans-Bold.ttf 24)
qor_data_font(arial_bold_18 DejaVuSans-Bold.ttf 18)
qor_data_font(arial_24 DejaVuSans.ttf 24)
qor_data_font(arial_18 DejaVuSans.ttf 18)
qor_data_font(serif_bold_36 DejaVuSerif-Bold.ttf 36)

# Pictures.
qor_data_picture(images/cursor.png cursor 32 32 0)
qor_data_picture(images/edition_badge_desktop.png logo 64 64 3)
foreach(lang en ru)
  qor_data_rule(OUTPUTS localization/${lang}/logo.png
    ARGS logo ${QOR_LOGO_FACE} ${lang} 520 340 localization/${lang}/logo.png DEPENDS ${QOR_LOGO_FACE})
endforeach()
qor_data_picture(images/bg/title.png title_quilt 1366 768 1)
# The cloths under the level's workspace, one per "bg_color" of the levels.
# They are centred on the workspace, 74 px above the screen's centre, so
# they are 2 x 74 px taller than the screen to reach its bottom edge.
foreach(bg blue green red night sand)
  qor_data_picture(images/bg/${bg}.png table_${bg} 1366 916 1)
endforeach()
qor_data_picture(images/pictures/landscape_1.png landscape 640 480 11)
qor_data_picture(images/pictures/flowers_1.png flowers 640 480 12)
qor_data_picture(images/pictures/quilt_1.png quilt 640 480 13)
qor_data_picture(images/pictures/mosaic_1.png mosaic 640 480 14)
qor_data_picture(images/pictures/waves_1.png waves 640 480 15)
qor_data_picture(images/pictures/night_1.png night 640 480 16)
# Menus and windows: the white cover of the fades, the cards behind the
# trophies of the trophy list, the selected row and the typing box.
qor_data_picture(images/white.png white 8 8 0)
qor_data_picture(images/trophy/open_back.png trophy_back_open 360 110 0)
qor_data_picture(images/trophy/closed_back.png trophy_back_closed 360 110 0)
foreach(state normal over clicked disabled)
  qor_data_picture(images/gui/row/${state}.png row_highlight 400 46 0)
endforeach()
qor_data_picture(images/gui/input_field.png input_field 400 64 0)
# The splash scene looks for its pictures in "Branch" beside the data folder.
qor_data_picture(../Branch/1.png makers_mark 512 384 7)

# Sounds: every entry of xml/sounds.xml, made from the recipe of its name by
# the generator, which reads the list itself.
set(QOR_SOUNDS_STAMP ${CMAKE_BINARY_DIR}/data-work/sounds.stamp)
add_custom_command(OUTPUT ${QOR_SOUNDS_STAMP}
  COMMAND qor_datagen sounds ${CMAKE_CURRENT_SOURCE_DIR}/xml/sounds.xml ${QOR_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${QOR_SOUNDS_STAMP}
  DEPENDS qor_datagen ${CMAKE_CURRENT_SOURCE_DIR}/xml/sounds.xml
  COMMENT "Generating the sounds of xml/sounds.xml" VERBATIM)
list(APPEND QOR_DATA_OUTPUTS ${QOR_SOUNDS_STAMP})

# Videos: two opaque cut-scene clips and clearing clips with their alpha in
# the right half.
foreach(video cinematic_start cinematic_end map_clear_1 map_clear_2)
  qor_data_rule(OUTPUTS video/${video}.ogv ARGS video ${video} video/${video}.ogv)
endforeach()

# Folder-style button states (the cut-scene's skip button reads this folder).
foreach(state normal over clicked disabled)
  qor_data_rule(OUTPUTS images/gui/buttons/game/wide/${state}.png
    ARGS widget button ${state} 240 72 0.08 images/gui/buttons/game/wide/${state}.png)
endforeach()

# Levels: the list from the generator's balance rule, and one rule per level
# that paints and cuts it (its patch pictures are made alongside the two
# files named here).
qor_data_rule(OUTPUTS xml/quiltora_levels/balance.xml ARGS balance xml/quiltora_levels/balance.xml)
foreach(id RANGE 1 150)
  qor_data_rule(OUTPUTS xml/quiltora_levels/${id}/scene.xml images/map/small_images/${id}.png
    ARGS level ${id} .)
endforeach()

# Trophy medals and the closed medal (tools/datagen/TrophyPainter.h).
function(qor_data_trophy rel emblem hue)
  qor_data_rule(OUTPUTS ${rel} ARGS trophy ${emblem} 128 ${hue} ${rel})
  set(QOR_DATA_OUTPUTS ${QOR_DATA_OUTPUTS} PARENT_SCOPE)
endfunction()
qor_data_trophy(images/trophy/closed.png closed 0)
qor_data_trophy(images/trophy/trophy_0.png flag 0.08)
qor_data_trophy(images/trophy/trophy_1.png patch 0.12)
qor_data_trophy(images/trophy/trophy_2.png star 0.15)
qor_data_trophy(images/trophy/trophy_3.png bulb 0.55)
qor_data_trophy(images/trophy/trophy_4.png check 0.33)
qor_data_trophy(images/trophy/trophy_5.png patch 0.6)
qor_data_trophy(images/trophy/trophy_6.png chain 0.7)
qor_data_trophy(images/trophy/trophy_7.png hand 0.45)
qor_data_trophy(images/trophy/trophy_8.png clock 0.0)
qor_data_trophy(images/trophy/trophy_9.png clock 0.9)
qor_data_trophy(images/trophy/trophy_10.png coin 0.13)
qor_data_trophy(images/trophy/trophy_11.png crown 0.8)
# The particle of the hint and landing emitters.
qor_data_rule(OUTPUTS images/particles/hint_particle.png ARGS particle 32 images/particles/hint_particle.png)

# The level map: its layout, clearing and video lists follow the recipe and
# the level count; its pictures follow the recipe alone.
set(QOR_MAP_RECIPE ${CMAKE_CURRENT_SOURCE_DIR}/recipes/map.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QOR_MAP_RECIPE})
file(READ ${QOR_MAP_RECIPE} QOR_MAP_RECIPE_TEXT)
string(REGEX MATCH "<map width=\"([0-9]+)\"[^>]* tile=\"([0-9]+)\"" _ "${QOR_MAP_RECIPE_TEXT}")
math(EXPR map_tiles "(${CMAKE_MATCH_1} + ${CMAKE_MATCH_2} - 1) / ${CMAKE_MATCH_2}")
set(map_pictures images/map/dark.png)
foreach(t RANGE 1 ${map_tiles})
  list(APPEND map_pictures images/map/strip/${t}.png)
endforeach()
string(REGEX MATCHALL "name=\"[^\"]+\" paint=" map_scenery "${QOR_MAP_RECIPE_TEXT}")
foreach(entry ${map_scenery})
  string(REGEX REPLACE "name=\"([^\"]+)\".*" "\\1" entry "${entry}")
  list(APPEND map_pictures images/map/scenery/${entry}.png)
endforeach()
foreach(frame RANGE 1 20)
  list(APPEND map_pictures images/quiltora/buttons/level/anim/${frame}.png)
endforeach()
qor_data_rule(OUTPUTS ${map_pictures} ARGS map_pictures ${QOR_MAP_RECIPE} ${CMAKE_CURRENT_SOURCE_DIR}/xml/config.xml
  DEPENDS ${QOR_MAP_RECIPE} ${CMAKE_CURRENT_SOURCE_DIR}/xml/config.xml)
qor_data_rule(OUTPUTS xml/screens/map/map.xml xml/screens/map/map_destroy_config.xml
    xml/screens/map/map_video_config.xml
  ARGS map_files ${QOR_MAP_RECIPE} ${CMAKE_CURRENT_SOURCE_DIR}/xml/config.xml
  DEPENDS ${QOR_MAP_RECIPE} ${CMAKE_CURRENT_SOURCE_DIR}/xml/config.xml)

# The main atlas: its pictures are painted from the manifest.
qor_data_rule(OUTPUTS atlases/quiltora.xml atlases/quiltora_0.png
  ARGS atlas ${CMAKE_CURRENT_SOURCE_DIR}/recipes/atlas_quiltora.xml atlases/quiltora.xml atlases/quiltora_0.png
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/recipes/atlas_quiltora.xml)

# The archive of the whole folder, beside the executable, where the file
# system looks for it first.
set(QOR_PACK ${CMAKE_BINARY_DIR}/bin/game.pack)
add_custom_command(OUTPUT ${QOR_PACK}
  COMMAND qorpack ${QOR_RESOURCES_DIR} ${QOR_PACK}
  DEPENDS qorpack ${QOR_DATA_OUTPUTS}
  COMMENT "Packing game.pack" VERBATIM)

add_custom_target(qor_data ALL DEPENDS ${QOR_DATA_OUTPUTS} ${QOR_PACK})

install(DIRECTORY ${QOR_RESOURCES_DIR} ${CMAKE_BINARY_DIR}/bin/Branch DESTINATION ${QOR_INSTALL_GAME_DIR})
install(FILES ${QOR_PACK} DESTINATION ${QOR_INSTALL_GAME_DIR})
