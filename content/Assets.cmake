# Every asset the game reads, and the content source each is made from. Included by
# tools/CMakeLists.txt, which defines the helpers:
#   qel_material_maps(<recipe> [EMISSIVE])  <recipe>_d/_n/_s(/_e).tga from textures/<recipe>.txt
#   qel_texture(<asset> <recipe> [variant]) one picture from textures/<recipe>.txt
#   qel_model(<model> <asset> <pose>)       one pose of models/<model>.txt
#   qel_model_maps(<model>)                 <model>_d/_n/_s/_e.tga, the model's atlas
#   qel_level(<asset> <source>)             levels/<source>.txt with materials.txt
#   qel_sound(<asset> <recipe>)             sounds/<recipe>.txt
#   qel_music(<asset> <score>)              music/<score>.txt

# Level surfaces.
qel_material_maps(rock)
qel_material_maps(basalt EMISSIVE)
qel_material_maps(mossstone)
qel_material_maps(brick)
qel_material_maps(slate)
qel_material_maps(wood)
qel_material_maps(lacquer)
qel_material_maps(metal EMISSIVE)
qel_material_maps(lava EMISSIVE)
qel_material_maps(acid EMISSIVE)
qel_material_maps(water EMISSIVE)
qel_material_maps(grate)
qel_material_maps(column)
qel_texture(portal.tga portal)

# Effects: explosion flip-books (plain and gas) and smoke.
foreach(frame RANGE 1 7)
  qel_texture(exp${frame}.tga explosion ${frame})
  qel_texture(exp${frame}_g.tga explosion_gas ${frame})
endforeach()
qel_texture(smoke.tga smoke)

# Text and title menu.
qel_texture(text.qel.texture glyphs)
qel_texture(menu_tittle.tga menu_title)
qel_texture(menu_play.tga menu_play)
qel_texture(menu_exit.tga menu_exit)
qel_texture(menu_border.qel.texture menu_border)
qel_texture(menu_bar.qel.texture menu_bar)

# Figures and props.
foreach(pose stay jump fall run1 run2 run3 run4)
  qel_model(ninja ninja_${pose}.qel3d ${pose})
endforeach()
foreach(pose stay walk1 walk2 walk3 walk4)
  qel_model(zombie zombie_${pose}.QEL3D ${pose})
endforeach()
qel_model(cannon cannon.qel3d idle)
qel_model_maps(ninja)
qel_model_maps(zombie)
qel_model_maps(cannon)

# Levels.
foreach(act RANGE 1 6)
  qel_level(level_act${act}.qel3d level_act${act})
endforeach()

# Sound effects and the ambient loops of the levels' sound emitters.
foreach(sound choice1 choice2 ninja_steps ninja_jump ninja_fall ninja_suffer ninja_kill1 ninja_kill2
              fire flames explosion amb_water amb_fire amb_wind amb_machine checkpoint)
  qel_sound(${sound}.wav ${sound})
endforeach()

# Music.
qel_music(menu.mp3 menu)
qel_music(final.mp3 final)
