# Writes the bytes of the PNG file INPUT as the C++ array of host/window/window_icon_png.h to
# OUTPUT.
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
       bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}.\n#include \"host/window/window_icon_png.h\"\n\n"
     "namespace host {\n\nconst unsigned char kWindowIconPng[] = {\n${bytes}};\n"
     "const size_t kWindowIconPngSize = ${size};\n\n}  // namespace host\n")
