# One library per layer folder. The layers of the core (standard C++ only)
# stand in one list, lowest first; each library links the one below it and
# nothing above, so a call that runs upwards does not link, and
# krv620_check_layer_links() refuses a target_link_libraries that runs upwards.
# tools/layers/check_layers.sh holds the same order and checks the includes.
set(KRV620_CORE_LAYERS base state formats app model image factory files link editors program exchange)
# The Qt layers above the core, lowest first.
set(KRV620_QT_LAYERS platform print ui)

# The library of a core layer, krv620_<layer>, linking the layer below it; the
# layer's folder adds its sources. A layer of headers only is an INTERFACE
# library.
function(krv620_add_core_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "HEADERS_ONLY" "" "")
  list(FIND KRV620_CORE_LAYERS ${layer} rank)
  if(rank LESS 0)
    message(FATAL_ERROR "${layer} is not a layer of the core")
  endif()
  set(lower)
  if(rank GREATER 0)
    math(EXPR below "${rank} - 1")
    list(GET KRV620_CORE_LAYERS ${below} lower)
    set(lower krv620_${lower})
  endif()
  set(name krv620_${layer})
  if(arg_HEADERS_ONLY)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${lower})
  else()
    add_library(${name} STATIC)
    target_link_libraries(${name} PUBLIC ${lower})
    krv620_warnings(${name})
  endif()
  if(rank EQUAL 0)
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${name} PUBLIC KRV620_VERSION="${PROJECT_VERSION}")
  endif()
endfunction()

# The rank of a library in the layer order, -1 for any other target.
function(krv620_layer_rank library out)
  set(order ${KRV620_CORE_LAYERS} ${KRV620_QT_LAYERS})
  list(LENGTH KRV620_CORE_LAYERS top)
  math(EXPR top "${top} - 1")
  set(rank -1)
  if(library STREQUAL "krv620_core")
    set(rank ${top})  # every layer of the core
  elseif(library MATCHES "^krv620_([a-z]+)$")
    list(FIND order ${CMAKE_MATCH_1} rank)
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# Refuses a layer library that links a layer at or above its own.
function(krv620_check_layer_links)
  foreach(layer ${KRV620_CORE_LAYERS} ${KRV620_QT_LAYERS})
    if(NOT TARGET krv620_${layer})
      continue()
    endif()
    krv620_layer_rank(krv620_${layer} own)
    get_target_property(type krv620_${layer} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links krv620_${layer} LINK_LIBRARIES)
    endif()
    get_target_property(interface krv620_${layer} INTERFACE_LINK_LIBRARIES)
    foreach(linked IN LISTS links interface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" linked "${linked}")
      krv620_layer_rank("${linked}" theirs)
      if(theirs GREATER_EQUAL own)
        message(FATAL_ERROR "krv620_${layer} links ${linked}, a layer at or above its own: "
                            "move the code down or turn the dependency round")
      endif()
    endforeach()
  endforeach()
endfunction()
