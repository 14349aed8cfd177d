# Copies the shipped data files (data/tarnel.*) beside the executable.
file(GLOB files "${SRC}/tarnel.*")
foreach(f IN LISTS files)
  get_filename_component(name "${f}" NAME)
  configure_file("${f}" "${DST}/${name}" COPYONLY)
endforeach()
