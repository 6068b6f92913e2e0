# How the build reads the list of vector targets (src/lanes/targets.cmake) and compiles for them.
# Needs RAYDEMO_FAMILY, the processor family built for. Leaves RAYDEMO_TARGETS, the names of the
# targets built here, widest first, and RAYDEMO_WIDE_TARGETS, those that need more than the
# family's baseline.
set(RAYDEMO_TARGETS "")
set(RAYDEMO_WIDE_TARGETS "")

# One line of the list: the target is built where this processor family is among its families.
macro(vector_target name families lanes intrinsics extensions)
  separate_arguments(vector_target_families UNIX_COMMAND "${families}")
  if(RAYDEMO_FAMILY IN_LIST vector_target_families)
    list(APPEND RAYDEMO_TARGETS ${name})
    set(RAYDEMO_TARGET_${name}_LANES "${lanes}")
    set(RAYDEMO_TARGET_${name}_INTRINSICS "${intrinsics}")
    separate_arguments(RAYDEMO_TARGET_${name}_EXTENSIONS UNIX_COMMAND "${extensions}")
    if(NOT extensions STREQUAL "")
      list(APPEND RAYDEMO_WIDE_TARGETS ${name})
    endif()
  endif()
endmacro()

# Compiles the sources of `library`, an object library, for target `name`: in its namespace,
# fast_NAME, or fast_NAME_SUFFIX where a suffix follows, with its lanes and its extensions
# (src/lanes/target.h).
function(compile_for_target library name)
  list(JOIN RAYDEMO_TARGET_${name}_EXTENSIONS "," extensions)
  target_compile_definitions(${library} PRIVATE RAYDEMO_TARGET=fast_${name}${ARGV2}
    RAYDEMO_TARGET_NAME="${name}" RAYDEMO_TARGET_LANES="${RAYDEMO_TARGET_${name}_LANES}")
  if(extensions)
    target_compile_definitions(${library} PRIVATE RAYDEMO_TARGET_EXTENSIONS="${extensions}")
  endif()
  if(RAYDEMO_TARGET_${name}_INTRINSICS)
    target_compile_definitions(${library} PRIVATE
      RAYDEMO_TARGET_INTRINSICS="${RAYDEMO_TARGET_${name}_INTRINSICS}")
  endif()
  target_link_libraries(${library} PRIVATE lanes)
endfunction()

# Writes the header of the variants built, for the program's table of them.
function(write_targets_header path)
  set(targets "")
  foreach(name IN LISTS RAYDEMO_TARGETS)
    set(checks "")
    foreach(extension IN LISTS RAYDEMO_TARGET_${name}_EXTENSIONS)
      list(APPEND checks "__builtin_cpu_supports(\"${extension}\")")
    endforeach()
    list(JOIN checks " && " runs)
    if(runs STREQUAL "")
      set(runs "true")
    endif()
    string(APPEND targets " \\\n    TARGET(${name}, ${runs})")
  endforeach()
  file(CONFIGURE OUTPUT ${path} @ONLY CONTENT
"// The vector targets of this build, widest first, made by CMake from src/lanes/targets.cmake.
// RAYDEMO_TARGETS(TARGET) calls TARGET(name, runs) for each, `runs` being whether this processor,
// and the system, can run its instructions: the processor's own report, which the compiler's
// runtime reads with cpuid and with xgetbv, the latter telling whether the system saves the wide
// registers across a switch of threads.
#pragma once

#define RAYDEMO_TARGETS(TARGET)@targets@
")
endfunction()
