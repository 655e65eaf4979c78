# Checks of the layering that the build runs with every other target:
# - each library sees exactly the header folders of the layers below it that it may use;
# - every header compiles on its own (and twice in a row);
# - all headers compile together in one translation unit, so no two of them collide.

# The folders each layer may include from, as the dependency direction says:
# programs -> statement, update, client, entry -> aging, shared -> data.
set(bw_visible_data data)
set(bw_visible_shared shared data)
set(bw_visible_aging aging data)
set(bw_visible_statement statement aging shared data)
set(bw_visible_update update aging shared data)
set(bw_visible_client client aging shared data)
set(bw_visible_entry entry shared data)
set(bw_visible_menu menu shared data)
set(bw_visible_tools tools entry update client aging shared data)

set(check_dir ${PROJECT_BINARY_DIR}/layer_checks)
set(folders data shared aging statement update client entry menu tools)
set(all_headers "")
set(libraries "")

# Writes `content` to `path` only when it changed, so a configure run rebuilds nothing.
function(bw_write_check path content)
  file(CONFIGURE OUTPUT ${path} CONTENT "${content}")
endfunction()

foreach(layer ${folders})
  if(NOT TARGET bw_${layer})
    continue()
  endif()
  list(APPEND libraries bw_${layer})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.h)
  list(SORT headers)

  # One header of every folder, visible from this layer exactly when the table allows it.
  set(probe "// What the ${layer} layer can include.\n")
  foreach(other ${folders})
    file(GLOB other_headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${other}/*.h)
    if(NOT other_headers)
      continue()
    endif()
    list(SORT other_headers)
    list(GET other_headers 0 sample)
    if(other IN_LIST bw_visible_${layer})
      string(APPEND probe "#if !__has_include(\"${sample}\")\n#error \"the ${layer} layer must see ${other}/\"\n#endif\n")
    else()
      string(APPEND probe "#if __has_include(\"${sample}\")\n#error \"the ${layer} layer must not see ${other}/\"\n#endif\n")
    endif()
  endforeach()
  bw_write_check(${check_dir}/${layer}/visible_folders.cpp "${probe}")
  set(sources ${check_dir}/${layer}/visible_folders.cpp)

  foreach(header ${headers})
    string(MAKE_C_IDENTIFIER ${header} stem)
    bw_write_check(${check_dir}/${layer}/${stem}.cpp "#include \"${header}\"\n#include \"${header}\"\n")
    list(APPEND sources ${check_dir}/${layer}/${stem}.cpp)
    string(APPEND all_headers "#include \"${header}\"\n")
  endforeach()
  add_library(bw_${layer}_layer_check OBJECT ${sources})
  target_link_libraries(bw_${layer}_layer_check PRIVATE bw_${layer})
endforeach()

bw_write_check(${check_dir}/all_headers.cpp "// Every header of every layer in one translation unit.\n${all_headers}")
add_library(bw_all_headers_check OBJECT ${check_dir}/all_headers.cpp)
target_link_libraries(bw_all_headers_check PRIVATE ${libraries})

# `cmake --build build --target layer_checks` runs only these checks.
add_custom_target(layer_checks)
foreach(library ${libraries})
  add_dependencies(layer_checks ${library}_layer_check)
endforeach()
add_dependencies(layer_checks bw_all_headers_check)
