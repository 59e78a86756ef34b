#!/bin/sh
# Makes the generated plot fixtures of testdata/plot once; they are checked
# in, so the tests need none of these tools. Run from the repository's top:
#   scripts/make_plot_fixtures.sh
# Needs gnuplot (Debian gnuplot-nox), pstoedit (with ghostscript) and python3.
#  - gnuplot_pcl5.prn: gnuplot's "pcl5" terminal, HP-GL/2 inside PCL;
#  - gnuplot_pcl5_hpgl.plt: the same file with its PCL sequences removed;
#  - gnuplot_hpgl.plt: gnuplot's "hpgl" terminal;
#  - rtl_raster.plt and rtl_raster_hpgl.plt: a PJL job in HP-RTL whose
#    vector data has raster rows (ESC*r1A, ESC*b#W and their bytes) before,
#    between and after it, and its plain HP-GL/2 twin;
#  - pstoedit_hpgl.plt and pstoedit_hpgl2.plt: a small PostScript drawing (a
#    frame, a circle, a filled triangle, a curve and a label) converted by
#    pstoedit's "hpgl" driver, plain and as HP-GL/2 with a pen per object
#    between PCL's reset and its enter/leave HP-GL/2 escapes.
set -eu
out=testdata/plot
mkdir -p "$out"
plot='set title "sine"; set key left; plot [-6:6] sin(x) title "sin", cos(x) with linespoints title "cos"'
gnuplot -e "set terminal pcl5; set output '$out/gnuplot_pcl5.prn'; $plot"
gnuplot -e "set terminal hpgl; set output '$out/gnuplot_hpgl.plt'; $plot"
ps=$(mktemp --suffix=.ps)
trap 'rm -f "$ps"' EXIT
cat >"$ps" <<'PS'
%!PS-Adobe-3.0
%%BoundingBox: 0 0 400 300
%%EndComments
2 setlinewidth
0 0 1 setrgbcolor
newpath 20 20 moveto 380 20 lineto 380 280 lineto 20 280 lineto closepath stroke
1 0 0 setrgbcolor
newpath 200 150 80 0 360 arc stroke
0 0.6 0 setrgbcolor
newpath 60 60 moveto 140 60 lineto 100 130 lineto closepath fill
0 setgray
newpath 250 60 moveto 270 120 310 120 330 60 curveto stroke
/Helvetica findfont 18 scalefont setfont
40 240 moveto (pstoedit) show
showpage
%%EOF
PS
pstoedit -q -f hpgl "$ps" "$out/pstoedit_hpgl.plt"
pstoedit -q -f "hpgl:-hpgl2 -pencolors 4" "$ps" "$out/pstoedit_hpgl2.plt"
python3 - "$out" <<'PY'
import re, sys
out = sys.argv[1]
# PCL escape sequences: ESC E, and ESC with a group character, an optional
# parameterised character and parameters up to an upper-case terminator.
pcl = re.compile(rb'\x1b(?:E|[%&*()][a-z]?(?:[-+0-9.]*[a-z])*[-+0-9.]*[@A-Z])')
data = open(f'{out}/gnuplot_pcl5.prn', 'rb').read()
open(f'{out}/gnuplot_pcl5_hpgl.plt', 'wb').write(pcl.sub(b'', data))

def raster(rows):
    # A raster graphic of rows of 8 bytes (each holding ESC, form feed and
    # letters that must not be read as commands).
    block = b'\x1b*r8S\x1b*r1A'
    for i in range(rows):
        row = bytes([0x1b, 0x0c, ord('P'), ord('D'), i, 0xff, ord('%'), ord('B')])
        block += b'\x1b*b8W' + row
    return block + b'\x1b*rC'

vectors = [b'IN;SP1;PU0,0;PD4000,0,4000,3000,0,3000,0,0;PU;',
           b'SP2;PU1000,1000;PD3000,2000;PU;CI500;',
           b'SP3;PU0,3000;PD4000,0;PU;']
rtl = b'\x1b%-12345X@PJL ENTER LANGUAGE=HPRTL\r\n\x1bE\x1b*t300R' + raster(3)
plain = b''
for part in vectors:
    rtl += b'\x1b%1B' + part + b'\x1b%0A' + raster(2)
    plain += part
rtl += raster(4) + b'\x1bE\x1b%-12345X'
open(f'{out}/rtl_raster.plt', 'wb').write(rtl)
open(f'{out}/rtl_raster_hpgl.plt', 'wb').write(plain)
PY
