# Renders one Markdown page of docs/ into a stand-alone HTML page: cmark's
# body in a page of our own, links to other pages of docs/ pointing at their
# HTML. Usage: cmake -DCMARK=... -DIN=page.md -DOUT=page.html -DTITLE=... -P
execute_process(COMMAND ${CMARK} --unsafe ${IN} OUTPUT_VARIABLE body RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmark failed on ${IN}")
endif()
string(REGEX REPLACE "href=\"([^\":/]+)\\.md" "href=\"\\1.html" body "${body}")
file(WRITE ${OUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>${TITLE}</title>
<style>
body { font-family: Tahoma, Verdana, sans-serif; max-width: 52em; margin: 2em auto; padding: 0 1em; line-height: 1.45; color: #202020; }
h1, h2, h3 { color: #203c78; }
h2 { border-bottom: 1px solid #c0c0c0; padding-bottom: 0.2em; margin-top: 2em; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #c0c0c0; padding: 0.25em 0.6em; text-align: left; vertical-align: top; }
th { background: #e8e8e8; }
code { background: #f0f0f0; padding: 0 0.2em; }
</style>
</head>
<body>
${body}</body>
</html>
")
