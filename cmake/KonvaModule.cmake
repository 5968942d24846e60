# Wraps Konva's browser build as an ES module, so the designer pages import it like any module:
#   cmake -DINPUT=konva.min.js -DOUTPUT=vendor/konva.min.js -P KonvaModule.cmake
# The build defines `module.exports` when it finds `module` and `exports`; the wrapper lends it both.
file(READ ${INPUT} library)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${OUTPUT} "const module = { exports: {} };\nconst exports = module.exports;\n")
file(APPEND ${OUTPUT} "${library}")
file(APPEND ${OUTPUT} "\nexport default module.exports;\n")
