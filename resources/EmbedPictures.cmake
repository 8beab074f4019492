# Writes OUTPUT, a C++ source holding the bytes of FOLDER/<name>.jpg for every
# name in NAMES (comma-separated), and the table embeddedPictures() returns.
#   cmake -DNAMES=a,b -DFOLDER=dir -DOUTPUT=file.cpp -P EmbedPictures.cmake

string(REPLACE "," ";" NAMES "${NAMES}")

set(source "// Generated from the preview pictures at build time; do not edit.\n")
string(APPEND source "#include \"resources/Pictures.h\"\n\nnamespace {\n\n")
set(table "")
foreach(name IN LISTS NAMES)
  file(READ ${FOLDER}/${name}.jpg bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(APPEND source "const unsigned char k_${name}[] = {${bytes}};\n")
  string(APPEND table "    {\"${name}\", k_${name}},\n")
endforeach()
string(APPEND source "\nconst mhe::EmbeddedPicture kPictures[] = {\n${table}};\n\n}  // namespace\n\n")
string(APPEND source "std::span<const mhe::EmbeddedPicture> mhe::embeddedPictures() { return kPictures; }\n")
file(WRITE ${OUTPUT} "${source}")
