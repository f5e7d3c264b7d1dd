# Writes a C++ source holding a file's bytes as the array kelvarin_res_begin
# and its size, for a target with no assembler .incbin (the page's wasm).
#   cmake -DINPUT=file.res -DOUTPUT=file.cpp -P embed_bytes.cmake
file(READ ${INPUT} hex HEX)
file(SIZE ${INPUT} size)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.new
  "// Generated from ${INPUT} by cmake/embed_bytes.cmake.\n"
  "#include <cstddef>\n#include <cstdint>\n"
  "extern \"C\" alignas(16) const uint8_t kelvarin_res_begin[] = {\n${bytes}\n};\n"
  "extern \"C\" const size_t kelvarin_res_size = ${size};\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})
