# Copies the shipped data files (data/tarnel.*, and the LaTeX hooks that the pdflatex command
# loads before a document) beside the executable.
file(GLOB files "${SRC}/tarnel.*" "${SRC}/tarnel-hooks.tex")
foreach(f IN LISTS files)
  get_filename_component(name "${f}" NAME)
  configure_file("${f}" "${DST}/${name}" COPYONLY)
endforeach()
