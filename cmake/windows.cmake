# Build steps for the Windows parts: IDL, message tables and resource-only DLLs.

set(QE_GENERATED ${PROJECT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${QE_GENERATED}/errors)

# Compiles an IDL file to ${QE_GENERATED}/<output>, a header (.h) or a type library (.tlb).
function(qe_compile_idl idl output)
  cmake_path(GET idl PARENT_PATH folder)
  file(GLOB included CONFIGURE_DEPENDS ${folder}/*.idl)
  if(output MATCHES "\\.h$")
    set(mode -h)
  else()
    set(mode -t)
  endif()
  add_custom_command(
    OUTPUT ${QE_GENERATED}/${output}
    COMMAND ${QE_TRIPLE}-widl ${mode} -I${folder} -I/usr/include/wine/wine/windows -L${QE_WINE_LIBRARIES}
            -o ${QE_GENERATED}/${output} ${idl}
    DEPENDS ${included}
    VERBATIM)
endfunction()

# Compiles an error table to the header errors/<table>.h and appends that to the named list.
function(qe_compile_error_names table list)
  cmake_path(GET table STEM name)
  set(header ${QE_GENERATED}/errors/${name}.h)
  add_custom_command(
    OUTPUT ${header}
    COMMAND awk -v emit=header -v out=${header} -f ${PROJECT_SOURCE_DIR}/cmake/errors.awk ${table}
    DEPENDS ${table} ${PROJECT_SOURCE_DIR}/cmake/errors.awk
    VERBATIM)
  set(${list} ${${list}} ${header} PARENT_SCOPE)
endfunction()

# Builds the resource-only <name>.dll from the error tables and resource scripts in resources/<name>/.
# Further arguments are generated files that those scripts embed.
function(qe_add_resource_dll name)
  set(work ${PROJECT_BINARY_DIR}/resources/${name})
  file(MAKE_DIRECTORY ${work})
  file(GLOB scripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/${name}/*.rc)
  file(GLOB tables CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/${name}/*.errors)
  if(tables)
    add_custom_command(
      OUTPUT ${work}/messages.rc
      COMMAND awk -v emit=messages -v out=messages.mc -f ${PROJECT_SOURCE_DIR}/cmake/errors.awk ${tables}
      COMMAND ${QE_TRIPLE}-windmc messages.mc
      DEPENDS ${tables} ${PROJECT_SOURCE_DIR}/cmake/errors.awk
      WORKING_DIRECTORY ${work}
      VERBATIM)
    list(APPEND scripts ${work}/messages.rc)
  endif()

  set(dll ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.dll)
  add_custom_command(
    OUTPUT ${dll}
    COMMAND cat ${scripts} > all.rc
    COMMAND ${CMAKE_RC_COMPILER} -I${QE_GENERATED} all.rc all.o
    COMMAND ${CMAKE_C_COMPILER} -shared -nostdlib -s -Wl,-e,0 -Wl,--no-insert-timestamp -o ${dll} all.o
    DEPENDS ${scripts} ${ARGN}
    WORKING_DIRECTORY ${work}
    VERBATIM)
  add_custom_target(${name} DEPENDS ${dll})
  add_dependencies(qe_audiovisual_impl ${name})
  install(FILES ${dll} DESTINATION .)
endfunction()
