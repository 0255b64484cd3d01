# Joins the page's script from its parts, in the order given:
# cmake -DOUTPUT=file -DPARTS=a|b|... -P JoinPage.cmake. The parts are one closure (page/start.js
# opens it, page/run.js closes it), so that the page still loads one script.
string(REPLACE "|" ";" PARTS "${PARTS}")
set(text "")
foreach(part IN LISTS PARTS)
  file(READ ${part} body)
  string(APPEND text "${body}")
endforeach()
file(WRITE ${OUTPUT} "${text}")
