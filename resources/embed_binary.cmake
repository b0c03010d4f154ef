# Writes a C++ source that holds the bytes of INPUT as the array returned by
# orvalen::FUNCTION(): cmake -DINPUT=... -DOUTPUT=... -DFUNCTION=... -DHEADER=... -P
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Lines of 16 bytes keep the source readable for a compiler's diagnostics.
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace orvalen {\n\nnamespace {\n\n"
  "const std::uint8_t kBytes[] = {\n${bytes}\n};\n\n}  // namespace\n\n"
  "std::span<const std::uint8_t> ${FUNCTION}() {\n    return kBytes;\n}\n\n"
  "}  // namespace orvalen\n")
