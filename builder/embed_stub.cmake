# Writes OUTPUT, a C++ source holding the file INPUT as the constant SYMBOL behind its 4-byte
# little-endian length.
# Usage: cmake -DINPUT=<stub> -DOUTPUT=<source> -DSYMBOL=<name> -P embed_stub.cmake
file(SIZE "${INPUT}" length)
file(READ "${INPUT}" hex HEX)
math(EXPR b0 "${length} & 255" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR b1 "(${length} >> 8) & 255" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR b2 "(${length} >> 16) & 255" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR b3 "(${length} >> 24) & 255" OUTPUT_FORMAT HEXADECIMAL)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.new"
  "// Generated from a viewer stub (${length} bytes); do not edit.\n"
  "#include <cstdint>\n\n"
  "extern const std::uint8_t ${SYMBOL}[];\n"
  "alignas(4) const std::uint8_t ${SYMBOL}[] = {\n${b0}, ${b1}, ${b2}, ${b3},\n${bytes}\n};\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
