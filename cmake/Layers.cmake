# SPDX-License-Identifier: MIT
# The layers of the tree and what each may include. A target of a layer gets one include
# root, made in the build folder, that holds links to the folders of its own layer and of
# the layers beneath it and to nothing else: "#include "widgets/CGridCtrl.h"" in core/ does
# not compile. scripts/check-layers.sh says the same of every file, headers included, and
# runs as a test.
set(SOLDAON_LAYER_platform platform)
set(SOLDAON_LAYER_resources platform resources)
set(SOLDAON_LAYER_index platform index)
set(SOLDAON_LAYER_store platform index store)
set(SOLDAON_LAYER_core platform index store core resources)
set(SOLDAON_LAYER_tools platform index store core resources tools)
set(SOLDAON_LAYER_widgets platform index store core resources widgets)
set(SOLDAON_LAYER_hanja ${SOLDAON_LAYER_widgets} hanja)
set(SOLDAON_LAYER_words ${SOLDAON_LAYER_widgets} words)
set(SOLDAON_LAYER_about ${SOLDAON_LAYER_widgets} about)
set(SOLDAON_LAYER_shell ${SOLDAON_LAYER_widgets} hanja words about shell)

# soldaon_layer(TARGET LAYER): TARGET sees LAYER's root, and so does every target that links it.
function(soldaon_layer target layer)
  if(NOT DEFINED SOLDAON_LAYER_${layer})
    message(FATAL_ERROR "soldaon_layer: no layer ${layer}")
  endif()
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  foreach(dir IN LISTS SOLDAON_LAYER_${layer})
    if(NOT EXISTS ${root}/${dir})
      file(MAKE_DIRECTORY ${root})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
