# cmake -DOUTPUT=file.cpp -DFUNCTION=name -DENTRIES="TYPE|ID|path@..." -P EmbedResources.cmake
# Writes a source file whose function `com::ResourceSet FUNCTION()` holds the files' bytes:
# the library's resources, compiled into it.
set(body "")
set(table "")
set(index 0)
string(REPLACE "@" ";" ENTRIES "${ENTRIES}")
foreach(entry ${ENTRIES})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 type)
  list(GET parts 1 id)
  list(GET parts 2 path)
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char kData${index}[] = {${bytes} 0};\n")
  string(APPEND table "        {L\"${type}\", ${id}, kData${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp
  "// Generated from the resource list; do not edit.\n"
  "#include \"platform/com/Resources.h\"\n\nnamespace {\n${body}}  // namespace\n\n"
  "namespace com {\nconst ResourceSet& ${FUNCTION}() {\n"
  "    static const ResourceSet set({\n${table}    });\n    return set;\n}\n}  // namespace com\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
