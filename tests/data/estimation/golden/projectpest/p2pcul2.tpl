ptf @
* parameter data
1p1=@1p1@
1p2=@1p2@
1p5=@1p5@
1g2=@1g2@
1g3=@1g3@
1ph=@1ph@
3p1=@3p1@
3p2=@3p2@
3p5=@3p5@
3g2=@3g2@
3g3=@3g3@
3ph=@3ph@
* template and model input files
./pest/cul2.tpl	"./Field_A/mzcer040.cul"
./pest/cul2.tpl	"./Field_B/mzcer040.cul"
