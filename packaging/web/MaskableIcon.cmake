# Run as a script: writes OUT, the program's icon ICON drawn inside the middle of a square it fills,
# for systems that cut an installed page's icon to a circle or another shape of their own: the icon
# lies wholly within the circle that such a mask always keeps (a radius of 40 % of the side).
file(READ ${ICON} svg)
string(REGEX REPLACE "^<svg[^>]*>" "" body "${svg}")
string(REGEX REPLACE "</svg>[ \t\r\n]*$" "" body "${body}")
# The 32-unit icon at 18 units: its corners 12.7 units from the middle, inside the 12.8 of the circle.
file(WRITE ${OUT} "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" \
width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">
  <rect width=\"32\" height=\"32\" fill=\"#707070\"/>
  <g transform=\"translate(7 7) scale(0.5625)\">${body}</g>
</svg>
")
