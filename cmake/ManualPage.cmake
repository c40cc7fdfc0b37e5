# One page of the user manual: Markdown through cmark into a whole HTML page.
#   cmake -DCMARK=cmark -DSOURCE=manual.en.md -DOUTPUT=manual.en.html -DLANGUAGE=en
#         -P ManualPage.cmake
# The Markdown may hold anchors (<a id="FrmScan"></a>), which cmark passes with --unsafe.
execute_process(COMMAND ${CMARK} --unsafe --smart ${SOURCE} OUTPUT_VARIABLE body
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmark failed on ${SOURCE}")
endif()
file(STRINGS ${SOURCE} first LIMIT_COUNT 1)
string(REGEX REPLACE "^# *" "" title "${first}")
set(style "body{font-family:sans-serif;max-width:60em;margin:auto;padding:0 1em;line-height:1.5}
img{max-width:100%;border:1px solid #ccc}
table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:.2em .5em;vertical-align:top}
code,pre{background:#f4f4f4}pre{padding:.5em;overflow-x:auto}")
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"${LANGUAGE}\">
<head>
<meta charset=\"utf-8\">
<title>${title}</title>
<style>
${style}
</style>
</head>
<body>
${body}</body>
</html>
")
