# Writes OUTPUT, the page's palette as a JavaScript module, from the game's own table of the
# sixteen colours in SOURCE (the table named vgaPalette), so that the page and the terminal
# never show different colours. Fails if the table is not there as sixteen { 0xRR, 0xGG, 0xBB }.
file(READ ${SOURCE} text)
string(REGEX MATCH "vgaPalette[^;]*;" table "${text}")
set(byte "0x([0-9A-Fa-f][0-9A-Fa-f])")
string(REGEX MATCHALL "{ *${byte} *, *${byte} *, *${byte} *}" entries "${table}")
list(LENGTH entries count)
if(NOT count EQUAL 16)
    message(FATAL_ERROR "${SOURCE}: found ${count} colours in vgaPalette instead of 16")
endif()
set(colours "")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "{ *${byte} *, *${byte} *, *${byte} *}" "'#\\1\\2\\3'" colour "${entry}")
    string(TOUPPER "${colour}" colour)
    list(APPEND colours "${colour}")
endforeach()
list(JOIN colours ", " colours)
file(WRITE ${OUTPUT}.new
    "// Written by the build from the game's palette (${NAME}); the colours by the game's numbers.\n"
    "export const palette = [${colours}];\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
