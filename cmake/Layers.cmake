# SPDX-License-Identifier: MIT
# The layers of the tree and what each may include: the one table of them. Each row names a
# layer (a folder, or a folder inside one) and then the layers beneath it that its files may
# include besides their own; a row names only layers of the rows above it, so no include
# can run back up and no two layers can include each other. Where a folder is split into
# layers (platform/ and platform/ui/, the folders of core/), a file belongs to the longest
# row that its path begins with.
#
# The build turns the table into include roots: a target of a layer gets one root, made in
# the build folder, that holds links to the top folders its row allows and to nothing else,
# so "#include "widgets/CGridCtrl.h"" in core/ does not compile. The folders inside a top
# folder share its link; scripts/check-layers.sh reads this table and holds every file,
# headers included, to its row, and the test `layers` runs it (it also checks the README's
# table against this one).
set(SOLDAON_LAYER_TABLE
  "platform:"
  "platform/ui: platform"
  "resources: platform platform/ui"
  "index: platform"
  "store: platform index"
  "core/app: platform index store resources"
  "core/hanja: platform index store resources core/app"
  "core/words: platform index store resources core/app core/hanja"
  "core/search: platform index store resources core/app core/hanja core/words"
  "core/user: platform index store resources core/app core/hanja core/words core/search"
  "core/reading: platform index store resources core/app core/hanja core/words"
  "core/handwriting: platform index store resources core/app core/hanja"
  "core/ocr: platform index store resources core/app core/hanja"
  "tools: platform index store resources core/app core/hanja core/words core/search core/user core/reading core/handwriting core/ocr"
  "widgets: platform platform/ui index store resources core/app core/hanja core/words core/search core/user core/reading core/handwriting core/ocr"
  "hanja: platform platform/ui index store resources core/app core/hanja core/words core/search core/user core/reading core/handwriting core/ocr widgets"
  "words: platform platform/ui index store resources core/app core/hanja core/words core/search core/user core/reading core/handwriting core/ocr widgets"
  "about: platform platform/ui index store resources core/app core/hanja core/words core/search core/user core/reading core/handwriting core/ocr widgets"
  "shell: platform platform/ui index store resources core/app core/hanja core/words core/search core/user core/reading core/handwriting core/ocr widgets hanja words about"
)

# SOLDAON_LAYER_<layer>: the top folders a target of the layer sees, for every row and for
# every top folder (the union of its rows). SOLDAON_LAYER_FOLDERS: the top folders, lowest
# first, in which order the root CMakeLists.txt adds them.
set(SOLDAON_LAYER_FOLDERS)
foreach(row IN LISTS SOLDAON_LAYER_TABLE)
  string(REGEX MATCH "^([a-z/]+):(.*)$" matched "${row}")
  if(NOT matched)
    message(FATAL_ERROR "cmake/Layers.cmake: a row that is not \"layer: beneath…\": ${row}")
  endif()
  set(layer ${CMAKE_MATCH_1})
  separate_arguments(beneath UNIX_COMMAND "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "/.*" "" top ${layer})
  set(tops ${top})
  foreach(other IN LISTS beneath)
    string(REGEX REPLACE "/.*" "" other_top ${other})
    list(APPEND tops ${other_top})
  endforeach()
  list(APPEND SOLDAON_LAYER_${layer} ${tops})
  list(REMOVE_DUPLICATES SOLDAON_LAYER_${layer})
  if(NOT top STREQUAL layer)
    list(APPEND SOLDAON_LAYER_${top} ${tops})
    list(REMOVE_DUPLICATES SOLDAON_LAYER_${top})
  endif()
  list(APPEND SOLDAON_LAYER_FOLDERS ${top})
endforeach()
list(REMOVE_DUPLICATES SOLDAON_LAYER_FOLDERS)

# soldaon_layer(TARGET LAYER): TARGET sees LAYER's root, and so does every target that links it.
function(soldaon_layer target layer)
  if(NOT DEFINED SOLDAON_LAYER_${layer})
    message(FATAL_ERROR "soldaon_layer: no layer ${layer}")
  endif()
  string(REPLACE "/" "_" name ${layer})
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  foreach(dir IN LISTS SOLDAON_LAYER_${layer})
    if(NOT EXISTS ${root}/${dir})
      file(MAKE_DIRECTORY ${root})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
