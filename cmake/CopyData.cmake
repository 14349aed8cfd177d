# Copies the shipped data files (data/tarnel.*, and the LaTeX hooks that the pdflatex command
# loads before a document) beside the executable, and the sample Interface and macro files
# into the folder "interface" beside it.
file(GLOB files "${SRC}/tarnel.*" "${SRC}/tarnel-hooks.tex")
foreach(f IN LISTS files)
  get_filename_component(name "${f}" NAME)
  configure_file("${f}" "${DST}/${name}" COPYONLY)
endforeach()
file(GLOB interface_files "${SRC}/interface/*")
foreach(f IN LISTS interface_files)
  get_filename_component(name "${f}" NAME)
  configure_file("${f}" "${DST}/interface/${name}" COPYONLY)
endforeach()
