# Writes SDL-SOURCE.txt, which says where the files of SDL 1.2 compiled into the page came from:
# Debian's source package, where each is as tools/get-sdl-source.sh unpacked it (its sums file),
# or else the tree they were compiled from, which is not Debian's.
# usage: cmake -DSDL=TREE -DFILES=a;b -DUNPACKED=FOLDER -DEMSCRIPTEN_VERSION=V -DOUTPUT=FILE -P sdl_source.cmake
set(changed "")
if(EXISTS ${UNPACKED}/sums)
  file(STRINGS ${UNPACKED}/sums sums)
  foreach(name IN LISTS FILES)
    set(recorded "")
    foreach(line IN LISTS sums)
      if(line MATCHES "^([0-9a-f]+)  sdl/${name}$")
        set(recorded ${CMAKE_MATCH_1})
      endif()
    endforeach()
    file(SHA256 ${SDL}/${name} sum)
    if(NOT sum STREQUAL recorded)
      list(APPEND changed ${name})
    endif()
  endforeach()
else()
  set(changed ${FILES})
endif()
list(JOIN FILES ", " names)
set(licence "index.wasm holds these files of SDL 1.2, under the GNU Lesser General Public License 2.1
(SDL-COPYING.txt): ${names}")
set(built "compiled with Debian's emscripten ${EMSCRIPTEN_VERSION} by raydemo's web build
(tools/build-web.sh), as the project's docs/web.md says, where it also says how to build it with
another SDL.")
if(changed STREQUAL "")
  file(READ ${UNPACKED}/version version)
  string(STRIP "${version}" version)
  file(READ ${UNPACKED}/uris uris)
  string(REGEX REPLACE "([^\n]+)" "    \\1" uris "${uris}")
  file(WRITE ${OUTPUT} "${licence}, from Debian's source package libsdl1.2, version ${version}:\n\n"
                       "${uris}\n${built}\n")
else()
  list(JOIN changed ", " changed_names)
  if(EXISTS ${UNPACKED}/sums)
    set(why "it differs from Debian's source package, as unpacked there, in ${changed_names}")
  else()
    set(why "no source package of Debian's was unpacked there")
  endif()
  file(WRITE ${OUTPUT} "${licence}, from the tree ${SDL}, which is not Debian's SDL 1.2: ${why}. "
                       "Whoever gives this site to others gives them the source of these files "
                       "too, as the licence asks.\n\n${built}\n")
endif()
