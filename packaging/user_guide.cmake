# Writes the user guide, an HTML page made from the README: cmake -DCONVERTER=
# (cmark-gfm) -DREADME= -DOUT= -P user_guide.cmake. Links to the developers'
# notes, which are not installed, become plain text.
execute_process(COMMAND ${CONVERTER} --extension table --to html ${README}
                OUTPUT_VARIABLE body RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The user guide could not be made from ${README}")
endif()
string(REGEX REPLACE "<a href=\"[^\":]*\\.md\">([^<]*)</a>" "\\1" body "${body}")
file(WRITE ${OUT}.part "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>Vistrane user's guide</title>
<style>
body { font-family: sans-serif; max-width: 60em; margin: 1em auto; padding: 0 1em; line-height: 1.45; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbb; padding: 0.25em 0.5em; text-align: left; vertical-align: top; }
code, pre { font-family: monospace; background: #f3f3f3; }
pre { padding: 0.5em; overflow-x: auto; }
img { max-width: 100%; }
</style>
</head>
<body>
${body}</body>
</html>
")
file(RENAME ${OUT}.part ${OUT})
