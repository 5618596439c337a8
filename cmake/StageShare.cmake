# cmake -DSOURCE=<resources> -DTARGET=<share/lumbra> -P StageShare.cmake
# Copies the help pages (and the texture library, when there is one) into
# the program's data folder; what is missing is left out.
file(MAKE_DIRECTORY ${TARGET})
if(EXISTS ${SOURCE}/help)
  file(REMOVE_RECURSE ${TARGET}/help)
  file(COPY ${SOURCE}/help DESTINATION ${TARGET})
endif()
if(EXISTS ${SOURCE}/LumbraTextureLibrary.zip)
  file(COPY ${SOURCE}/LumbraTextureLibrary.zip DESTINATION ${TARGET})
endif()
